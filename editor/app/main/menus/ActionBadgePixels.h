// The actions' pictures as made when the program was built: the badges and the style's standard
// icons at the sizes they are shown at (ActionBadgeWriter.cpp writes the source file that
// defines them into the build tree).
#pragma once

#include <cstdint>
#include <span>

namespace tevra::app {

struct ActionPicturePixels {
    const char* action;
    int width;
    int height;
    // width x height pixels, row by row, premultiplied ARGB (QImage's Format_ARGB32_Premultiplied).
    const uint32_t* argb;
};

// Every picture; an action may have several, one a size.
std::span<const ActionPicturePixels> BuiltActionPictures();

} // namespace tevra::app
