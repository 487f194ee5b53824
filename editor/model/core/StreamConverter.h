// Reading the records of an older scheme stream version. A body of the current version is read
// directly; a body of an older one is read through a converter, which reads each old record and
// hands back the current record. The entity readers ask the document for its converter once per
// record (ReadEntityParamsFor and friends), so the old layouts stay in one place.
#pragma once

#include <cstdint>

namespace tevra {
class ByteReader;
} // namespace tevra

namespace tevra::model {

struct DEntityParams;
struct DTextParams;
struct DInLinePlacement;

// The stored extra of a network object: its subtype (negative for an object on a pipe) and its
// angle in radians.
struct DObjectParams {
    int8_t subtype = 0;
    float angle = 0.0f;
};

// After each operation the stream stands at the end of the record read.
class IConverter {
public:
    virtual ~IConverter() = default;
    virtual void ReadEntityParams(tevra::ByteReader& in, DEntityParams& params) = 0;
    virtual void ReadTextParams(tevra::ByteReader& in, DTextParams& params) = 0;
    virtual void ReadObjectParams(tevra::ByteReader& in, DObjectParams& params) = 0;
    virtual void ReadInLinePlacement(tevra::ByteReader& in, DInLinePlacement& placement) = 0;
};

} // namespace tevra::model
