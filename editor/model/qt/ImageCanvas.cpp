// The back-buffer canvas: pixel-exact thin lines, rectangles and fills, with Qt painting the
// wide lines, polygons, ellipses and texts through one painter kept open between calls, and
// small figures copied from the figure cache.
#include "editor/model/qt/ImageCanvas.h"

#include "platform/codepage/CodePage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace tevra::model {

namespace {

QColor qColour(Colour colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colourToRgb(colour) | 0xFF000000u));
}

QPolygon qtPolygon(const std::vector<PixelPoint>& points)
{
    QPolygon polygon;
    for (const PixelPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

void drawQtPolyline(QPainter& qt, const std::vector<PixelPoint>& points)
{
    qt.drawPolyline(qtPolygon(points));
}

void drawQtPolygon(QPainter& qt, const std::vector<PixelPoint>& points)
{
    qt.drawPolygon(qtPolygon(points));
}

// Text widths by font and text. Laying a text out is the dearest part of measuring and painting
// the captions, and the same captions are measured again at every layout and paint; a font and a
// text measure the same for the whole run. Emptied when it grows large (every zoom step brings
// new font heights); a canvas holding the widths of one font takes them again then.
struct TextWidths {
    std::unordered_map<std::string, std::unordered_map<std::string, int32_t>> byFont; // by measure key
    size_t count = 0;
    uint64_t generation = 0; // counts the times it was emptied
};

TextWidths& textWidths()
{
    thread_local TextWidths widths;
    return widths;
}

} // namespace

ImageCanvas::ImageCanvas(int32_t width, int32_t height)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32),
      fontKey_(font_.key().toStdString()),
      clip_{0, 0, image_.width(), image_.height()}
{
    image_.fill(Qt::white);
}

ImageCanvas::ImageCanvas(ImageCanvas&& other) noexcept
    : Canvas(other),
      font_(other.font_),
      fontKey_(other.fontKey_),
      textFonts_(std::move(other.textFonts_)),
      current_(other.current_),
      clip_(other.clip_),
      clipped_(other.clipped_),
      figures_(std::move(other.figures_))
{
    // The painter belongs to the image object it was begun on, so it ends before the image moves.
    other.endPainting();
    image_ = std::move(other.image_);
}

ImageCanvas& ImageCanvas::operator=(ImageCanvas&& other) noexcept
{
    if (this != &other) {
        endPainting();
        other.endPainting();
        Canvas::operator=(other);
        image_ = std::move(other.image_);
        font_ = other.font_;
        fontKey_ = other.fontKey_;
        textFonts_ = std::move(other.textFonts_);
        measuredWith_.reset();
        current_ = other.current_;
        clip_ = other.clip_;
        clipped_ = other.clipped_;
        figures_ = std::move(other.figures_);
    }
    return *this;
}

ImageCanvas::~ImageCanvas()
{
    endPainting();
}

void ImageCanvas::setFont(const QFont& font)
{
    font_ = font;
    fontKey_ = font_.key().toStdString();
    measuredWith_.reset();
}

QImage& ImageCanvas::image()
{
    endPainting();
    return image_;
}

const QImage& ImageCanvas::image() const
{
    endPainting();
    return image_;
}

QPainter& ImageCanvas::painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        applyClip(*painter_);
    }
    return *painter_;
}

void ImageCanvas::applyClip(QPainter& painter) const
{
    if (clipped_)
        painter.setClipRect(QRect(clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top));
}

void ImageCanvas::endPainting() const
{
    painter_.reset();
    painterFontKey_.clear();
}

void ImageCanvas::clear(Colour colour)
{
    if (!clipped_) {
        image_.fill(qColour(colour));
        return;
    }
    const QRgb rgb = 0xFF000000u | colourToRgb(colour);
    takePixels();
    for (int32_t y = clip_.top; y < clip_.bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
        std::fill(line + clip_.left, line + clip_.right, rgb);
    }
}

