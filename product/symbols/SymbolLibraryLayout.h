// Fixed lengths of the records of a symbol library file, shared by its reader and its writer.
#pragma once

#include <cstddef>

namespace tevra::storage::layout {

inline constexpr size_t kObjectRecordLength = 28; // oriented flag, name prefix
inline constexpr size_t kObjectOrientedOffset = 4;
inline constexpr size_t kObjectPrefixOffset = 16;
inline constexpr size_t kElementRecordLength = 32; // kind, colour, fill flag
inline constexpr size_t kElementKindOffset = 0;
inline constexpr size_t kElementColourOffset = 4;
inline constexpr size_t kElementFillOffset = 24;
inline constexpr size_t kConstructionRecordLength = 24; // menu scale, name prefix
inline constexpr size_t kConstructionScaleOffset = 4;
inline constexpr size_t kConstructionPrefixOffset = 12;
inline constexpr size_t kLineTypeRecordLength = 8; // nothing used
inline constexpr size_t kLineElementLength = 24;   // symbol index, position, placement
inline constexpr size_t kLineElementSymbolOffset = 0;
inline constexpr size_t kLineElementPositionOffset = 8;
inline constexpr size_t kLineElementPlacementOffset = 16;
inline constexpr size_t kShortTextLength = 12; // length byte and 11 characters
inline constexpr size_t kPointLength = 8;      // int32 x, int32 y

} // namespace tevra::storage::layout
