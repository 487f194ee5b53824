// A scheme window whose close box the controller has taken away: the close commands of the
// window (the title bar's close button, the close button at the menu bar's end while it is
// maximised, the system menu's "Close" and its shortcut) are greyed and refused. Only the
// program's own end closes it.
#pragma once

class QMdiSubWindow;
class QWidget;

namespace tevra::app {

// Greys and refuses the close box of the window; `owner` keeps the style that draws it greyed.
void LockCloseBox(QMdiSubWindow& window, QWidget& owner);
// The window's close box has been locked.
bool IsCloseBoxLocked(const QWidget* window);

} // namespace tevra::app
