// The screen metrics of the desktop the editor runs on, read from Qt's primary screen.
#pragma once

#include "editor/model/view/ScreenMetrics.h"

class QScreen;

namespace tevra::model {

// The metrics of a screen: its size in pixels and its physical size in millimetres (0 when
// the platform does not know it, as on a headless screen).
ScreenMetrics metricsOfScreen(const QScreen& screen);

class DesktopScreenMetrics : public ScreenMetricsSource {
public:
    // The primary screen's metrics; the defaults of ScreenMetrics when there is no screen.
    ScreenMetrics screenMetrics() const override;
};

} // namespace tevra::model
