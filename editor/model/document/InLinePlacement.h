// Where an entity placed on a polyline sits (an object on a pipe, a caption on a pipe): the
// segment (joining vertices segment and segment + 1; on a closed owner the last vertex index
// stands for the closing side) and the relative position along it, 0 at its first vertex and 1 at
// its second; and the stored form of it, a size-prefixed record of int16 segment, float32 position.
#pragma once

#include <cstdint>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class DShape;

struct DInLinePlacement {
    int16_t segment = 0;
    float position = 0.5f;
};

void WriteInLinePlacement(tevra::ByteWriter& out, const DInLinePlacement& placement);
// A shorter record reads as zeros; a longer one is skipped past.
DInLinePlacement ReadInLinePlacement(tevra::ByteReader& in);
// Reads through the document's converter when its body is of an older version.
DInLinePlacement ReadInLinePlacementFor(const DShape& shape, tevra::ByteReader& in);

} // namespace tevra::model
