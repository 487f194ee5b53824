// Adding a record to a scheme table: the one way a blank record is appended (the record copies
// of CopyTableRecords aside), so that a refused append comes back to its caller like a refused
// field write (FieldWrite.h).
#pragma once

#include "editor/data/tables/FieldWrite.h"
#include "tevra/dbf/table.h"

namespace tevra::storage {

// Appends a blank record, which becomes the current one. Refused with the engine's code (a lock
// another program holds, a full disk); the result's `field` is "".
FieldWriteResult AppendBlankRecord(dbf::Table& table);

} // namespace tevra::storage
