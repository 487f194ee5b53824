// What a character without a counterpart in the target code page becomes.
// This is the one place that decides it; see BestFit.cpp for the tables.
#pragma once

#include "platform/codepage/CodePage.h"

#include <optional>

namespace tevra {

// The byte Windows would substitute for a character the code page lacks, or
// nothing when Windows writes its default character '?'.
std::optional<uint8_t> bestFitByte(CodePage page, char32_t ch);

// The default character of both code pages.
inline constexpr uint8_t kDefaultByte = '?';

} // namespace tevra
