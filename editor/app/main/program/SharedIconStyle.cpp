// The application's style with the tool bar arrows and title bar buttons made once, and Fusion's
// slider grooves drawn without rasterising their whole length.
#include "editor/app/main/program/SharedIconStyle.h"

#include "editor/app/main/menus/ActionBadges.h"
#include "editor/app/main/program/FusionSliderGroove.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionSlider>

#include <algorithm>

namespace tevra::app {

// Whether the base is Fusion is settled once, ignoring case, and never rechecked;
// drawComplexControl uses it to decide whether to draw the groove itself.
SharedIconStyle::SharedIconStyle(QStyle* base, std::span<const StandardIconPixels> built)
    : QProxyStyle(base),
      built_(built),
      baseIsFusion_(baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0)
{}

bool SharedIconStyle::IsShared(StandardPixmap standardIcon)
{
    // A linear search of the shared list, run on every standardIcon call.
    const std::span<const StandardPixmap> shared = SharedStandardPixmaps();
    return std::find(shared.begin(), shared.end(), standardIcon) != shared.end();
}

QIcon SharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (!IsShared(standardIcon)) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // The widget is not part of the key, so the icon cached for the first widget is returned for
    // every later one with the same pixmap and direction.
    const Qt::LayoutDirection direction = option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    const std::pair<int, int> key(static_cast<int>(standardIcon), static_cast<int>(direction));
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        // Built pixmaps come first. When they hold none of this icon, the base style makes it.
        // Either way the result is cached, so the base is asked at most once per key.
        QIcon icon = builtIcon(standardIcon, direction);
        if (icon.isNull()) {
            icon = QProxyStyle::standardIcon(standardIcon, option, widget);
        }
        found = icons_.emplace(key, icon).first;
    }
    return found->second;
}

void SharedIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const auto* slider = control == CC_Slider ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    // Falls back to the base style unless the base is Fusion, the control is a slider, a painter
    // is given and the groove can be drawn here (no tick marks, device pixel ratio 1).
    if (!baseIsFusion_ || slider == nullptr || painter == nullptr || !CanDrawFusionSliderGroove(*slider)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    DrawFusionSliderGroove(*this, *slider, *painter, widget);
    // The groove is painted first. The base then draws the rest with SC_SliderGroove cleared, so
    // it paints over the groove but not a second groove.
    QStyleOptionSlider rest(*slider);
    rest.subControls &= ~SC_SliderGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

QIcon SharedIconStyle::builtIcon(StandardPixmap standardIcon, Qt::LayoutDirection direction) const
{
    QIcon icon;
    for (const StandardIconPixels& each : built_) {
        if (each.pixmap != static_cast<int>(standardIcon) || each.direction != static_cast<int>(direction)) {
            continue;
        }
        // The QImage only wraps the built pixels; QPixmap::fromImage gives the icon its own copy.
        // Every entry matching both pixmap and direction is added under its own mode and state.
        const QImage image(reinterpret_cast<const uchar*>(each.pixels), each.width, each.height,
                           static_cast<QImage::Format>(each.format));
        icon.addPixmap(QPixmap::fromImage(image), static_cast<QIcon::Mode>(each.mode),
                       static_cast<QIcon::State>(each.state));
    }
    return icon;
}

std::span<const StandardIconPixels> BuiltIconsFor(const QStyle& base)
{
    const QString theme = QIcon::themeName();
    const bool sameTheme = theme == QString::fromUtf8(BuiltIconThemeName()) || theme == QStringLiteral("hicolor");
    if (base.name() != QString::fromUtf8(BuiltIconStyleName()) || !sameTheme) {
        return {};
    }
    return BuiltStandardIcons();
}

void InstallSharedIconStyle()
{
    // A fresh instance of the current style, made by name, since the proxy takes ownership of its
    // base.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base == nullptr) {
        return; // a style the factory does not know: the application keeps its own
    }
    // QApplication takes ownership of the proxy style.
    QApplication::setStyle(new SharedIconStyle(base, BuiltIconsFor(*base)));
}

} // namespace tevra::app
