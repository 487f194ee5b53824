// The valve states of a scheme converted from the DOS version: the DOS program kept them on the
// pipe sections, the editor keeps them on the valves' own records.
#pragma once

namespace tevra::model {
class DShape;
} // namespace tevra::model

namespace tevra::dos {

// After the conversion and `DShape::RenewEntityIDs`: the valve table is emptied and every
// object on a pipe writes its records anew; a valve then takes the states of its section's
// supply and return line (the section's state where the section marks a valve present, else
// "Закрыта"). Nothing without an open valve table.
void SetDosValveStates(model::DShape& shape);

} // namespace tevra::dos
