// Bringing the scheme's entity table in line with the document's named entities when a scheme
// window opens and when a scheme is saved.
#pragma once

namespace tevra::model {

class DShape;

// Brings the entity table in line with the objects, buildings and constructions: each one's
// record gets its list index and name renewed, or is appended (and filled when the entity has all
// its records). Nothing when the entity table is not open.
void UpdateEntityTable(DShape& shape);

} // namespace tevra::model
