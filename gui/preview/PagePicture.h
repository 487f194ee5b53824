// A recorded page: a QPicture that reports the printer page's size and resolution, so what is
// drawn on it is laid out (fonts, sizes) exactly as on the printer, and can be played back onto
// the screen, the printer or a metafile file.
#pragma once

#include <QPicture>
#include <QSize>

namespace tevra::gui {

class PagePicture : public QPicture {
public:
    // A page of `pageSize` device pixels at dpiX x dpiY.
    PagePicture(QSize pageSize, int dpiX, int dpiY);

    QSize pageSize() const { return pageSize_; }
    int dpiX() const { return dpiX_; }
    int dpiY() const { return dpiY_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize pageSize_;
    int dpiX_;
    int dpiY_;
};

} // namespace tevra::gui
