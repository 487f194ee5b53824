// Comparing two tables' structures, and opening a table upgraded to hold a prototype's structure.
#pragma once

#include "editor/data/tables/TableCache.h"

#include <string>

namespace tevra::storage {

// 0 when every field name of `a` exists in `b` and every tag name of a's index in b's index;
// 1 when a field of `a` is missing in `b` (fields are looked at first); 2 when only a tag is
// missing. Names are compared trimmed and with their case; types and widths are not compared.
int CompareTableStructures(dbf::Table& a, dbf::Table& b);

// The field list of an open table, to make or require another of the same structure.
RequiredFields FieldsOf(const dbf::Table& table);

// True when `table` holds every field of `prototype` with its type, length and decimals (names
// compared upper-cased): what CreateTableLike leaves unless the upgrade was refused.
bool HoldsFieldsOf(const dbf::Table& table, const dbf::Table& prototype);

// Opens directory + name into the cache with the prototype's fields and, when the prototype's
// index is open, its tags as the required lists (reports on), so that the table is upgraded to
// hold every field and tag of the prototype. The table's files must exist. `shownAs` (a full
// name) names the table in the upgrade's question and messages when given.
void CreateTableLike(TableCache& cache, const std::string& directory, const std::string& name,
                     const dbf::Table& prototype, bool ask, const std::string& shownAs = "");

} // namespace tevra::storage