void ImageCanvas::scroll(int32_t dx, int32_t dy)
{
    const int32_t width = image_.width();
    const int32_t height = image_.height();
    if (std::abs(int64_t{dx}) >= width || std::abs(int64_t{dy}) >= height || (dx == 0 && dy == 0))
        return;
    takePixels();
    // The columns that stay on the image, before and after the move.
    const int32_t fromColumn = std::max(0, -dx);
    const int32_t toColumn = std::max(0, dx);
    const size_t rowBytes = static_cast<size_t>(width - std::abs(dx)) * sizeof(QRgb);
    // Rows are taken in the order that never overwrites a row still to be moved.
    const auto moveRow = [&](int32_t y) {
        const auto* from = reinterpret_cast<const QRgb*>(bits_ + y * stride_) + fromColumn;
        auto* to = reinterpret_cast<QRgb*>(bits_ + (y + dy) * stride_) + toColumn;
        std::memmove(to, from, rowBytes);
    };
    if (dy > 0) {
        for (int32_t y = height - 1 - dy; y >= 0; --y)
            moveRow(y);
    } else {
        for (int32_t y = -dy; y < height; ++y)
            moveRow(y);
    }
}

void ImageCanvas::setClip(const PixelRect& area)
{
    clip_ = {std::clamp(area.left, 0, image_.width()), std::clamp(area.top, 0, image_.height()),
             std::clamp(area.right, 0, image_.width()), std::clamp(area.bottom, 0, image_.height())};
    clip_.right = std::max(clip_.right, clip_.left);
    clip_.bottom = std::max(clip_.bottom, clip_.top);
    clipped_ = true;
    // The next drawing begins its painter with the clip as it stands.
    endPainting();
}

void ImageCanvas::clearClip()
{
    clip_ = {0, 0, image_.width(), image_.height()};
    clipped_ = false;
    endPainting();
}

void ImageCanvas::takePixels()
{
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
}

inline void ImageCanvas::plot(int32_t x, int32_t y, uint32_t rgb, PenMode mode)
{
    if (x < clip_.left || y < clip_.top || x >= clip_.right || y >= clip_.bottom)
        return;
    auto* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    if (mode == PenMode::Copy)
        line[x] = 0xFF000000u | rgb;
    else
        line[x] = 0xFF000000u | (~(rgb ^ line[x]) & 0x00FFFFFFu);
}

void ImageCanvas::span(int32_t left, int32_t right, int32_t y, uint32_t rgb, PenMode mode)
{
    if (y < clip_.top || y >= clip_.bottom)
        return;
    for (int32_t x = std::max(left, clip_.left); x < std::min(right, clip_.right); ++x)
        plot(x, y, rgb, mode);
}

ImageCanvas::ThinPattern ImageCanvas::thinPattern() const
{
    switch (pen.style) {
    case PenStyle::Solid:
        return {1, 1};
    case PenStyle::Dash:
        return {6, 9};
    case PenStyle::Dot:
        return {1, 2};
    case PenStyle::Clear:
        return {0, 1};
    }
    return {1, 1};
}

