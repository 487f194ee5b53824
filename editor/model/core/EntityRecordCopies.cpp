// Copying an entity's records under a new identifier, from one scheme's tables into another's or
// into the same tables (paste, fragment merge, pipe split).
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"

#include "editor/model/core/EntityTables.h"

#include "editor/data/tables/CopyTableRecords.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

// For each table of the entity's kind, finds the source record by the entity's current EntityID
// and appends a record to the destination. It then writes the document's ShapeID, the new
// identifier and the status into that record. Returns true when at least one table received a
// record. Missing tables or records are skipped silently, and field write failures are gathered
// for one report.
bool DEntity::CopyRecords(EntityDocument& document, int status, const std::string& destName, const std::string& destDir,
                          const std::string& srcName, const std::string& srcDir, int64_t newId) const
{
    const DEntityDbDescription* description = TableDescription(document);
    if (description == nullptr)
        return false;
    bool copied = false;
    storage::FieldWrites writes;
    for (const DDatabaseDescription& table : *description) {
        dbf::Table* destination = document.FindOpenTable(destDir + storage::TableNameIn(table, destName));
        dbf::Table* source = document.FindOpenTable(srcDir + storage::TableNameIn(table, srcName));
        if (destination == nullptr || source == nullptr)
            continue;
        if (source->select_tag("entityID") != dbf::ErrorCode::Ok ||
            !storage::SeekEntityID(*source, "EntityID", entityId()))
            continue;
        // Source and destination are the same open table, so a record is appended with
        // storage::AppendRecord rather than copied across tables.
        if (source == destination) {
            if (storage::AppendRecord(*destination) != dbf::ErrorCode::Ok)
                continue;
        } else {
            storage::FieldWriteResult appended = storage::AppendRecordCopy(*source, *destination);
            // A failed copy is kept with the other write results, so it is reported with them
            // after the loop.
            if (!appended.ok()) {
                writes += std::move(appended);
                continue;
            }
        }
        writes += storage::SetFieldText(*destination, "ShapeID", std::to_string(document.GetShapeID()));
        writes += storage::SetFieldText(*destination, "EntityID", std::to_string(newId));
        writes += storage::SetFieldText(*destination, "Status", std::to_string(status));
        // Only the table with a blank suffix receives the entity's list index in Memory.
        if (storage::TrimBlanks(table.suffix).empty())
            writes += storage::SetFieldText(*destination, "Memory", std::to_string(ListIndex()));
        copied = true;
    }
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
    return copied;
}

} // namespace tevra::model
