// Reading the bodies of scheme versions "00001" and "00002": DConvert0001 reads their entity,
// text, object and placement records (each size-prefixed, with a fixed part laid out differently
// from today's) and hands back the current records.
#pragma once

#include "editor/model/core/StreamConverter.h"

#include <memory>

namespace tevra::exchange {

class DConvert0001 : public model::IConverter {
public:
    void ReadEntityParams(tevra::ByteReader& in, model::DEntityParams& params) override;
    void ReadTextParams(tevra::ByteReader& in, model::DTextParams& params) override;
    void ReadObjectParams(tevra::ByteReader& in, model::DObjectParams& params) override;
    void ReadInLinePlacement(tevra::ByteReader& in, model::DInLinePlacement& placement) override;
};

// A converter when SchemeStreamVersion is "00001" or "00002"; none for the current version,
// whose records are read directly.
std::unique_ptr<model::IConverter> CreateSchemeConverter();

} // namespace tevra::exchange