void ImageCanvas::thinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Bresenham's line without its end pixel, as the desktop draws a line to a point. A line
    // wholly outside the clip sets no pixel: it is not walked.
    if (std::max(x0, x1) < clip_.left || std::min(x0, x1) >= clip_.right || std::max(y0, y1) < clip_.top ||
        std::min(y0, y1) >= clip_.bottom)
        return;
    const ThinPattern pattern = thinPattern();
    if (pattern.on == 0)
        return;
    const uint32_t rgb = colourToRgb(pen.colour);
    takePixels();
    int64_t dx = std::llabs(int64_t{x1} - x0);
    int64_t dy = -std::llabs(int64_t{y1} - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    int64_t x = x0;
    int64_t y = y0;
    // The place in the pen's pattern, counted from the line's first pixel.
    int32_t phase = 0;
    while (!(x == x1 && y == y1)) {
        if (phase < pattern.on)
            plot(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb, pen.mode);
        if (++phase == pattern.period)
            phase = 0;
        const int64_t doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void ImageCanvas::setUpPainter(QPainter& painter, bool withPen, bool withBrush) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(pen.mode == PenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                           : QPainter::CompositionMode_SourceOver);
    if (withPen && pen.style != PenStyle::Clear) {
        QPen qpen(qColour(pen.colour));
        qpen.setWidth(std::max(1, pen.width));
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
        if (pen.style == PenStyle::Dash)
            qpen.setStyle(Qt::DashLine);
        else if (pen.style == PenStyle::Dot)
            qpen.setStyle(Qt::DotLine);
        painter.setPen(qpen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    if (withBrush && brush.style == BrushStyle::Solid)
        painter.setBrush(qColour(brush.colour));
    else
        painter.setBrush(Qt::NoBrush);
}

void ImageCanvas::drawFigure(FigureKind kind, const std::vector<PixelPoint>& points, bool withPen, bool withBrush,
                             const std::function<void(QPainter&, const std::vector<PixelPoint>&)>& draw)
{
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const PixelPoint& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    // A figure wholly outside the clip sets no pixel (the pen reaches at most its width and
    // the round caps beyond the points).
    const int32_t reach = std::max(1, pen.width) + 2;
    if (points.empty() || int64_t{right} + reach < clip_.left || int64_t{left} - reach >= clip_.right ||
        int64_t{bottom} + reach < clip_.top || int64_t{top} - reach >= clip_.bottom)
        return;
    const bool small = !points.empty() && int64_t{right} - left <= FigureCache::kLargestSide &&
                       int64_t{bottom} - top <= FigureCache::kLargestSide;
    if (pen.mode != PenMode::Copy || !small) {
        const int64_t boxLeft = int64_t{left} - reach;
        const int64_t boxTop = int64_t{top} - reach;
        const int64_t boxRight = int64_t{right} + reach + 1;
        const int64_t boxBottom = int64_t{bottom} + reach + 1;
        const bool cut =
            boxLeft < clip_.left || boxTop < clip_.top || boxRight > clip_.right || boxBottom > clip_.bottom;
        // Only dashes and dots start elsewhere where the image's edge alone cuts the figure: Qt
        // draws a solid stroke or a fill cut there with the pixels it has whole, so those are
        // drawn straight on the image, which spares copying the box twice.
        const bool dashed = withPen && (pen.style == PenStyle::Dash || pen.style == PenStyle::Dot);
        // A box this small that meets the clip lies near the image, so its sides fit in int32.
        if (cut && (clipped_ || dashed) && (boxRight - boxLeft) * (boxBottom - boxTop) <= kLargestWholeArea) {
            drawWhole({static_cast<int32_t>(boxLeft), static_cast<int32_t>(boxTop), static_cast<int32_t>(boxRight),
                       static_cast<int32_t>(boxBottom)},
                      points, withPen, withBrush, draw);
            return;
        }
        QPainter& qt = painter();
        setUpPainter(qt, withPen, withBrush);
        draw(qt, points);
        return;
    }
    const bool penDraws = withPen && pen.style != PenStyle::Clear;
    const bool brushDraws = withBrush && brush.style == BrushStyle::Solid;
    FigureKey key;
    key.kind = kind;
    for (const PixelPoint& p : points)
        key.points.push_back({p.x - left, p.y - top});
    key.penRgb = penDraws ? colourToRgb(pen.colour) : 0;
    key.penWidth = penDraws ? std::max(1, pen.width) : 0;
    key.penStyle = penDraws ? pen.style : PenStyle::Clear;
    key.brushRgb = brushDraws ? colourToRgb(brush.colour) : 0;
    key.brushStyle = brushDraws ? BrushStyle::Solid : BrushStyle::Clear;
    // A wide pen and its round caps reach past the points; the margin holds them.
    const int32_t margin = key.penWidth + 2;
    const FigureSprite* sprite = figures_.find(key);
    if (!sprite) {
        FigureSprite drawn;
        drawn.offset = {-margin, -margin};
        drawn.image =
            QImage(right - left + 2 * margin + 1, bottom - top + 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
        drawn.image.fill(Qt::transparent);
        std::vector<PixelPoint> shifted;
        for (const PixelPoint& p : key.points)
            shifted.push_back({p.x + margin, p.y + margin});
        {
            QPainter qt(&drawn.image);
            setUpPainter(qt, withPen, withBrush);
            draw(qt, shifted);
        }
        sprite = &figures_.keep(std::move(key), std::move(drawn));
    }
    CopySprite(sprite->image, left + sprite->offset.x, top + sprite->offset.y, image_, clip_);
}

void ImageCanvas::drawWhole(const PixelRect& box, const std::vector<PixelPoint>& points, bool withPen, bool withBrush,
                            const std::function<void(QPainter&, const std::vector<PixelPoint>&)>& draw)
{
    // The figure is drawn whole on an image of its own holding the pixels under it (a not-XOR
    // pen needs them), then only what lies in the clip is copied back. The part of the box off
    // the image is white.
    QImage whole(box.right - box.left, box.bottom - box.top, QImage::Format_RGB32);
    const int32_t fromLeft = std::max(box.left, 0);
    const int32_t fromTop = std::max(box.top, 0);
    const int32_t toRight = std::min(box.right, image_.width());
    const int32_t toBottom = std::min(box.bottom, image_.height());
    takePixels();
    uchar* wholeBits = whole.bits();
    const qsizetype wholeStride = whole.bytesPerLine();
    const auto wholeRow = [&](int32_t y) { return reinterpret_cast<QRgb*>(wholeBits + (y - box.top) * wholeStride); };
    const auto imageRow = [&](int32_t y) { return reinterpret_cast<QRgb*>(bits_ + y * stride_); };
    constexpr QRgb kWhite = 0xFFFFFFFFu;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        QRgb* to = wholeRow(y);
        if (y < fromTop || y >= toBottom || fromLeft >= toRight) {
            std::fill(to, to + (box.right - box.left), kWhite);
            continue;
        }
        std::fill(to, to + (fromLeft - box.left), kWhite);
        const QRgb* from = imageRow(y);
        std::copy(from + fromLeft, from + toRight, to + (fromLeft - box.left));
        std::fill(to + (toRight - box.left), to + (box.right - box.left), kWhite);
    }
    std::vector<PixelPoint> shifted;
    shifted.reserve(points.size());
    for (const PixelPoint& p : points)
        shifted.push_back({p.x - box.left, p.y - box.top});
    {
        QPainter qt(&whole);
        setUpPainter(qt, withPen, withBrush);
        draw(qt, shifted);
    }
    wholeBits = whole.bits();
    const int32_t first = std::max(fromLeft, clip_.left);
    const int32_t last = std::min(toRight, clip_.right);
    if (first >= last)
        return;
    for (int32_t y = std::max(fromTop, clip_.top); y < std::min(toBottom, clip_.bottom); ++y) {
        const QRgb* from = wholeRow(y);
        std::copy(from + (first - box.left), from + (last - box.left), imageRow(y) + first);
    }
}

void ImageCanvas::moveTo(int32_t x, int32_t y)
{
    current_ = {x, y};
}

void ImageCanvas::lineTo(int32_t x, int32_t y)
{
    if (pen.width <= 1) {
        thinLine(current_.x, current_.y, x, y);
    } else if (pen.style != PenStyle::Clear) {
        drawFigure(FigureKind::Line, {current_, {x, y}}, true, false,
                   [](QPainter& qt, const std::vector<PixelPoint>& ends) {
                       qt.drawLine(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
                   });
    }
    current_ = {x, y};
}

void ImageCanvas::polyline(const std::vector<PixelPoint>& points)
{
    if (points.empty())
        return;
    if (pen.width <= 1) {
        moveTo(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            lineTo(points[i].x, points[i].y);
        return;
    }
    if (pen.style != PenStyle::Clear)
        drawFigure(FigureKind::Polyline, points, true, false, drawQtPolyline);
    current_ = points.back();
}

void ImageCanvas::polygon(const std::vector<PixelPoint>& points)
{
    if (points.empty())
        return;
    if (brush.style == BrushStyle::Solid)
        drawFigure(FigureKind::PolygonFill, points, false, true, drawQtPolygon);
    if (pen.width <= 1) {
        moveTo(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            lineTo(points[i].x, points[i].y);
        lineTo(points.front().x, points.front().y);
    } else if (pen.style != PenStyle::Clear) {
        drawFigure(FigureKind::PolygonOutline, points, true, false, drawQtPolygon);
    }
}

void ImageCanvas::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    const bool outlined = pen.style != PenStyle::Clear;
    const int32_t inset = outlined ? 1 : 0;
    takePixels();
    if (brush.style == BrushStyle::Solid) {
        const uint32_t rgb = colourToRgb(brush.colour);
        for (int32_t y = top + inset; y < bottom - inset; ++y)
            span(left + inset, right - inset, y, rgb, pen.mode);
    }
    if (!outlined)
        return;
    // The outline pixels, each exactly once: top and bottom rows, then the side columns.
    const uint32_t rgb = colourToRgb(pen.colour);
    span(left, right, top, rgb, pen.mode);
    if (bottom - 1 > top)
        span(left, right, bottom - 1, rgb, pen.mode);
    for (int32_t y = top + 1; y < bottom - 1; ++y) {
        plot(left, y, rgb, pen.mode);
        if (right - 1 > left)
            plot(right - 1, y, rgb, pen.mode);
    }
}

void ImageCanvas::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    drawFigure(FigureKind::Ellipse, {{left, top}, {right, bottom}}, true, true,
               [](QPainter& qt, const std::vector<PixelPoint>& corners) {
                   qt.drawEllipse(
                       QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1)));
               });
}

void ImageCanvas::fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // A plain fill: the brush is copied whatever the pen mode.
    const uint32_t rgb = colourToRgb(brush.colour);
    takePixels();
    for (int32_t y = top; y < bottom; ++y)
        span(left, right, y, rgb, PenMode::Copy);
}

QFont ImageCanvas::currentFont() const
{
    if (font.height == 0)
        return font_;
    QFont chosen = font_;
    if (!font.face.empty())
        chosen.setFamily(QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, font.face)));
    chosen.setPixelSize(std::max(1, std::abs(font.height)));
    chosen.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    chosen.setItalic(font.italic);
    chosen.setUnderline(font.underline);
    chosen.setStrikeOut(font.strikeout);
    return chosen;
}

