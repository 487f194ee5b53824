// Record operations on the current record of an open scheme table.
#include "editor/data/tables/RecordOperations.h"

#include <charconv>

namespace tevra::storage {

std::string TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimmedField(dbf::Table& table, std::string_view field)
{
    const int index = table.field_index(field);
    if (index < 0)
        return {};
    return TrimBlanks(table.field_text(index));
}

bool SeekEntityID(dbf::Table& table, std::string_view field, int64_t id)
{
    if (table.field_index(field) < 0)
        return false;
    if (table.seek(std::to_string(id)) != dbf::SeekResult::Found)
        return false;
    const std::string text = TrimmedField(table, field);
    int64_t stored = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    if (error != std::errc() || end != text.data() + text.size())
        throw FieldValueError("\"" + text + "\" is not a valid integer");
    return stored == id;
}

FieldWriteResult SetFieldText(dbf::Table& table, std::string_view field, std::string_view text)
{
    const int index = table.field_index(field);
    if (index < 0) {
        FieldWriteResult skipped = EngineWriteResult(table.file_name(), field, dbf::ErrorCode::Ok);
        skipped.status = FieldWriteStatus::NoField;
        return skipped;
    }
    return EngineWriteResult(table.file_name(), field, table.write_field(index, text));
}

FieldWriteResult CopyRecordFields(dbf::Table& source, dbf::Table& destination)
{
    FieldWrites writes;
    for (int i = 0; i < source.field_count(); ++i)
        writes += SetFieldText(destination, source.field(i).name, source.field_text(i));
    return writes.failure();
}

FieldWriteResult MarkRecordDeleted(dbf::Table& table)
{
    FieldWriteResult status = SetFieldText(table, "Status", "3");
    if (!status.ok())
        return status;
    return EngineWriteResult(table.file_name(), "", table.set_deleted(true));
}

} // namespace tevra::storage
