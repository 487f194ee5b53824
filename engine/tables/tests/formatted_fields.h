// A field's text as a string, written by the engine's in-place formatters,
// for tests that compare whole texts.
#pragma once

#include "engine/tables/dbf_convert.h"

#include <string>

namespace netcalc::test {

inline std::string formatFixedField(float value, int width, int decimals)
{
    std::string text(static_cast<size_t>(width), ' ');
    formatFixedFieldInto(text.data(), value, width, decimals);
    return text;
}

inline std::string formatTruncatedField(float value, int width)
{
    std::string text(static_cast<size_t>(width), ' ');
    formatTruncatedFieldInto(text.data(), value, width);
    return text;
}

} // namespace netcalc::test
