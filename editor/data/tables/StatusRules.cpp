// Applying the record status rules to the scheme's cached tables.
#include "editor/data/tables/StatusRules.h"

#include "editor/data/tables/RecordOperations.h"

#include <charconv>

namespace tevra::storage {

namespace {

// The records of the scheme in the table. The tag "shapeID" finds them quickly; its seek also
// matches longer identifiers that begin with the same digits, so every found record's ShapeID is
// compared whole. Without the tag every record is looked at.
std::vector<int64_t> schemeRecords(dbf::Table& table, const std::string& shapeId)
{
    std::vector<int64_t> records;
    const bool hasShapeId = table.field_index("ShapeID") >= 0;
    if (!hasShapeId || table.select_tag("shapeID") != dbf::ErrorCode::Ok) {
        table.select_tag("");
        for (table.top(); !table.eof(); table.skip())
            if (!hasShapeId || TrimmedField(table, "ShapeID") == shapeId)
                records.push_back(table.record_number());
        return records;
    }
    for (auto found = table.seek(shapeId); found == dbf::SeekResult::Found; found = table.seek_next(shapeId))
        if (TrimmedField(table, "ShapeID") == shapeId)
            records.push_back(table.record_number());
    return records;
}

// Status as an integer; nothing matches a Status that is not one.
int statusOf(dbf::Table& table)
{
    const std::string text = TrimmedField(table, "Status");
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

void applyRules(dbf::Table& table, std::span<const StatusRule> rules)
{
    for (const StatusRule& rule : rules) {
        if (statusOf(table) != rule.value)
            continue;
        if (rule.action == StatusAction::MarkDeleted)
            table.set_deleted(true);
        else
            SetFieldText(table, "Status", "0");
    }
}

} // namespace

void ApplyStatusRules(TableCache& cache, const std::string& shapeId, const std::string& directory,
                      const std::vector<std::string>& names, std::span<const StatusRule> rules)
{
    for (const std::string& name : names) {
        dbf::Table* table = cache.FindOpenTable(directory + name);
        if (!table || table->field_index("Status") < 0)
            continue;
        for (int64_t record : schemeRecords(*table, shapeId)) {
            table->go(record);
            applyRules(*table, rules);
        }
        table->pack();
    }
}

} // namespace tevra::storage
