// An entity's records in the scheme's tables: finding, creating and renewing them, their
// status, the entity's name and its identifier. Tables are only ever found among the open ones;
// a table that is not open, a missing field or a missing record is skipped without a message.
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"

#include "editor/model/core/EntityTables.h"

#include "editor/data/tables/RecordAppend.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <stdexcept>

namespace tevra::model {

using storage::SetFieldText;
using storage::TrimmedField;

namespace {

// Name of the index tag searched by EntityID; it differs from the field name "EntityID".
constexpr const char* kEntityIdTag = "entityID";

dbf::Table* findSchemeTable(const EntityDocument& document, const DDatabaseDescription& description)
{
    return document.FindOpenTable(SchemeTableName(document, description));
}

// The record the table stands on belongs to the entity of the scheme.
bool isOwnRecord(dbf::Table& table, const std::string& entityId, const std::string& shapeId)
{
    // Matches on the trimmed EntityID. ShapeID is compared only in tables that have the field, so
    // a table without it accepts the record of any scheme.
    if (TrimmedField(table, "EntityID") != entityId)
        return false;
    return table.field_index("ShapeID") < 0 || TrimmedField(table, "ShapeID") == shapeId;
}

// Marks deleted the records after the current one (in the selected tag) that carry the same
// identifier: a renewed entity keeps one record per table. The first refused mark.
storage::FieldWriteResult markLaterDuplicates(dbf::Table& table, const std::string& entityId)
{
    storage::FieldWrites writes;
    // Walks forward from the current record. Only a record whose trimmed EntityID equals the
    // identifier exactly is marked deleted.
    while (table.seek_next(entityId) == dbf::SeekResult::Found) {
        if (TrimmedField(table, "EntityID") == entityId)
            writes += storage::MarkRecordDeleted(table);
    }
    return writes.failure();
}

// A number with more decimals than the field holds is cut after them (after the integer part
// for a field without decimals).
std::string cutToFieldDecimals(const dbf::FieldInfo& field, std::string value)
{
    // Only numeric (N) and float (F) fields are cut; other types keep the value unchanged.
    if (field.type != 'N' && field.type != 'F')
        return value;
    const size_t point = value.find('.');
    if (point == std::string::npos)
        return value;
    // Example: "12.3456" into a field with 2 decimals has point = 2 and kept = 5, giving "12.34".
    // With 0 decimals it gives "12". Digits are cut, not rounded.
    const size_t kept = field.decimals == 0 ? point : point + 1 + static_cast<size_t>(field.decimals);
    if (value.size() > kept)
        value.resize(kept);
    return value;
}

void reportFillError(const std::string& suffix)
{
    currentUiServices().showMessage(
        MessageKind::Error, "Нарушение структуры базы данных",
        "База данных <" + toUtf8(CodePage::Ansi1251, suffix) + "> - (добавление параметров)", MessageButtons::Ok);
}

} // namespace

// Null when the document has no scheme tables; every caller treats null as nothing to do.
const DEntityDbDescription* DEntity::TableDescription(const EntityDocument& document) const
{
    return HasSchemeTables(document) ? KindTables(kind()) : nullptr;
}

// On success the table is left standing on the entity's record, with the entityID tag selected,
// which the callers' later reads and writes rely on.
bool DEntity::SeekRecord(const EntityDocument& document, dbf::Table* table) const
{
    if (table == nullptr)
        return false;
    const std::string idText = std::to_string(entityId());
    if (table->select_tag(kEntityIdTag) != dbf::ErrorCode::Ok || table->seek(idText) != dbf::SeekResult::Found)
        return false;
    return isOwnRecord(*table, idText, std::to_string(document.GetShapeID()));
}

// Returns an empty string for a missing table, field or record, which callers cannot tell from an
// empty field. With seek false, the table's current record is read.
std::string DEntity::ReadField(const EntityDocument& document, bool seek, dbf::Table* table,
                               std::string_view field) const
{
    if (table == nullptr || table->field_index(field) < 0)
        return {};
    if (seek && !SeekRecord(document, table))
        return {};
    return table->field_text(table->field_index(field));
}

// Returns NoField (no table file named) when the table or field is missing, and NoRecord with the
// table's file when seeking fails. Otherwise it writes the value cut to the field's decimals.
storage::FieldWriteResult DEntity::WriteField(const EntityDocument& document, bool seek, dbf::Table* table,
                                              std::string_view field, std::string value) const
{
    storage::FieldWriteResult skipped;
    skipped.field = std::string(field);
    skipped.status = storage::FieldWriteStatus::NoField;
    if (table == nullptr || table->field_index(field) < 0)
        return skipped;
    skipped.tableFile = table->file_name();
    if (seek && !SeekRecord(document, table)) {
        skipped.status = storage::FieldWriteStatus::NoRecord;
        return skipped;
    }
    const int index = table->field_index(field);
    return SetFieldText(*table, field, cutToFieldDecimals(table->field(index), std::move(value)));
}

// Returns true when there is no description, or when at least one table was processed. A failed
// blank append returns at once with the result so far and skips SyncFromRecord.
bool DEntity::WriteRecords(EntityDocument& document, bool update)
{
    const DEntityDbDescription* description = TableDescription(document);
    bool result = description == nullptr;
    const std::string idText = std::to_string(entityId());
    // A null description iterates an empty temporary, so the loop runs zero times while result is
    // already true.
    for (const DDatabaseDescription& tableDescription : description ? *description : DEntityDbDescription{}) {
        dbf::Table* table = findSchemeTable(document, tableDescription);
        if (table == nullptr)
            continue;
        dbf::Table* templateTable = document.FindOpenTable(TemplateTableName(document, tableDescription.suffix));

        bool renewing = false;
        if (update) {
            renewing = table->select_tag(kEntityIdTag) == dbf::ErrorCode::Ok &&
                       storage::SeekEntityID(*table, "EntityID", entityId());
            // An existing record in a table with a suffix is not refilled. Only its later
            // duplicates are marked, then the table is unlocked and left.
            if (renewing && !tableDescription.suffix.empty()) {
                const storage::FieldWriteResult marked = markLaterDuplicates(*table, idText);
                table->unlock();
                storage::ReportFieldWriteFailure(storage::kTableErrorCaption, marked);
                continue;
            }
        }
        try {
            if (!renewing) {
                if (!storage::AppendBlankRecord(*table).ok()) {
                    table->unlock();
                    return result;
                }
                storage::FieldWrites writes;
                // The template's first record is copied before the identifiers are written, so
                // ShapeID, EntityID and Status override whatever the template holds.
                if (templateTable != nullptr && templateTable->top() == dbf::ErrorCode::Ok && !templateTable->eof())
                    writes += storage::CopyRecordFields(*templateTable, *table);
                writes += SetFieldText(*table, "ShapeID", std::to_string(document.GetShapeID()));
                writes += SetFieldText(*table, "EntityID", idText);
                writes += SetFieldText(*table, "Status", update ? "0" : "1");
                storage::ThrowIfRefused(writes.failure());
            }
            FillRecord(document, *table, tableDescription.suffix);
            if (storage::TrimBlanks(tableDescription.suffix).empty()) {
                // The entityID tag is selected again because markLaterDuplicates walks the
                // selected tag.
                storage::ThrowIfRefused(
                    storage::EngineWriteResult(table->file_name(), "", table->select_tag(kEntityIdTag)));
                storage::ThrowIfRefused(markLaterDuplicates(*table, idText));
            }
        } catch (const storage::FieldWriteError& refused) {
            storage::ReportFieldWriteFailure(storage::kTableErrorCaption, refused.result);
        } catch (const std::exception&) {
            reportFillError(tableDescription.suffix);
        }
        table->unlock();
        result = true;
    }
    SyncFromRecord(document);
    return result;
}

// Tip is written in every table. Entities, LNumber and Memory go only into the table with a blank
// suffix. A refused write throws to WriteRecords' handlers.
void DEntity::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    if (!HasSchemeTables(document))
        return;
    storage::ThrowIfRefused(SetFieldText(table, "Tip", std::to_string(TipCode())));
    if (!storage::TrimBlanks(suffix).empty())
        return;
    storage::FieldWrites writes;
    writes += SetFieldText(table, "Entities", std::to_string(kind()));
    writes += SetFieldText(table, "LNumber", std::to_string(layerNumber()));
    writes += SetFieldText(table, "Memory", std::to_string(ListIndex()));
    storage::ThrowIfRefused(writes.failure());
}

