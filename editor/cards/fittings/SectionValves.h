// The shut-off valves placed on a pipe section, read from their table: how many there are and,
// per pipe (0 supply, 1 return), whether one is present and whether one is closed. The passport
// shows this state, and the section's own record carries it to the calculation: its F_/B_NAL
// and F_/B_POLOG say whether a valve stands on each pipe and whether the pipe is shut.
#pragma once

#include <string>

namespace tevra::dbf {
class Table;
}
namespace tevra::model {
class DShape;
class DEntity;
} // namespace tevra::model

namespace tevra::cards {

struct SectionValveState {
    int count = 0;                    // valves on the section, removed ones left out
    bool present[2] = {false, false}; // a valve whose NAL is "Да"
    bool closed[2] = {false, false};  // a valve whose POLOG is "Закрыта"
    bool shut[2] = {false, false};    // a present valve that is closed
};

// The state of the valves on `section` (a pipe section) in the valve table; nothing counted
// without the table.
SectionValveState ReadSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves);

// Writes the state into the section's record of `sections` (the table uch) when the section has
// valves: NAL "Да"/"Нет" by presence, POLOG "Закрыта" where a present valve is closed, else
// "Открыта". A section without valves keeps its record. False when the record is not found.
bool WriteSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves,
                            dbf::Table* sections);

} // namespace tevra::cards
