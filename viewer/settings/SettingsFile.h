// The viewer's binary settings file: a plain little-endian byte stream with
// no header, groups in a fixed order. A group the data cannot give takes its
// defaults; after the first failed read every later group does too (the
// stream is at its end, or its place in it is lost).
#pragma once

#include "SettingsValues.h"

#include <string>
#include <string_view>

namespace viewer {

struct SettingsDecodeResult {
    SettingsValues values;
    // A font could not be read: that font and every later one are absent,
    // and the user is told once.
    bool fontFailure = false;
};

SettingsDecodeResult DecodeSettingsFile(std::string_view bytes, ScreenSize screen);

// Every font must be present (the caller fills absent ones first); an
// absent one is written as the empty default font.
std::string EncodeSettingsFile(const SettingsValues& values);

// The first group alone, the nine report fonts: a file that holds only them
// leaves every later group at its default (the main window's placement
// follows the screen it meets).
std::string EncodeReportFonts(const SettingsValues& values);

} // namespace viewer