namespace {

// Writes Status only when the field's bytes would change: a save marks every entity's records,
// and most already hold the status, while each write costs an index update in the table.
storage::FieldWriteResult writeStatusWhenDifferent(dbf::Table& table, int status)
{
    // The number is formatted into a blank record the way the field stores it, so the comparison
    // is of stored bytes. With no such field, or a refused format, it falls through to
    // SetFieldText.
    const int index = table.field_index("Status");
    if (index >= 0) {
        dbf::Record wanted = table.blank_record();
        if (wanted.set_text(index, std::to_string(status)) == dbf::ErrorCode::Ok &&
            table.field_text(index) == wanted.field(index))
            return {};
    }
    return SetFieldText(table, "Status", std::to_string(status));
}

} // namespace

// Each found table is unlocked after its record is checked. All refused writes are reported once,
// after the loop.
void DEntity::SetRecordsStatus(EntityDocument& document, int status)
{
    const DEntityDbDescription* description = TableDescription(document);
    if (description == nullptr)
        return;
    storage::FieldWrites writes;
    for (const DDatabaseDescription& tableDescription : *description) {
        dbf::Table* table = findSchemeTable(document, tableDescription);
        if (table == nullptr)
            continue;
        if (SeekRecord(document, table))
            writes += writeStatusWhenDifferent(*table, status);
        table->unlock();
    }
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

// Reads Naim from the kind's name table into storedName_. When there are no tables, no suffix or
// no record, the last name read is returned, or null if none was ever read.
std::string* DEntity::GetName(EntityDocument& document)
{
    if (HasSchemeTables(document)) {
        const std::string suffix = NameTableSuffix(kind(), Subtype());
        dbf::Table* table = suffix.empty() ? nullptr : document.FindOpenTable(SchemeTableName(document, suffix));
        // SeekRecord returns false for a null table, so field_index is reached only with a table.
        if (SeekRecord(document, table) && table->field_index("Naim") >= 0)
            storedName_ = table->field_text(table->field_index("Naim"));
    }
    return storedName_ ? &*storedName_ : nullptr;
}

// Writes Add1 in the blank-suffix table and restores the tag that was selected. The cached name is
// replaced only if one was read before, so SetName alone does not make GetName return a name.
void DEntity::SetName(EntityDocument& document, const std::string& name, bool propagate)
{
    if (dbf::Table* table = document.FindOpenTable(SchemeTableName(document, std::string()))) {
        const std::string previousTag = table->selected_tag();
        if (table->select_tag(kEntityIdTag) == dbf::ErrorCode::Ok &&
            storage::SeekEntityID(*table, "EntityID", entityId())) {
            storage::ReportFieldWriteFailure(storage::kTableErrorCaption, SetFieldText(*table, "Add1", name));
            if (propagate)
                UpdateNameReferences(document, name);
        }
        // The tag the table stood in was there a moment ago: selecting it again cannot fail.
        if (!previousTag.empty())
            static_cast<void>(table->select_tag(previousTag));
    }
    if (storedName_)
        storedName_ = name;
}

// Only tables with a suffix are required to hold the record. A missing blank-suffix record does
// not make this false, and no description counts as complete.
bool DEntity::HasAllRecords(EntityDocument& document) const
{
    const DEntityDbDescription* description = TableDescription(document);
    if (description == nullptr)
        return true;
    for (const DDatabaseDescription& tableDescription : *description) {
        if (tableDescription.suffix.empty())
            continue;
        dbf::Table* table = findSchemeTable(document, tableDescription);
        if (table == nullptr)
            return false;
        const bool found = SeekRecord(document, table);
        table->unlock();
        if (!found)
            return false;
    }
    return true;
}

// UpdateIdReferences runs once for each table where the record was found.
void DEntity::ChangeEntityID(EntityDocument& document, int64_t newId)
{
    if (const DEntityDbDescription* description = TableDescription(document)) {
        for (const DDatabaseDescription& tableDescription : *description) {
            dbf::Table* table = findSchemeTable(document, tableDescription);
            if (!SeekRecord(document, table))
                continue;
            const storage::FieldWriteResult written = SetFieldText(*table, "EntityID", std::to_string(newId));
            UpdateIdReferences(document, newId);
            table->unlock();
            storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
        }
    }
    // The identifier changes only after the loop, because SeekRecord searches by entityId() and
    // must still find the records under the old identifier.
    params().EntityID = newId;
}

} // namespace tevra::model
