// Object names kept unique per entity kind in the scheme's entity table, through its tag
// `NaimByObj` (key: the kind as two right-aligned digits followed by the name field `Add1`).
// Names are bytes in the tables' code page (OEM 866).
#pragma once

#include "tevra/dbf/table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra::storage {

class TableCache;

// The `NaimByObj` key prefix of an entity kind: two characters, right-aligned (" 3").
std::string ObjectKindKey(int kind);

// True unless a record found with the key kind + name belongs to another entity (its trimmed
// `EntityID` differs from `entityId`). The seek matches keys that only begin with the given one,
// so callers pass names padded with blanks to the field's width. The tag `NaimByObj` must be
// selected.
bool IsObjectNameUniqueIn(dbf::Table& entityTable, std::string_view name, int kind, int64_t entityId);

// A name for a new entity of the kind: `base` followed by the lowest positive number no entity
// of the kind has after that base, or by the highest such number + 1 when that candidate is
// already taken. The tag `NaimByObj` must be selected.
std::string MakeUniqueObjectNameIn(dbf::Table& entityTable, std::string_view base, int kind);

// The same on the cached entity table of the full name, its tag `NaimByObj` selected first. True
// when the table is not cached or has no such tag.
bool IsObjectNameUnique(TableCache& cache, const std::string& entityTableName, std::string_view name, int kind,
                        int64_t entityId);

// The same on the cached entity table of the full name, from its first record with the tag
// `NaimByObj` selected; `base` itself when the table is not cached.
std::string MakeUniqueObjectName(TableCache& cache, const std::string& entityTableName, std::string_view base,
                                 int kind);

} // namespace tevra::storage
