// Small operations on the current record of an open scheme table, shared by the scheme model and
// the table code: finding an entity's record by its 64-bit identifier, writing a field given by
// name, and marking a record deleted.
#pragma once

#include "editor/data/tables/FieldWrite.h"
#include "tevra/dbf/table.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tevra::storage {

// A record field that should hold a number does not.
class FieldValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Seeks `id` written as signed decimal text in the selected tag. True only when a record starts
// with that key and its field `field`, trimmed and read as a 64-bit integer, equals `id`. Throws
// FieldValueError when the found record's field is not an integer; false when the table lacks
// the field.
bool SeekEntityID(dbf::Table& table, std::string_view field, int64_t id);

// Whether the records of `table` can be sought by their `field` (EntityID, ShapeID) through the
// tag `tag`: true when the table has no such field (nothing to seek), or its index holds that tag.
// A table open without its index (its ".cdx" missing and not made again) holds records no seek
// finds: a copy or merge of them must not take "nothing found" for "nothing there".
bool RecordsCanBeSought(const dbf::Table& table, std::string_view field, std::string_view tag);

// Why the records of the table `shown` (a ".dbf" path) cannot be copied: it is not open (`table`
// none), or open without the tag its records are sought by. Empty when they can be.
std::string UnreadableRecordsReason(const dbf::Table* table, const std::string& shown, std::string_view field,
                                    std::string_view tag);

// Assigns the text to the field of the current record when the table has the field; otherwise
// nothing (NoField). The one way a record field is written (FieldWrite.h): a refused write comes
// back as Refused with the engine's code.
FieldWriteResult SetFieldText(dbf::Table& table, std::string_view field, std::string_view text);

// Writes 3 into `Status` when the table has that field, then sets the deletion mark of the
// current record. The first refused write (the mark is not set after a refused `Status`).
FieldWriteResult MarkRecordDeleted(dbf::Table& table);

// Copies every field of the source's current record that the destination also has (by name)
// into the destination's current record, as stored (StoredFieldCopy.h): a copy of records, not
// typing, so the engine's not-calculated marks arrive unchanged. The record is written once, and
// only when every value fits: a value its differently described namesake cannot take unchanged
// gives DoesNotFit (naming the source's table, record and field) and the destination's record
// stays as it was; otherwise the result of the record's write.
FieldWriteResult CopyRecordFields(dbf::Table& source, dbf::Table& destination);

// Appends to the destination a copy of the source's current record made as CopyRecordFields
// makes it (fields the source lacks blank, the deletion mark not copied) and moves to it; nothing
// is appended when a value does not fit (DoesNotFit) or the append is refused.
FieldWriteResult AppendRecordCopy(dbf::Table& source, dbf::Table& destination);

// The text of the current record's field with trailing and leading blanks removed; "" when the
// table lacks the field.
std::string TrimmedField(dbf::Table& table, std::string_view field);

// Blanks removed at both ends (the tables pad with spaces).
std::string TrimBlanks(std::string_view text);

} // namespace tevra::storage
