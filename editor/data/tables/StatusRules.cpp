// Applying the record status rules to the scheme's cached tables.
#include "editor/data/tables/StatusRules.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"

#include "tevra/dbf/record_scan.h"

#include <charconv>
#include <optional>

namespace tevra::storage {

namespace {

// Whether the record belongs to the scheme: its ShapeID equals `shapeId` whole; every record
// does when the table has no ShapeID.
bool isSchemeRecord(const dbf::Record& record, int shapeIdField, const std::string& shapeId)
{
    return shapeIdField < 0 || TrimBlanks(record.field(shapeIdField)) == shapeId;
}

// Status as an integer; nothing matches a Status that is not one.
int statusOf(const dbf::Record& record, int statusField)
{
    const std::string text = TrimBlanks(record.field(statusField));
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

bool anyRuleFor(int status, std::span<const StatusRule> rules)
{
    for (const StatusRule& rule : rules)
        if (rule.value == status)
            return true;
    return false;
}

// The rules in order on the current record, each seeing what the earlier ones did; true when one
// marked the record deleted. A refused write goes into `writes`.
bool applyRules(dbf::Table& table, int status, std::span<const StatusRule> rules, FieldWrites& writes)
{
    bool marked = false;
    for (const StatusRule& rule : rules) {
        if (status != rule.value)
            continue;
        if (rule.action == StatusAction::MarkDeleted) {
            const dbf::ErrorCode code = table.set_deleted(true);
            writes += EngineWriteResult(table.file_name(), "", code);
            marked = marked || code == dbf::ErrorCode::Ok;
        } else {
            writes += SetFieldText(table, "Status", "0");
            status = 0;
        }
    }
    return marked;
}

} // namespace

void ApplyStatusRulesToTable(dbf::Table& table, const std::string& shapeId, std::span<const StatusRule> rules)
{
    if (table.field_index("Status") < 0)
        return;
    // One pass in record order: the rules of one record do not depend on any other, so the
    // order does not matter, and reading the file front to back costs far less than walking
    // the "shapeID" tag and going to each record it finds. The tag stays selected afterwards,
    // as callers that seek by it expect.
    FieldWrites writes;
    writes += EngineWriteResult(table.file_name(), "", table.select_tag(""));
    const int shapeIdField = table.field_index("ShapeID");
    const int statusField = table.field_index("Status");
    bool anyDeleted = false;
    // The records are read a block at a time; a record a rule changes is gone to, and the
    // table's write reads it anew from the file before changing it.
    dbf::RecordScan scan(table);
    for (; scan.record(); scan.next()) {
        const dbf::Record& record = *scan.record();
        if (record.deleted())
            anyDeleted = true;
        const int status = statusOf(record, statusField);
        if (!isSchemeRecord(record, shapeIdField, shapeId) || !anyRuleFor(status, rules))
            continue;
        const dbf::ErrorCode moved = table.go(record.record_number());
        writes += EngineWriteResult(table.file_name(), "", moved);
        if (moved == dbf::ErrorCode::Ok && applyRules(table, status, rules, writes))
            anyDeleted = true;
    }
    writes += EngineWriteResult(table.file_name(), "", scan.failed() ? dbf::ErrorCode::ReadFailed : dbf::ErrorCode::Ok);
    // A table without that tag (or without an index: select_tag's only failures) stays in
    // natural order, and the seeks of its callers find nothing, as before.
    if (shapeIdField >= 0)
        static_cast<void>(table.select_tag("shapeID"));
    // A pack rewrites the table and rebuilds its whole index; with no record marked deleted
    // it would drop nothing, and each save would pay for rebuilding every index of the set.
    // While another handle has the table open, or the engine holds it for a run, the pack is
    // refused (InUse) and the marked records stay for a later save.
    if (anyDeleted) {
        const dbf::ErrorCode packed = table.pack();
        if (packed != dbf::ErrorCode::InUse)
            writes += EngineWriteResult(table.file_name(), "", packed);
    } else {
        writes += EngineWriteResult(table.file_name(), "", table.top());
    }
    ReportFieldWriteFailure(kTableErrorCaption, writes.failure());
}

void ApplyStatusRules(TableCache& cache, const std::string& shapeId, const std::string& directory,
                      const std::vector<std::string>& names, std::span<const StatusRule> rules)
{
    FieldWriteReportBatch oneReport;
    for (const std::string& name : names)
        if (dbf::Table* table = cache.FindOpenTable(directory + name))
            ApplyStatusRulesToTable(*table, shapeId, rules);
}

} // namespace tevra::storage
