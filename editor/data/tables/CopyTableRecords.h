// Copying every record of one table into another field by field by name, and appending a copy
// of the current record.
#pragma once

#include "tevra/dbf/file_io.h"
#include "tevra/dbf/table.h"

#include <string>

namespace tevra::storage {

// Opens both tables (full names without extension) and appends to the destination one record
// per source record (in the source's tag "TMP" order with `byTag`), each field written into the
// destination field of the same name; fields the source lacks start blank and deletion marks are
// kept. Both files are locked while they are copied. A table that does not open is reported
// ("Ошибка при открытии файл %s"); a source field the destination lacks is reported and nothing
// is copied. True only when every record was appended (a move or an append that fails stops the
// copy, and so does a value that does not fit its differently described field unchanged, which is
// reported naming the table, the record and the field; a missing tag "TMP" refuses a copy
// `byTag`). The destination is the caller's to throw away after a false answer. `sourceShownAs`
// (a ".dbf" path) names the source in that report when given.
bool CopyTableRecords(const std::string& source, const std::string& destination, bool byTag,
                      dbf::Storage& storage = dbf::disk_storage(), const std::string& sourceShownAs = "");

// Appends a copy of the current record (its deletion mark included) and moves to it.
dbf::ErrorCode AppendRecord(dbf::Table& table);

} // namespace tevra::storage
