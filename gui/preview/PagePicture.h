// A recorded page: a QPicture that reports the printer page's size and resolution, so what is
// drawn on it is laid out (fonts, sizes) exactly as on the printer, and can be played back onto
// the screen, the printer or a metafile file.
#pragma once

#include <QPicture>
#include <QSize>

class QPainter;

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

// Plays the page onto the painter in the page's own pixels. QPicture's playback scales by the
// target's resolution over Qt's default one, which would grow the page on a printer-resolution
// target (a metafile file); that scale is taken back out here.
void PlayPage(QPainter& painter, const PagePicture& page);

} // namespace tevra::gui
