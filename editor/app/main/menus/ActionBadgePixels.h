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

// One pixmap of a shared standard icon (`SharedStandardPixmaps`) as the style gave it when the
// program was built.
struct StandardIconPixels {
    int pixmap;    // QStyle::StandardPixmap
    int direction; // Qt::LayoutDirection the icon was asked for in
    int mode;      // QIcon::Mode and QIcon::State the pixmap is held for
    int state;
    int width;
    int height;
    int format; // QImage::Format_RGB32 or QImage::Format_ARGB32_Premultiplied
    const uint32_t* pixels;
};

// Every pixmap of every shared standard icon, in both layout directions.
std::span<const StandardIconPixels> BuiltStandardIcons();
// The style (QStyle::name) and the icon theme (QIcon::themeName) they were taken under.
const char* BuiltIconStyleName();
const char* BuiltIconThemeName();

} // namespace tevra::app
