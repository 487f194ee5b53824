// Object names kept unique per entity kind in the scheme's entity table, through its tag
// `NaimByObj` (key: the kind as two right-aligned digits followed by the name field `Add1`).
// Names are bytes in the tables' code page (OEM 866).
#pragma once

#include "tevra/dbf/table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra::storage {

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

// A name for a new entity of the kind on the scheme's entity table: `MakeUniqueObjectNameIn` with
// its tag `NaimByObj` selected first; `base` itself when the table has no such tag (no name can
// then be told to clash).
std::string MakeUniqueObjectName(dbf::Table& entityTable, std::string_view base, int kind);

} // namespace tevra::storage
