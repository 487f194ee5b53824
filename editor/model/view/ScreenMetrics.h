// The one source of screen metrics the model uses: screen size in pixels and millimetres.
#pragma once

#include <cstdint>

namespace tevra::model {

// What the desktop reports about the screen the editor runs on. A headless screen may report
// a physical size of 0.
struct ScreenMetrics {
    int32_t widthPixels = 1920;
    int32_t heightPixels = 1080;
    double widthMillimetres = 508.0;
    double heightMillimetres = 285.75;
};

// Supplies the metrics; the editor reads the real screen, tests give fixed values.
class ScreenMetricsSource {
public:
    virtual ~ScreenMetricsSource() = default;
    virtual ScreenMetrics screenMetrics() const = 0;
};

// Pixels per millimetre on one axis: the pixels divided by the millimetres, rounded to an
// integer. A physical size that is 0 or not a number (headless screens) counts as 96 pixels per
// inch; the result is never below 1.
double pixelsPerMillimetre(int32_t pixels, double millimetres);

} // namespace tevra::model
