// Reading entities from the scheme body: the common record through the document's converter, and
// a whole entity record made into an entity of its kind.
#pragma once

#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityRecord.h"

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class DShape;

// Reads a common record through the document's converter when it has one.
DEntityParams ReadEntityParamsFor(const DShape& shape, tevra::ByteReader& in);

// Reads one whole entity record (common record, caption, links and the class's own records)
// and returns the entity; throws SilentAbort for a kind the reader does not know.
std::unique_ptr<DEntity> ReadEntity(DShape& shape, tevra::ByteReader& in);

} // namespace tevra::model