void ImageCanvas::textOut(int32_t x, int32_t y, const std::string& ansiText)
{
    const TextFont& chosen = textFont();
    QPainter& painter = this->painter();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The painter makes a font of its own from every font it is given, which finds its glyph
    // engine again; lines in one font one after another keep the one it has.
    if (painterFontKey_ != measureFontKey()) {
        painter.setFont(chosen.font);
        painterFontKey_ = measureFontKey();
    }
    painter.setPen(qColour(pen.colour));
    // The escapement turns the line counter-clockwise on screen about its top-left corner. Only
    // texts turn the painter, so it goes back to no turn after each.
    painter.translate(x, y);
    painter.rotate(-font.escapement / 10.0);
    painter.drawText(0, chosen.ascent, QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, ansiText)));
    painter.resetTransform();
}

namespace {

// Whether two fonts are made alike by currentFont() (the escapement turns the line, not the font).
bool sameMeasuredFont(const FontState& a, const FontState& b)
{
    return a.height == b.height && a.face == b.face && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeout == b.strikeout;
}

} // namespace

const std::string& ImageCanvas::measureFontKey() const
{
    if (measuredWith_ && sameMeasuredFont(*measuredWith_, font))
        return measureKey_;
    // As currentFont() makes the font: the canvas font alone when it has no height.
    std::string key = fontKey_;
    if (font.height != 0) {
        key += '\n';
        key += font.face;
        key += '\n';
        key += std::to_string(std::max(1, std::abs(font.height)));
        key += font.weight >= 700 ? 'b' : 'n';
        key += font.italic ? 'i' : '-';
        key += font.underline ? 'u' : '-';
        key += font.strikeout ? 's' : '-';
    }
    key += '\n';
    measureKey_ = std::move(key);
    measuredWith_ = font;
    fontWidths_ = nullptr;
    return measureKey_;
}

