// Reading the valves of a section, and the section fields that carry their state.
#include "editor/model/objects/SectionValves.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

namespace {

// Field-name prefixes indexed by pipe. Index 0 is F_ and index 1 is B_. Both loops below rely on
// this order, so SectionValveFieldsOf puts the F_ fields in slots 0 and 1 and the B_ fields in
// slots 2 and 3.
constexpr const char* kPipes[] = {"F_", "B_"};

// Converts a UTF-8 literal to code page 866, the encoding the tables store. Comparisons against
// trimmed field text and values written back then match byte for byte.
std::string oem(const char* utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

} // namespace

// Without a table it returns the default state: count 0 and every flag false.
SectionValveState ReadSectionValveState(const DShape& shape, const DEntity& section, dbf::Table* valves,
                                        const DEntity* leaving)
{
    SectionValveState state;
    if (!valves)
        return state;
    // The two expected texts are converted once per call, not once per valve or per pipe.
    const std::string shut = oem("Закрыта");
    const std::string yes = oem("Да");
    for (DEntity* object : section.inLineObjects()) {
        // Only shut-off valves count, and not those removed (kept for undo).
        if (!object || object == leaving || object->testState(kStateRemoved) || object->Subtype() != -kValveSubtype)
            continue;
        // The count goes up before the record is sought, so a valve with no record still counts
        // but adds no flags.
        ++state.count;
        // The unlock below is only reached after a successful seek.
        if (!object->SeekRecord(shape, valves))
            continue;
        for (int pipe = 0; pipe < 2; ++pipe) {
            const std::string p = kPipes[pipe];
            const bool closed = storage::TrimBlanks(object->ReadField(shape, false, valves, p + "POLOG")) == shut;
            const bool present = storage::TrimBlanks(object->ReadField(shape, false, valves, p + "NAL")) == yes;
            // The flags are ORed across valves. Suppose valve A's F_ record says closed but not
            // present, and valve B's says present but open. Then closed[0] and present[0] are both
            // true, but shut[0] stays false, because no single valve is both present and closed.
            state.closed[pipe] = state.closed[pipe] || closed;
            state.present[pipe] = state.present[pipe] || present;
            state.shut[pipe] = state.shut[pipe] || (closed && present);
        }
        // Releases the table once both pipes' fields of the found record have been read.
        valves->unlock();
    }
    return state;
}

// A pure mapping from state to texts; it does not touch any table.
SectionValveFields SectionValveFieldsOf(const SectionValveState& state)
{
    SectionValveFields fields;
    for (int pipe = 0; pipe < 2; ++pipe) {
        const std::string p = kPipes[pipe];
        fields.names[2 * pipe] = p + "NAL";
        fields.values[2 * pipe] = oem(state.present[pipe] ? "Да" : "Нет");
        fields.names[2 * pipe + 1] = p + "POLOG";
        // POLOG follows shut, not closed, so a closed valve whose NAL is not yes still writes the
        // open text.
        fields.values[2 * pipe + 1] = oem(state.shut[pipe] ? "Закрыта" : "Открыта");
    }
    return fields;
}

} // namespace tevra::model
