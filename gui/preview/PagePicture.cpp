// The printer page's metrics for a recorded page.
#include "PagePicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tevra::gui {

// Sizes below 1 pixel are raised to 1 and non-positive resolutions fall back to 96, so the
// millimetre metrics below never divide by zero.
PagePicture::PagePicture(QSize pageSize, int dpiX, int dpiY)
    : pageSize_(std::max(1, pageSize.width()), std::max(1, pageSize.height())),
      dpiX_(dpiX > 0 ? dpiX : 96),
      dpiY_(dpiY > 0 ? dpiY : 96)
{}

// Qt asks the painter's device for these metrics, so a painter on this picture lays out fonts and
// sizes as the printer would; other metrics fall through to QPicture.
int PagePicture::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return pageSize_.width();
    case PdmHeight:
        return pageSize_.height();
    case PdmWidthMM:
        // Pixels to millimetres, rounded: 2480 pixels at 300 dpi give 2480 × 25.4 / 300 ≈ 209.97,
        // so 210.
        return static_cast<int>(std::lround(pageSize_.width() * 25.4 / dpiX_));
    case PdmHeightMM:
        return static_cast<int>(std::lround(pageSize_.height() * 25.4 / dpiY_));
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpiY_;
    default:
        return QPicture::metric(metric);
    }
}

void PlayPage(QPainter& painter, const PagePicture& page)
{
    QPaintDevice* target = painter.device();
    // A plain picture reports Qt's default resolution.
    const QPicture reference;
    painter.save();
    // Without a device, or one that reports no resolution, no correction is applied and QPicture's
    // own scaling stands.
    if (target && target->logicalDpiX() > 0 && target->logicalDpiY() > 0)
        painter.scale(double(reference.logicalDpiX()) / target->logicalDpiX(),
                      double(reference.logicalDpiY()) / target->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

} // namespace tevra::gui
