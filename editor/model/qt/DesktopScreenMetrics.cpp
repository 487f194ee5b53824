// Screen metrics from Qt.
#include "editor/model/qt/DesktopScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace tevra::model {

ScreenMetrics metricsOfScreen(const QScreen& screen)
{
    const QSize pixels = screen.size();
    // Qt reports the physical size in millimetres as a floating-point size; a platform that cannot
    // tell may report zero.
    const QSizeF millimetres = screen.physicalSize();
    return {pixels.width(), pixels.height(), millimetres.width(), millimetres.height()};
}

ScreenMetrics DesktopScreenMetrics::screenMetrics() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, Qt returns null, so the default-constructed metrics are returned
    // instead of dereferencing it.
    return screen ? metricsOfScreen(*screen) : ScreenMetrics{};
}

} // namespace tevra::model
