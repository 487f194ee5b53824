// Copying a stored field value from one table's record into another's, as a copy of records
// between scheme tables needs it: the bytes as they stand, not a value typed anew.
//
// A copied record must arrive as it was. A field whose description (type, width, decimals) is the
// same in both tables takes the source's bytes unchanged, the calculation engine's not-calculated
// mark (tevra/dbf/not_calculated.h) included. A field described differently takes the same value
// in its own form or nothing: a number converted to other decimals or another width only when it
// keeps every digit, a text moved into another width only when no character is cut, a number
// into a text field and a number's text into a numeric field likewise. A numeric field that holds
// the engine's mark gets the mark over its new width. Anything else (a number too wide, a text
// longer than its new field, a text that is no number for a numeric field, a change to or from a
// logical or date field) does not fit, and the caller stops its copy rather than change a value.
#pragma once

#include "tevra/dbf/record.h"

namespace tevra::storage {

// Copies field `sourceField` of `source` into field `destinationField` of `destination` by the
// rules above. False when the value does not fit the destination field unchanged; the destination
// field is then left as it was.
[[nodiscard]] bool CopyStoredField(const dbf::Record& source, int sourceField, dbf::Record& destination,
                                   int destinationField);

} // namespace tevra::storage
