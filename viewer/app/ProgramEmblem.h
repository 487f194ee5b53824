// The viewer's emblem: the picture of the about box and the icon of every window of the program
// (title bars, the task bar, the graph and report windows).
#pragma once

#include <QPixmap>

namespace viewer {

// 64 x 64 pixels: the style's computer picture.
QPixmap ProgramEmblem();

} // namespace viewer
