// The section's valve state written from the valve card: when the card has changed its valve,
// the section's record takes the state of all its valves (editor/model/objects/SectionValves.h
// reads it and names the fields), so the calculation sees the pipe shut or open.
#pragma once

#include "editor/model/objects/SectionValves.h"

namespace tevra::dbf {
class Table;
}

namespace tevra::cards {

using model::ReadSectionValveState;
using model::SectionValveState;

// Writes the state into the section's record of `sections` (the table uch) when the section has
// valves. A section without valves keeps its record. False when the record is not found.
bool WriteSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves,
                            dbf::Table* sections);

} // namespace tevra::cards
