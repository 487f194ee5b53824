// Copying a stored field value from one table's record into another's, as a copy of records
// between scheme tables needs it: the bytes as they stand, not a value typed anew.
//
// A copied record must arrive as it was: the calculation engine marks every output it did not
// calculate with letters N over the field's width ("NN" in a numeric field), and those marks
// must survive a copy into another scheme's tables as well as the numbers do. So a field whose
// description (type, width, decimals) is the same in both tables takes the source's bytes
// unchanged; only a field described differently is converted through its text, and there the
// engine's mark becomes the same mark over the new width.
#pragma once

#include "tevra/dbf/errors.h"
#include "tevra/dbf/record.h"

namespace tevra::storage {

// True when the stored text is the engine's not-calculated mark: only letters N, at least one,
// blanks round them allowed.
bool IsNotCalculatedMark(std::string_view stored);

// Copies field `sourceField` of `source` into field `destinationField` of `destination`: the
// bytes unchanged when both fields have the same type, length and decimals; otherwise the
// not-calculated mark refilled over the destination's width, or the value converted through its
// text. FieldType when the text does not fit the destination's type (the destination field is
// then left as it was).
dbf::ErrorCode CopyStoredField(const dbf::Record& source, int sourceField, dbf::Record& destination,
                               int destinationField);

} // namespace tevra::storage
