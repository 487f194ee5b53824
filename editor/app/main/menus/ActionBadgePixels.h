// The badges' pixels as drawn when the program was built (ActionBadgeWriter.cpp writes the
// source file that defines them into the build tree).
#pragma once

#include <cstdint>
#include <span>

namespace tevra::app {

struct ActionBadgePixels {
    const char* action;
    // kActionBadgeSize x kActionBadgeSize pixels, row by row, premultiplied ARGB (QImage's
    // Format_ARGB32_Premultiplied).
    const uint32_t* argb;
};

std::span<const ActionBadgePixels> BuiltActionBadges();

} // namespace tevra::app
