// Identifiers of the records of an imported DOS scheme.
#include "editor/data/tables/DosRecordIds.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"

#include <charconv>
#include <cstdint>

namespace tevra::storage {

namespace {

int32_t integerOrZero(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool hasFields(dbf::Table& table, const char* first, const char* second)
{
    return table.field_index(first) >= 0 && table.field_index(second) >= 0;
}

// The first refused write of the record's fields.
FieldWriteResult convertRecord(dbf::Table& table, const std::string& shapeId)
{
    FieldWrites writes;
    writes += SetFieldText(table, "ShapeID", shapeId);
    if (table.field_index("EntityID") >= 0) {
        std::string digits;
        for (const char* field : {"Tip", "Nomer"})
            if (table.field_index(field) >= 0)
                digits += std::to_string(integerOrZero(TrimmedField(table, field)));
        writes += SetFieldText(table, "EntityID", std::to_string(integerOrZero(digits)));
    }
    if (hasFields(table, "Tip1", "Nomer1"))
        writes += SetFieldText(table, "Nomer1", TrimmedField(table, "Tip1") + TrimmedField(table, "Nomer1"));
    if (hasFields(table, "Tip2", "Nomer2"))
        writes += SetFieldText(table, "Nomer2", TrimmedField(table, "Tip2") + TrimmedField(table, "Nomer2"));
    return writes.failure();
}

} // namespace

void ConvertDosRecordIds(TableCache& cache, const std::string& shapeId, const std::string& directory,
                         const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        dbf::Table* table = cache.FindOpenTable(directory + name);
        if (!table)
            continue;
        // By record number: a tag over a field written here would move the records under the visit.
        // The first refused write ends the table's conversion and is reported; the next table goes on.
        const int64_t count = table->record_count();
        for (int64_t record = 1; record <= count; ++record) {
            if (table->go(record) != dbf::ErrorCode::Ok)
                continue;
            const FieldWriteResult written = convertRecord(*table, shapeId);
            if (!written.ok()) {
                ReportFieldWriteFailure(kTableErrorCaption, written);
                break;
            }
        }
    }
}

} // namespace tevra::storage
