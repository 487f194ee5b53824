// The shut-off valves placed on a pipe section, read from their table: how many there are and,
// per pipe (0 supply, 1 return), whether one is present and whether one is closed. The section's
// own record carries this state to the calculation (its F_/B_NAL and F_/B_POLOG say whether a
// valve stands on each pipe and whether the pipe is shut), and the passport shows it.
#pragma once

#include <string>

namespace tevra::dbf {
class Table;
}

namespace tevra::model {

class DEntity;
class DShape;

struct SectionValveState {
    int count = 0;                    // valves on the section, removed ones left out
    bool present[2] = {false, false}; // a valve whose NAL is "Да"
    bool closed[2] = {false, false};  // a valve whose POLOG is "Закрыта"
    bool shut[2] = {false, false};    // a present valve that is closed
};

// The state of the valves on `section` in the valve table `valves`; `leaving` (a valve about to
// be removed) is not counted. Nothing counted without the table.
SectionValveState ReadSectionValveState(const DShape& shape, const DEntity& section, dbf::Table* valves,
                                        const DEntity* leaving = nullptr);

// The section's field texts (OEM, as stored) for the state: "<p>NAL" "Да"/"Нет" by presence and
// "<p>POLOG" "Закрыта" where a present valve is closed, else "Открыта", for p F_ then B_; the
// four names and values in that order.
struct SectionValveFields {
    std::string names[4];
    std::string values[4];
};
SectionValveFields SectionValveFieldsOf(const SectionValveState& state);

} // namespace tevra::model
