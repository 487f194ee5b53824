// The viewer's emblem: the picture of the about box and the icon of every window of the program
// (title bars, the task bar, the graph and report windows).
#pragma once

#include <QPixmap>

namespace viewer {

// 64 x 64 pixels: a pressure graph along a way (the supply and return heads over the ground and
// the consumers on the way), drawn in place of a picture file as the editor's emblem is.
QPixmap ProgramEmblem();

} // namespace viewer
