// A small window's width made to hold its whole title. The window manager writes the title in its
// own bar beside the window's icon and its buttons, and cuts a title longer than the bar leaves
// room for ("Сохра… e EMF"); a box laid out for a short prompt and one edit field is narrower
// than its title.
#pragma once

class QWidget;

namespace tevra::gui {

// The width a title bar needs for `window`'s title: the title in the bold application font (the
// title bars' usual font) and room for the icon and three buttons beside it.
int TitleBarWidth(const QWidget& window);

// Sizes `window`, not yet shown, as its layout asks but at least TitleBarWidth wide. A size given
// before the first show is kept then; a minimum width would not be, since a layout that sets the
// window's minimum and maximum (as a QInputDialog's does) replaces it.
void WidenToTitle(QWidget& window);

} // namespace tevra::gui
