// Windows that open maximised. A window manager maximises a window on
// request; a bare X server has none and leaves the window at whatever size
// its layout suggests, often a strip too small to use. So the window first
// takes the available area of its screen and then asks to be maximised:
// maximised where a window manager honours it, as large all the same where
// none does.
#pragma once

class QWidget;

namespace tevra::gui {

// Gives a top-level `window` its screen's available area and the maximised
// state, without showing it (for windows a caller shows later, or a dialog
// about to run its modal loop).
void MakeMaximised(QWidget& window);

// MakeMaximised, then shows the window.
void ShowMaximised(QWidget& window);

} // namespace tevra::gui
