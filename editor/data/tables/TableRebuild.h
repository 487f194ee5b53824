// Rebuilding an open table whose structure or index does not hold what is required: a new table
// with the new field list is filled with the old records, or the production index is made again
// with the new tag list on a copy of the table. The new files are made beside the old ones under
// temporary names written into a save journal (editor/data/journal), forced to the disk and then
// renamed over the old ones, so that a kill at any moment leaves the old table or the new one,
// its ".dbf" and ".cdx" together; the next open of the table finishes or rolls back what a kill
// left. Both close the given table and hand back the table opened again (shared, with its index),
// or none when it does not open again.
#pragma once

#include "tevra/dbf/file_io.h"
#include "tevra/dbf/table.h"

#include <memory>
#include <string>
#include <vector>

namespace tevra::storage {

// The table at `fullName` (no extension) opened with others allowed to write, with or without its
// production index; none on failure, with the engine's code in `error`.
std::unique_ptr<dbf::Table> OpenTableShared(dbf::Storage& storage, const std::string& fullName, bool withIndex,
                                            dbf::ErrorCode* error = nullptr);

// Rebuilds `directory` + `name` with `fields` and, when `tags` are given, a production index of
// those tags (the old index, if any, is replaced with it; without tags it is left as it is). The
// records are copied into a temporary table (a new identifier + ".tmp" in the same directory)
// first; only a complete copy replaces the old files, and the temporary files are removed in any
// case, so a failed copy leaves the old files as they were. A value that does not fit is reported
// naming the table as `shownData` (a ".dbf" path) when given.
std::unique_ptr<dbf::Table> RebuildTableFields(dbf::Storage& storage, const std::string& directory,
                                               const std::string& name, std::unique_ptr<dbf::Table> table,
                                               const std::vector<dbf::FieldSpec>& fields,
                                               const std::vector<dbf::TagInfo>& tags, const std::string& shownData);

// Makes the production index of `fullName` again with `tags`, built on a temporary copy of the
// table while the table is held with others denied writing, and renamed over the old index.
std::unique_ptr<dbf::Table> RecreateTableIndex(dbf::Storage& storage, const std::string& fullName,
                                               std::unique_ptr<dbf::Table> table,
                                               const std::vector<dbf::TagInfo>& tags);

} // namespace tevra::storage
