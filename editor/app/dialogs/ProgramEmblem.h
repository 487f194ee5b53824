// The editor's emblem: the picture of the about box and the icon of every window of the program
// (title bars, the task bar, the scheme windows' corners).
#pragma once

#include <QPixmap>

namespace tevra::app {

// 64 x 64 pixels: a heat-network sign (a source square, a line and a consumer's house), drawn in
// place of a picture file.
QPixmap ProgramEmblem();

} // namespace tevra::app
