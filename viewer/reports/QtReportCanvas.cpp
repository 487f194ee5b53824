// The QPainter report canvas (see QtReportCanvas.h).
#include "QtReportCanvas.h"

#include "PaperPixels.h"
#include "VisibleText.h"

#include "platform/codepage/CodePage.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace viewer {

namespace {

// Report texts arrive as code page 1251 bytes. They go to UTF-8 first, because
// QString::fromStdString reads UTF-8.
QString FromAnsi(std::string_view text)
{
    return QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, text));
}

} // namespace

QtReportCanvas::QtReportCanvas(QPainter& painter, QColor highlight) : painter_(painter), highlight_(highlight) {}

int QtReportCanvas::TextWidth(std::string_view text)
{
    // Metrics are taken against the painter's device, so on a printer the widths are printer
    // pixels.
    return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(FromAnsi(text));
}

int QtReportCanvas::TextHeight(std::string_view)
{
    // The text is ignored: every string gets the current font's line height.
    return QFontMetrics(painter_.font(), painter_.device()).height();
}

void QtReportCanvas::TextOut(int x, int y, std::string_view text, const ReportRect& clip)
{
    // save() and restore() keep this clip and pen from reaching later drawing.
    painter_.save();
    // right and bottom bound the rectangle, so width = right - left.
    painter_.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    painter_.setPen(Qt::black);
    const QFontMetrics metrics(painter_.font(), painter_.device());
    // (x, y) is the text's top-left; what the clip hides is not written at all (VisibleText.h).
    DrawVisibleText(painter_, x, y + metrics.ascent(), FromAnsi(text), clip.left, clip.right);
    painter_.restore();
}

void QtReportCanvas::Line(int x1, int y1, int x2, int y2, LineColour colour)
{
    painter_.save();
    QPen pen = painter_.pen();
    pen.setColor(colour == LineColour::Black ? QColor(Qt::black) : highlight_);
    // Before SetScreenTextHeight the pen keeps its width. After it, one screen pixel grows with
    // the text: for a text 150 high against 12 on the screen, 1 x 150 / 12 = 12 pixels.
    if (screenTextHeight_ > 0)
        pen.setWidth(Pixels(1));
    painter_.setPen(pen);
    painter_.drawLine(x1, y1, x2, y2);
    painter_.restore();
}

void QtReportCanvas::SetBold(bool bold)
{
    QFont font = painter_.font();
    // An unchanged weight returns early, so the font is not set again.
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    painter_.setFont(font);
}

int QtReportCanvas::Pixels(int screenPixels)
{
    return PaperPixels(screenPixels, textHeight_, screenTextHeight_);
}

void QtReportCanvas::SetScreenTextHeight(int screenTextHeight)
{
    // The height is sampled from the font current at this call, and a later SetBold or font change
    // does not refresh it. The text "W" does not matter, since TextHeight ignores its argument.
    textHeight_ = TextHeight("W");
    screenTextHeight_ = screenTextHeight;
}

QtMetricsCanvas::QtMetricsCanvas(const QFont& font, QPaintDevice* device) : font_(font), device_(device) {}

int QtMetricsCanvas::TextWidth(std::string_view text)
{
    return QFontMetrics(font_, device_).horizontalAdvance(FromAnsi(text));
}

int QtMetricsCanvas::TextHeight(std::string_view)
{
    return QFontMetrics(font_, device_).height();
}

int QtMetricsCanvas::Pixels(int screenPixels)
{
    return PaperPixels(screenPixels, textHeight_, screenTextHeight_);
}

void QtMetricsCanvas::SetScreenTextHeight(int screenTextHeight)
{
    // This is measured on the canvas's own copy of the font, so it follows SetBold calls made
    // before this one.
    textHeight_ = TextHeight("W");
    screenTextHeight_ = screenTextHeight;
}

} // namespace viewer
