// The stored common entity record and an entity's link records in the scheme body: sizes, and
// the common record read and written (the entity writes its links in DEntity::saveToStream).
#pragma once

#include "editor/model/core/Entity.h"

#include <cstddef>
#include <cstdint>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

// Data size of the common record: EntityID, layer, kind, per-kind byte, 3 reserved bytes, pen
// colour, fill colour, 4 reserved bytes.
constexpr size_t kEntityRecordDataSize = 26;
constexpr int32_t kLinkRecordSize = 24;

// Reads a common record of the current version with its vertices. A vertex count that does
// not fit the record's tail throws SilentAbort; a short stream throws ShortReadError.
DEntityParams ReadEntityParams(tevra::ByteReader& in);

void WriteEntityParams(tevra::ByteWriter& out, const DEntityParams& params);

} // namespace tevra::model
