// Valve states copied from the sections to the valves after a DOS conversion.
#include "editor/exchange/dos/DosValveStates.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/core/EntityTables.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

namespace tevra::dos {

using namespace tevra::model;

namespace {

std::string trimmed(std::string s)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start]))
        ++start;
    return s.substr(start);
}

// One line's state: the section's own where it marks a valve present, else closed.
storage::FieldWriteResult copyLineState(DShape& shape, DEntity& valve, dbf::Table& zad, dbf::Table& uch,
                                        const char* presentField, const char* stateField)
{
    if (zad.field_index(stateField) < 0 || uch.field_index(stateField) < 0)
        return {};
    const int present = uch.field_index(presentField);
    const bool hasValve = present >= 0 && trimmed(oemToAnsi(uch.field_text(present))) == "\xc4\xe0"; // "Да"
    const std::string state =
        hasValve ? uch.field_text(uch.field_index(stateField)) : ansiToOem("\xc7\xe0\xea\xf0\xfb\xf2\xe0"); // "Закрыта"
    return valve.WriteField(shape, false, &zad, stateField, state);
}

} // namespace

void SetDosValveStates(DShape& shape)
{
    DocumentHost& host = shape.host();
    dbf::Table* zad = host.FindOpenTable(SchemeTableName(shape, std::string(kShutOffValveTableSuffix)));
    dbf::Table* uch = host.FindOpenTable(SchemeTableName(shape, std::string(kPipeSectionTableSuffix)));
    if (zad == nullptr)
        return;
    // Without its identifier tag the section table cannot give a valve its section's state.
    if (uch != nullptr && uch->select_tag("entityID") != dbf::ErrorCode::Ok)
        uch = nullptr;
    // The valve records are written anew: a table that keeps its old records would hold each twice.
    const dbf::ErrorCode cleared = zad->zap();
    if (cleared != dbf::ErrorCode::Ok) {
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption,
                                         storage::EngineWriteResult(zad->file_name(), "", cleared));
        return;
    }
    storage::FieldWrites writes;
    for (DEntity* entity : shape.layer(kLayerInLineObjects).entities()) {
        if (entity == nullptr)
            continue;
        entity->WriteRecords(shape, false);
        if (!entity->SeekRecord(shape, zad) || uch == nullptr)
            continue;
        auto* onPipe = dynamic_cast<DInLineObject*>(entity);
        DPolyline* pipe = onPipe != nullptr ? onPipe->owner() : nullptr;
        if (pipe == nullptr || !pipe->SeekRecord(shape, uch))
            continue;
        writes += copyLineState(shape, *entity, *zad, *uch, "F_NAL", "F_POLOG");
        writes += copyLineState(shape, *entity, *zad, *uch, "B_NAL", "B_POLOG");
    }
    zad->unlock();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

} // namespace tevra::dos
