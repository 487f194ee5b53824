// The style the editor runs with: the application's own style, with the icons Qt asks for again
// and again made once and shared. Every tool bar asks for its extension button's arrow and every
// MDI child and the menu bar for the title bar's buttons, and the style builds each such icon anew
// from its image files; eight tool bars and the demo's windows made that a few per cent of the
// start-up. These icons depend only on the layout direction (the option's, or the application's
// without one), which is part of the key; any other icon goes to the style every time.
#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <utility>

namespace tevra::app {

class SharedIconStyle : public QProxyStyle {
public:
    // Shares the icons of `base` (owned by the new style).
    explicit SharedIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Whether `standardIcon` is one this style shares.
    static bool IsShared(StandardPixmap standardIcon);

private:
    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

// Puts the application's own style behind a SharedIconStyle; call before any widget exists.
void InstallSharedIconStyle();

} // namespace tevra::app
