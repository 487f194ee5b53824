// The pictures of the main window's actions: the style's standard icons where one fits, and for
// the others a badge, a rounded square in the colour of the action's tool bar with a short white
// mark. Both are made when the program is built (ActionBadgeWriter.cpp writes their pixels into a
// source file, ActionBadgePixels.h), so that the editor's start-up spends no time on fonts,
// anti-aliasing, image readers and icon files for them.
#pragma once

#include <QColor>
#include <QImage>
#include <QStyle>

#include <span>

namespace tevra::app {

inline constexpr int kActionBadgeSize = 22;

struct ActionBadge {
    const char* action; // the action's name (`acZoomIn`...)
    const char* mark;   // one to three characters, UTF-8
    QColor colour;
};

// Every badge, in a fixed order.
std::span<const ActionBadge> ActionBadges();

struct StandardActionIcon {
    const char* action;
    QStyle::StandardPixmap pixmap;
};

// The actions shown with the style's standard icons.
std::span<const StandardActionIcon> StandardActionIcons();

// The sizes a standard icon is shown at: in the menus and on the tool bars.
inline constexpr int kStandardIconSizes[] = {16, kActionBadgeSize};

// The style's icons that every tool bar and window asks for again and again: the tool bar
// extension arrows and the title bar buttons. They too are taken when the program is built, in
// both layout directions and with every pixmap each icon holds.
std::span<const QStyle::StandardPixmap> SharedStandardPixmaps();

// The badge drawn as the tool bar shows it: kActionBadgeSize pixels square,
// QImage::Format_ARGB32_Premultiplied. Needs a QGuiApplication (the application font).
QImage DrawActionBadge(const ActionBadge& badge);

} // namespace tevra::app