const ImageCanvas::TextFont& ImageCanvas::textFont() const
{
    const std::string& key = measureFontKey();
    if (const auto found = textFonts_.find(key); found != textFonts_.end())
        return found->second;
    // Every zoom step brings new font heights.
    constexpr size_t kLargestCount = 200;
    if (textFonts_.size() >= kLargestCount)
        textFonts_.clear();
    TextFont made;
    made.font = currentFont();
    const QFontMetrics metrics(made.font);
    made.ascent = metrics.ascent();
    made.height = metrics.height();
    return textFonts_.emplace(key, std::move(made)).first->second;
}

std::unordered_map<std::string, int32_t>& ImageCanvas::widthsInFont() const
{
    const std::string& key = measureFontKey();
    TextWidths& all = textWidths();
    if (!fontWidths_ || fontWidthsGeneration_ != all.generation) {
        fontWidths_ = &all.byFont[key];
        fontWidthsGeneration_ = all.generation;
    }
    return *fontWidths_;
}

int32_t ImageCanvas::textWidth(const std::string& ansiText) const
{
    const auto& known = widthsInFont();
    if (const auto found = known.find(ansiText); found != known.end())
        return found->second;
    const QFontMetrics metrics(textFont().font);
    const int32_t width =
        metrics.horizontalAdvance(QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, ansiText)));
    constexpr size_t kLargestCount = 50000;
    TextWidths& all = textWidths();
    if (all.count >= kLargestCount) {
        all.byFont.clear();
        all.count = 0;
        ++all.generation;
    }
    widthsInFont().emplace(ansiText, width);
    ++all.count;
    return width;
}

int32_t ImageCanvas::textHeight(const std::string& /*ansiText*/) const
{
    return textFont().height;
}

} // namespace tevra::model
