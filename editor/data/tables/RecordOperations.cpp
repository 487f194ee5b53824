// Record operations on the current record of an open scheme table.
#include "editor/data/tables/RecordOperations.h"

#include "editor/data/tables/StoredFieldCopy.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace tevra::storage {

std::string TrimBlanks(std::string_view text)
{
    // Only spaces are trimmed, not tabs. Text that is all blanks gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimmedField(dbf::Table& table, std::string_view field)
{
    const int index = table.field_index(field);
    // A missing field gives "", the same as a blank one, so callers cannot tell the two apart.
    if (index < 0)
        return {};
    return TrimBlanks(table.field_text(index));
}

bool SeekEntityID(dbf::Table& table, std::string_view field, int64_t id)
{
    if (table.field_index(field) < 0)
        return false;
    // The seek uses the id's decimal text on whatever tag is selected and matches keys that only
    // begin with it. Seeking 12 can land on 123, so the stored value is checked against `id`
    // below.
    if (table.seek(std::to_string(id)) != dbf::SeekResult::Found)
        return false;
    const std::string text = TrimmedField(table, field);
    int64_t stored = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    // A stored value that is empty or not an integer throws FieldValueError rather than answering
    // false.
    if (error != std::errc() || end != text.data() + text.size())
        throw FieldValueError("\"" + text + "\" is not a valid integer");
    return stored == id;
}

bool RecordsCanBeSought(const dbf::Table& table, std::string_view field, std::string_view tag)
{
    // A table without the field needs no tag to be sought by it.
    if (table.field_index(field) < 0)
        return true;
    if (!table.has_index())
        return false;
    const std::vector<dbf::TagInfo> tags = table.tags();
    // Tag names are compared trimmed and without regard to ASCII case.
    return std::any_of(tags.begin(), tags.end(),
                       [&](const dbf::TagInfo& info) { return equalsIgnoreAsciiCase(TrimBlanks(info.name), tag); });
}

std::string UnreadableRecordsReason(const dbf::Table* table, const std::string& shown, std::string_view field,
                                    std::string_view tag)
{
    if (table == nullptr)
        return "База " + shown + " не открыта: её записи не могут быть скопированы.";
    if (!RecordsCanBeSought(*table, field, tag))
        return "База " + shown + " открыта без индекса " + std::string(tag) + ": её записи не могут быть найдены.";
    // An empty reason means the records can be read.
    return "";
}

FieldWriteResult SetFieldText(dbf::Table& table, std::string_view field, std::string_view text)
{
    const int index = table.field_index(field);
    if (index < 0) {
        FieldWriteResult skipped = EngineWriteResult(table.file_name(), field, dbf::ErrorCode::Ok);
        // NoField is ok(), so a skipped field adds no failure to FieldWrites.
        skipped.status = FieldWriteStatus::NoField;
        return skipped;
    }
    return EngineWriteResult(table.file_name(), field, table.write_field(index, text));
}

namespace {

// Every field of `from` that `destination` has (by name) copied into `to` in memory; DoesNotFit
// for the first value that does not fit (`to` then half filled, for the caller to drop).
FieldWriteResult copyIntoRecord(const dbf::Table& source, const dbf::Record& from, const dbf::Table& destination,
                                dbf::Record& to)
{
    for (int i = 0; i < source.field_count(); ++i) {
        const int target = destination.field_index(source.field(i).name);
        // Source fields the destination lacks are skipped here, whereas CopyTableRecords refuses
        // the whole copy for them. The name is looked up untrimmed.
        if (target >= 0 && !CopyStoredField(from, i, to, target))
            return DoesNotFitResult(source.file_name(), from.record_number(), TrimBlanks(source.field(i).name));
    }
    return {};
}

} // namespace

FieldWriteResult CopyRecordFields(dbf::Table& source, dbf::Table& destination)
{
    // A source with no fields leaves the destination untouched and answers success.
    if (source.field_count() == 0)
        return {};
    const std::optional<dbf::Record> from = source.read_record();
    if (!from)
        return EngineWriteResult(source.file_name(), "", dbf::ErrorCode::NoCurrentRecord);
    // The destination's own current record is the base, so fields the source lacks keep their
    // values.
    std::optional<dbf::Record> to = destination.read_record();
    if (!to)
        return EngineWriteResult(destination.file_name(), "", dbf::ErrorCode::NoCurrentRecord);
    // The record is written once, only when every value fits: a copy never leaves a record half
    // its own and half the source's.
    if (FieldWriteResult copied = copyIntoRecord(source, *from, destination, *to); !copied.ok())
        return copied;
    return EngineWriteResult(destination.file_name(), "", destination.write_record(*to));
}

FieldWriteResult AppendRecordCopy(dbf::Table& source, dbf::Table& destination)
{
    const std::optional<dbf::Record> from = source.read_record();
    if (!from)
        return EngineWriteResult(source.file_name(), "", dbf::ErrorCode::NoCurrentRecord);
    // Starting from a blank record, fields the source lacks stay blank. Nothing here copies the
    // source's deletion mark.
    dbf::Record to = destination.blank_record();
    if (FieldWriteResult copied = copyIntoRecord(source, *from, destination, to); !copied.ok())
        return copied;
    return EngineWriteResult(destination.file_name(), "", destination.append(to));
}

FieldWriteResult MarkRecordDeleted(dbf::Table& table)
{
    // Status "3" is written before the deletion mark. A refused Status write leaves the record
    // unmarked, while a table without Status goes straight to the mark.
    FieldWriteResult status = SetFieldText(table, "Status", "3");
    if (!status.ok())
        return status;
    return EngineWriteResult(table.file_name(), "", table.set_deleted(true));
}

} // namespace tevra::storage
