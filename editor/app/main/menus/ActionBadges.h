// The badges of the main window's actions that have no standard icon: a rounded square in the
// colour of the action's tool bar with a short white mark. They are drawn when the program is
// built (ActionBadgeWriter.cpp writes their pixels into a source file, ActionBadgePixels.h), so
// that the editor's start-up does not spend its time on fonts and anti-aliasing for them.
#pragma once

#include <QColor>
#include <QImage>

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

// The badge drawn as the tool bar shows it: kActionBadgeSize pixels square,
// QImage::Format_ARGB32_Premultiplied. Needs a QGuiApplication (the application font).
QImage DrawActionBadge(const ActionBadge& badge);

} // namespace tevra::app
