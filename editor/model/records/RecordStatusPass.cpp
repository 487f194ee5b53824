// Writing one Status into many entities' records with each table read once.
#include "editor/model/records/RecordStatusPass.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/core/EntityTables.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

#include <charconv>
#include <vector>

namespace tevra::model {

namespace {

// The identifier a record's EntityID field holds as a seek by that identifier finds it: its
// decimal text from the first byte, blanks after it; none for any other text.
std::optional<int64_t> SeekableId(std::string_view field)
{
    const size_t end = field.find_last_not_of(' ');
    if (end == std::string::npos || field[0] == ' ')
        return std::nullopt;
    int64_t id = 0;
    const char* last = field.data() + end + 1;
    const auto [stop, error] = std::from_chars(field.data(), last, id);
    if (error != std::errc() || stop != last || std::to_string(id) != field.substr(0, end + 1))
        return std::nullopt;
    return id;
}

// Goes to the record: a step within the records the table has counted reads nothing, while
// go() reads the file's record count anew each time.
bool MoveTo(dbf::Table& table, int64_t recno)
{
    if (table.skip(recno - table.record_number()) == dbf::ErrorCode::Ok && !table.eof() &&
        table.record_number() == recno)
        return true;
    return table.go(recno) == dbf::ErrorCode::Ok;
}

} // namespace

RecordStatusPass::TableRecords& RecordStatusPass::recordsOf(dbf::Table& table)
{
    const auto cached = tables_.find(&table);
    if (cached != tables_.end())
        return cached->second;
    TableRecords& records = tables_[&table];
    const int idField = table.field_index("EntityID");
    const int shapeField = table.field_index("ShapeID");
    records.statusField = table.field_index("Status");
    // A seek selects the tag too; without it nothing would be found.
    records.searchable = table.select_tag("entityID") == dbf::ErrorCode::Ok && idField >= 0;
    std::vector<dbf::Record> all;
    if (!records.searchable || table.read_all_records(all) != dbf::ErrorCode::Ok)
        return records;
    // The records are gone to by number: in natural order a move reads nothing for a tag key.
    // Natural order is always there to select.
    static_cast<void>(table.select_tag(""));
    for (const dbf::Record& record : all) {
        const std::optional<int64_t> id = SeekableId(record.field(idField));
        if (!id)
            continue;
        // The tag orders equal keys by record number: the first in the file is the one found.
        records.byEntity.try_emplace(
            *id,
            FoundRecord{record.record_number(), shapeField >= 0 ? storage::TrimBlanks(record.field(shapeField)) : "",
                        std::string(records.statusField >= 0 ? record.field(records.statusField) : "")});
    }
    records.hasShapeId = shapeField >= 0;
    return records;
}

void RecordStatusPass::Mark(const DEntity& entity)
{
    const DEntityDbDescription* description = entity.TableDescription(shape_);
    if (description == nullptr)
        return;
    const std::string shapeId = std::to_string(shape_.GetShapeID());
    for (const DDatabaseDescription& tableDescription : *description) {
        dbf::Table* table = shape_.host().FindOpenTable(SchemeTableName(shape_, tableDescription));
        if (table == nullptr)
            continue;
        TableRecords& records = recordsOf(*table);
        const auto found = records.byEntity.find(entity.entityId());
        const bool own = found != records.byEntity.end() && (!records.hasShapeId || found->second.shapeId == shapeId);
        if (own && records.statusField >= 0) {
            dbf::Record wanted = table->blank_record();
            const bool fits = wanted.set_text(records.statusField, std::to_string(status_)) == dbf::ErrorCode::Ok;
            // Each write updates the table's tags: only a Status that changes is written.
            if (!fits || wanted.field(records.statusField) != std::string_view(found->second.statusBytes)) {
                // One lock of the whole table for the pass instead of a lock and an unlock of
                // each record written; when others hold a record, each write locks its own.
                if (!records.lockedWhole)
                    records.lockedWhole = table->lock_file() == dbf::ErrorCode::Ok;
                // Through the one field writer: a record another program holds is reported once
                // for the pass (the caller's report batch), not skipped unseen.
                storage::FieldWriteResult written =
                    MoveTo(*table, found->second.recno)
                        ? storage::SetFieldText(*table, "Status", std::to_string(status_))
                        : storage::EngineWriteResult(table->file_name(), "Status", dbf::ErrorCode::ReadFailed);
                if (written.ok())
                    found->second.statusBytes = std::string(wanted.field(records.statusField));
                storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
            }
        }
        if (!records.lockedWhole)
            table->unlock();
    }
}

void RecordStatusPass::Finish()
{
    for (auto& [table, records] : tables_) {
        if (records.searchable) // the tag was selected when the table was first met
            static_cast<void>(table->select_tag("entityID"));
        table->unlock();
    }
    tables_.clear();
}

RecordStatusPass::~RecordStatusPass()
{
    Finish();
}

} // namespace tevra::model
