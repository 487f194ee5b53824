// The stored common entity record: reading and writing it in the scheme body.
#pragma once

#include "editor/model/core/Entity.h"

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class DShape;

// Data size of the common record: EntityID, layer, kind, per-kind byte, 3 reserved bytes, pen
// colour, fill colour, 4 reserved bytes.
constexpr size_t kEntityRecordDataSize = 26;
constexpr int32_t kLinkRecordSize = 24;

// Reads a common record of the current version with its vertices. A vertex count that does
// not fit the record's tail throws SilentAbort; a short stream throws ShortReadError.
DEntityParams ReadEntityParams(tevra::ByteReader& in);

// Reads a common record through the document's converter when it has one.
DEntityParams ReadEntityParamsFor(const DShape& shape, tevra::ByteReader& in);

void WriteEntityParams(tevra::ByteWriter& out, const DEntityParams& params);

// Reads one whole entity record (common record, caption, links and the class's own records)
// and returns the entity; throws SilentAbort for a kind the reader does not know.
std::unique_ptr<DEntity> ReadEntity(DShape& shape, tevra::ByteReader& in);

} // namespace tevra::model
