// A program's emblem, drawn in code in place of a picture file. Both programs draw theirs this way
// and show it as the picture of "О программе" and as the icon of every window. A picture taken
// from the style instead (its computer, say) is looked up in the installed icon themes, which
// under X11 cost a noticeable share of the start.
#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

namespace tevra::gui {

// The emblems' side in pixels.
inline constexpr int kEmblemSize = 64;

// A kEmblemSize x kEmblemSize picture on the emblems' light ground, with `draw`'s figure painted
// over it antialiased.
QPixmap DrawEmblem(const std::function<void(QPainter&)>& draw);

} // namespace tevra::gui
