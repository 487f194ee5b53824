// Bringing the scheme's entity table in line with the document's named entities when a scheme
// window opens and when a scheme is saved.
#pragma once

#include "editor/data/tables/FieldWrite.h"

#include <optional>

namespace tevra::dbf {
class Table;
}

namespace tevra::model {

class DShape;

// Brings the entity table in line with the objects, buildings and constructions: each one's
// record gets its list index and name renewed, or is appended (and filled when the entity has all
// its records). Nothing when the entity table is not open.
void UpdateEntityTable(DShape& shape);

// The same on a given entity table (a copy of it that a save makes ready, say), the records it
// does not have filled from the scheme's open tables; with `status`, each entity's record also
// gets that Status where it holds another (the save's Status 0 of every record of the scheme).
// The first refused write, a missing identifier tag among them; nothing is reported.
storage::FieldWriteResult BringEntityTableUpToDate(DShape& shape, dbf::Table& table,
                                                   std::optional<int> status = std::nullopt);

} // namespace tevra::model
