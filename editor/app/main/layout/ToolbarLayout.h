// The toolbar layout file: where each of the main window's eight tool bars is docked or
// floats and whether it is shown, then the status bar's visibility, the current drawing colour
// and whether the bars are fixed. Written when the main window closes, read when it is made.
//
//   offset      size   field
//   0           4      int32 bar count N (8)
//   4           4      int32 bar record size R (24)
//   8           N*R    bar records in the main window's tool bar order
//   8 + N*R     4+4+12 the settings as a size-prefixed record (L = 12, D = 12)
//
//   bar record: int32 control bar tag (0 top, 1 bottom, 2 left, 3 right; 0 when floating),
//   int32 top, left, width, height, byte floating, byte visible, two zero bytes.
//   A floating bar keeps its screen rectangle: left, top, then the screen x of its right edge
//   and the screen y of its bottom edge in the width and height fields.
//   settings: byte status bar visible, 3 zero bytes, int32 colour, byte bars fixed, 3 zeros.
//
// This file holds the bytes only; placing the bars on the window is the main window's part.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::app {

inline constexpr int kToolBarCount = 8;
inline constexpr int32_t kBarRecordSize = 24;
inline constexpr size_t kLayoutSettingsSize = 12;

// The control bars a tool bar can be docked on, by their tag.
enum ControlBarTag : int32_t { kControlBarTop = 0, kControlBarBottom = 1, kControlBarLeft = 2, kControlBarRight = 3 };

struct BarPlacement {
    int32_t tag = kControlBarTop;
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;  // floating: screen x of the right edge
    int32_t height = 0; // floating: screen y of the bottom edge
    bool floating = false;
    bool visible = true;

    bool operator==(const BarPlacement&) const = default;
};

struct LayoutSettings {
    bool statusBarVisible = true;
    int32_t currentColor = 0;
    bool barsFixed = false;

    bool operator==(const LayoutSettings&) const = default;
};

// What a file gave: the bars placed from it (the first ones in order; the rest take the
// default row) and the settings when the file was read to its end.
struct ToolbarLayout {
    std::vector<BarPlacement> placed;
    std::optional<LayoutSettings> settings;
};

// The bytes of a layout file.
std::string EncodeToolbarLayout(const std::array<BarPlacement, kToolBarCount>& bars, const LayoutSettings& settings);

// Reads the bytes of a layout file. Reading stops at the first thing that cannot be trusted,
// keeping what was read before it: a short file, a bar count outside 0..8 or a record size
// other than 24 (then no bar is placed), a docked bar whose tag is outside 0..3 (then that bar
// and the ones after it are not placed and the settings are not read). The settings record
// takes 12 bytes; a shorter record leaves the rest zero, a longer one is skipped.
ToolbarLayout DecodeToolbarLayout(std::string_view bytes);

// The layout file of the running program: the program directory, the program file's name
// without its extension, ".stg".
std::filesystem::path ToolbarLayoutFile();

// The file's bytes, or none when it cannot be read.
std::optional<std::string> ReadToolbarLayoutBytes(const std::filesystem::path& path);

// Replaces the file in one step (a temporary file renamed over it), so that a failure never
// leaves a half-written layout. False when it could not be written.
bool WriteToolbarLayoutBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace tevra::app
