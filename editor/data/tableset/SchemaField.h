// One field of a table as the product schema describes it: the one place the editor takes a
// field's type and width from, for the required structures and the cards' text fields alike.
#pragma once

#include "tevra/dbf/structure.h"

#include <string>

namespace tevra::storage {

// The field `name` of the schema's table `tableName` (a scheme table's suffix or a catalogue's
// name), spelt as given, with the schema's type, width and decimals. Names are compared ignoring
// ASCII case. Throws std::logic_error naming the table and the field when the schema has no such
// field: the caller names a field the tables never hold.
dbf::FieldSpec SchemaField(const char* tableName, const std::string& name);

} // namespace tevra::storage
