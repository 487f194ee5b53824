// Reading the valves of a section and writing their state into the section's record.
#include "editor/cards/fittings/SectionValves.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

namespace tevra::cards {

namespace {

constexpr const char* kPipes[] = {"F_", "B_"};

std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string oem(const char* utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

} // namespace

SectionValveState ReadSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves)
{
    SectionValveState state;
    if (!valves)
        return state;
    const std::string shut = oem("Закрыта");
    const std::string yes = oem("Да");
    for (model::DEntity* object : section.inLineObjects()) {
        // Only shut-off valves count, and not those removed (kept for undo).
        if (!object || object->testState(2) || object->Subtype() != -8)
            continue;
        ++state.count;
        if (!object->SeekRecord(shape, valves))
            continue;
        for (int pipe = 0; pipe < 2; ++pipe) {
            const std::string p = kPipes[pipe];
            const bool closed = trimmed(object->ReadField(shape, false, valves, p + "POLOG")) == shut;
            const bool present = trimmed(object->ReadField(shape, false, valves, p + "NAL")) == yes;
            state.closed[pipe] = state.closed[pipe] || closed;
            state.present[pipe] = state.present[pipe] || present;
            state.shut[pipe] = state.shut[pipe] || (closed && present);
        }
        valves->unlock();
    }
    return state;
}

bool WriteSectionValveState(const model::DShape& shape, const model::DEntity& section, dbf::Table* valves,
                            dbf::Table* sections)
{
    const SectionValveState state = ReadSectionValveState(shape, section, valves);
    if (state.count == 0)
        return true;
    if (!section.SeekRecord(shape, sections))
        return false;
    storage::FieldWrites writes;
    for (int pipe = 0; pipe < 2; ++pipe) {
        const std::string p = kPipes[pipe];
        writes += storage::SetFieldText(*sections, p + "NAL", oem(state.present[pipe] ? "Да" : "Нет"));
        writes += storage::SetFieldText(*sections, p + "POLOG", oem(state.shut[pipe] ? "Закрыта" : "Открыта"));
    }
    sections->unlock();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
    return true;
}

} // namespace tevra::cards
