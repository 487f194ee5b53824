// The style the editor runs with: the application's own style, with the icons Qt asks for again
// and again made once and shared. Every tool bar asks for its extension button's arrow and every
// MDI child and the menu bar for the title bar's buttons, and the style builds each such icon anew
// from its image files; eight tool bars and the demo's windows made that a few per cent of the
// start-up. These icons depend only on the layout direction (the option's, or the application's
// without one), which is part of the key; any other icon goes to the style every time.
// The program's style takes them from the pixmaps the build made of them (ActionBadgePixels.h), so
// that it reads no image file, nor loads the image reader plug-ins, to show its first window.
// On the Fusion style it also draws the sliders' grooves, pixel for pixel as Fusion does, without
// rasterising their whole length (FusionSliderGroove.h): the paint frame's track bars span the
// window, and their grooves were most of what its first paint cost beside the scheme.
#pragma once

#include "editor/app/main/menus/ActionBadgePixels.h"

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <span>
#include <utility>

namespace tevra::app {

class SharedIconStyle : public QProxyStyle {
public:
    // Shares the icons of `base` (owned by the new style). A shared icon that `built` holds
    // pixmaps of is made from them, not by `base`.
    explicit SharedIconStyle(QStyle* base, std::span<const StandardIconPixels> built = {});

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // Whether `standardIcon` is one this style shares.
    static bool IsShared(StandardPixmap standardIcon);

private:
    // The icon made from the built pixmaps; a null icon when they hold none of it.
    QIcon builtIcon(StandardPixmap standardIcon, Qt::LayoutDirection direction) const;

    std::span<const StandardIconPixels> built_;
    bool baseIsFusion_ = false;
    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

// The pixmaps the build made of the shared icons when they are the base style's own: the build
// took them under the same style, and under the same icon theme or none but the freedesktop
// fallback theme "hicolor" (which holds no such icons); none otherwise.
std::span<const StandardIconPixels> BuiltIconsFor(const QStyle& base);

// Puts the application's own style behind a SharedIconStyle; call before any widget exists.
void InstallSharedIconStyle();

} // namespace tevra::app
