// Writing the state of a section's valves into the section's record.
#include "editor/cards/fittings/SectionValves.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "tevra/dbf/table.h"

namespace tevra::cards {

// The state of every valve on the section is read from `valves`. A count of zero leaves the
// section's record untouched and returns true. Otherwise the section's record is sought, the four
// fields named by SectionValveFieldsOf are written, and the table is unlocked. A failed write is
// reported but still returns true; only a missing record returns false.
bool WriteSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves,
                            dbf::Table* sections)
{
    const SectionValveState state = ReadSectionValveState(shape, section, valves);
    if (state.count == 0)
        return true;
    if (!section.SeekRecord(shape, sections))
        return false;
    const model::SectionValveFields fields = model::SectionValveFieldsOf(state);
    storage::FieldWrites writes;
    for (int i = 0; i < 4; ++i)
        writes += storage::SetFieldText(*sections, fields.names[i], fields.values[i]);
    sections->unlock();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
    return true;
}

} // namespace tevra::cards
