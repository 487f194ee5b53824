// The 72-byte stored form of the scale record.
#pragma once

#include "editor/model/view/ScaleParams.h"

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

void writeScaleRecord(tevra::ByteWriter& out, const DScaleParams& record);
// Reads the 72 bytes as they are; the caller validates the values (RepairScaleRecord).
DScaleParams readScaleRecord(tevra::ByteReader& in);

} // namespace tevra::model
