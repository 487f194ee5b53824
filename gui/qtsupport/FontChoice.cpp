// Qt's font dialog started on the font's own style (see FontChoice.h).
#include "FontChoice.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

#include <cstdlib>

namespace tevra::gui {

// A font that already has a style name is found by the dialog under that name, so it needs no
// lookup.
QFont WithFamilyStyleName(QFont font)
{
    if (!font.styleName().isEmpty())
        return font;
    // The family the font actually matches on this system, so the database is asked about a family
    // it lists.
    const QString family = QFontInfo(font).family();
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != font.italic())
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight());
        // The nearest weight wins, and a tie keeps the style listed first: weight 400 against
        // styles of 400 and 700 gives distances 0 and 300, so the 400 style is taken.
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty()) {
        font.setFamily(family);
        font.setStyleName(best);
    }
    return font;
}

std::optional<QFont> ChooseFontInDialog(QWidget* owner, const QFont& initial)
{
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, WithFamilyStyleName(initial), owner);
    if (!ok)
        return std::nullopt;
    font.setStyleName(QString());
    return font;
}

} // namespace tevra::gui
