// Whether the program runs on an X server without a window manager (a bare
// Xvfb, a kiosk server). Qt programs there show the content of every window
// opened after the first one only while the root window is wholly covered:
// with any part of the root uncovered, later top-level windows (menus, boxes)
// stay black on the screen although the X server holds their images. A
// main window that takes the whole available area avoids that, and without
// a window manager nobody could move or resize it anyway.
#pragma once

namespace tevra::gui {

// True on the X11 platform when no window manager announces itself on the
// root window (_NET_SUPPORTING_WM_CHECK); false elsewhere.
bool RunsWithoutWindowManager();

} // namespace tevra::gui
