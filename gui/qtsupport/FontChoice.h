// The user's choice of a font in Qt's font dialog, as both programs ask it.
// Qt's dialog looks the starting font up among its family's styles by the
// font's style name; a font without one is looked for under a translated
// name ("Обычный") that no family lists once Qt's Russian catalogue is
// loaded, and the dialog then starts on the family's first style (Bold
// Italic for Liberation Sans): OK without a change would make the text bold
// italic. So the dialog is given the family's own name of the font's weight
// and slant, and the chosen font comes back with its style in weight and
// slant only.
#pragma once

#include <QFont>

#include <optional>

class QWidget;

namespace tevra::gui {

// `font` with the style name its family gives its weight and slant (the
// nearest weight of the same slant); a font that has a style name, or whose
// family lists none of that slant, is returned as it is.
QFont WithFamilyStyleName(QFont font);

// Runs Qt's font dialog over `owner`, starting on `initial`. The chosen font
// carries no style name (a style name would outweigh a later bold or italic
// set on it), or nothing when the user cancels.
std::optional<QFont> ChooseFontInDialog(QWidget* owner, const QFont& initial);

} // namespace tevra::gui
