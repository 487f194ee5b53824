// QPainter calls as EMF records. Figures keep their kind where the format has it (lines,
// polylines, polygons, rectangles, ellipses, text); a transform that turns or shears the page
// makes rectangles and ellipses polygons, and other paths become polygons and polylines.
#include "EmfPaintEngine.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace tevra::emf {

namespace {

// Alpha is dropped, because the colour reference holds only red, green and blue.
ColorRef colourOf(const QColor& colour)
{
    return colorRef(colour.red(), colour.green(), colour.blue());
}

int32_t roundToInt(double value)
{
    // The value is clamped to ±1e9 before rounding, so a far-off or huge mapped coordinate still
    // fits in 32 bits.
    return static_cast<int32_t>(std::lround(std::clamp(value, -1.0e9, 1.0e9)));
}

PenStyle penStyleOf(Qt::PenStyle style)
{
    // Any pen style not listed, such as a custom dash pattern, is written as a solid pen.
    switch (style) {
    case Qt::NoPen:
        return PS_NULL;
    case Qt::DashLine:
        return PS_DASH;
    case Qt::DotLine:
        return PS_DOT;
    case Qt::DashDotLine:
        return PS_DASHDOT;
    case Qt::DashDotDotLine:
        return PS_DASHDOTDOT;
    default:
        return PS_SOLID;
    }
}

// The hatch of a Qt brush pattern; dense and texture patterns are written solid.
std::optional<HatchStyle> hatchOf(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::HorPattern:
        return HS_HORIZONTAL;
    case Qt::VerPattern:
        return HS_VERTICAL;
    case Qt::CrossPattern:
        return HS_CROSS;
    case Qt::BDiagPattern:
        return HS_BDIAGONAL;
    case Qt::FDiagPattern:
        return HS_FDIAGONAL;
    case Qt::DiagCrossPattern:
        return HS_DIAGCROSS;
    default:
        return std::nullopt;
    }
}

std::u16string utf16Of(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

} // namespace

// The engine claims every feature, so QPainter passes each figure to the draw methods below
// instead of emulating it.
EmfPaintEngine::EmfPaintEngine(RecordWriter& records) : QPaintEngine(QPaintEngine::AllFeatures), records_(records) {}

// Every cached selection is cleared along with the records, so a second painting of the same
// device starts a fresh file and writes its objects again. The mode records come first, before any
// figure.
bool EmfPaintEngine::begin(QPaintDevice* /*device*/)
{
    records_.clear();
    transform_ = QTransform();
    pen_ = QPen();
    brush_ = QBrush();
    clipDirty_ = false;
    penHandle_.reset();
    brushHandle_.reset();
    fontHandle_.reset();
    selectedPen_.reset();
    selectedBrush_.reset();
    selectedFont_.reset();
    textColour_.reset();
    fillMode_.reset();
    // Device pixels as logical units, texts drawn without a background, placed on their base line.
    records_.setMapMode(kMapModeText);
    records_.setBackgroundMode(kBackgroundTransparent);
    records_.setTextAlign(kTextAlignLeftBaseline);
    setActive(true);
    return true;
}

bool EmfPaintEngine::end()
{
    // Objects go back to the stock ones before they are deleted, as a desktop metafile does.
    if (penHandle_ || brushHandle_) {
        records_.selectObject(kStockNullPen);
        records_.selectObject(kStockNullBrush);
    }
    for (const auto& handle : {penHandle_, brushHandle_, fontHandle_}) {
        if (handle)
            records_.deleteObject(*handle);
    }
    penHandle_.reset();
    brushHandle_.reset();
    fontHandle_.reset();
    setActive(false);
    return true;
}

// A transform change also marks the clip dirty, because applyClip maps the clip through the
// painter's transform into device pixels.
void EmfPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        transform_ = state.transform();
    if (flags & DirtyPen)
        pen_ = state.pen();
    if (flags & DirtyBrush)
        brush_ = state.brush();
    if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled | DirtyTransform))
        clipDirty_ = true;
}

Point EmfPaintEngine::devicePoint(const QPointF& point) const
{
    const QPointF mapped = transform_.map(point);
    return {roundToInt(mapped.x()), roundToInt(mapped.y())};
}

std::vector<Point> EmfPaintEngine::devicePoints(const QPointF* points, int count) const
{
    std::vector<Point> result;
    result.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        result.push_back(devicePoint(points[i]));
    return result;
}

// True only for no transform, a translation or a scale, the cases where a rectangle stays a
// rectangle with its sides on the axes.
bool EmfPaintEngine::transformKeepsAxes() const
{
    return transform_.type() <= QTransform::TxScale;
}

double EmfPaintEngine::transformScale() const
{
    // The geometric mean of the two scale factors: scaling x by 2 and y by 3 gives sqrt(6), about
    // 2.45, which is applied to pen widths, font sizes and text advances.
    return std::sqrt(std::abs(transform_.determinant()));
}

void EmfPaintEngine::applyClip()
{
    // Clip records are written only after a clip or transform change, and only when a figure is
    // drawn.
    if (!clipDirty_)
        return;
    clipDirty_ = false;
    // The clip is kept as its bounding rectangle in device pixels.
    records_.resetClip();
    const QPainter* p = painter();
    if (p && p->hasClipping()) {
        // The painter's clip bounding box is in its own coordinates; the painter's transform turns
        // it into device pixels.
        const QRectF box = p->transform().mapRect(p->clipBoundingRect());
        records_.intersectClipRect(
            Rect{roundToInt(box.left()), roundToInt(box.top()), roundToInt(box.right()), roundToInt(box.bottom())});
    }
}

void EmfPaintEngine::selectPen()
{
    applyClip();
    const PenStyle style = penStyleOf(pen_.style());
    // A cosmetic or zero-width pen is one device pixel wide.
    const int32_t width = pen_.isCosmetic() ? 0 : roundToInt(pen_.widthF() * transformScale());
    const ColorRef colour = colourOf(pen_.color());
    const std::tuple<uint32_t, int32_t, ColorRef> wanted{style, width, colour};
    // Drawing again with an unchanged pen writes nothing.
    if (selectedPen_ == wanted)
        return;
    // The new pen is created and selected before the old one is deleted, so the old one is never
    // deleted while selected. A null pen uses the stock null pen and holds no handle.
    const std::optional<uint32_t> old = penHandle_;
    if (style == PS_NULL) {
        records_.selectObject(kStockNullPen);
        penHandle_.reset();
    } else {
        penHandle_ = records_.createPen(style, width, colour);
        records_.selectObject(*penHandle_);
    }
    if (old)
        records_.deleteObject(*old);
    selectedPen_ = wanted;
}

void EmfPaintEngine::selectBrush()
{
    const Qt::BrushStyle qtStyle = brush_.style();
    const std::optional<HatchStyle> hatch = hatchOf(qtStyle);
    // A gradient has no EMF brush here, so it is written solid in the colour of its first stop.
    const BrushStyle style = qtStyle == Qt::NoBrush ? BS_NULL : hatch ? BS_HATCHED : BS_SOLID;
    QColor colour = brush_.color();
    if (const QGradient* gradient = brush_.gradient(); gradient && !gradient->stops().isEmpty())
        colour = gradient->stops().front().second;
    // The hatch defaults to horizontal and a null brush's colour to 0. Brushes that look alike
    // then compare equal, and changing the colour of an empty brush writes no record.
    const std::tuple<uint32_t, uint32_t, ColorRef> wanted{style, hatch.value_or(HS_HORIZONTAL),
                                                          style == BS_NULL ? 0u : colourOf(colour)};
    if (selectedBrush_ == wanted)
        return;
    const std::optional<uint32_t> old = brushHandle_;
    if (style == BS_NULL) {
        records_.selectObject(kStockNullBrush);
        brushHandle_.reset();
    } else {
        brushHandle_ = records_.createBrush(style, std::get<2>(wanted), hatch.value_or(HS_HORIZONTAL));
        records_.selectObject(*brushHandle_);
    }
    if (old)
        records_.deleteObject(*old);
    selectedBrush_ = wanted;
}

void EmfPaintEngine::selectFont(const QFont& font)
{
    // The font's pixel height on this page, grown or shrunk by the painter's scale; the turn of
    // the base line becomes the escapement (counter-clockwise, the page's y pointing down).
    double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * paintDevice()->logicalDpiY() / 72.0;
    pixels *= transformScale();
    // A turn of 90° (m11 = 0, m12 = 1) gives atan2 = 90, so an escapement of −900 tenths of a
    // degree, which becomes 2700 once moved into 0–3599.
    const double turnDegrees = std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
    LogicalFont wanted;
    wanted.height = -std::max(1, roundToInt(pixels));
    wanted.escapement = roundToInt(-turnDegrees * 10.0);
    if (wanted.escapement < 0)
        wanted.escapement += 3600;
    wanted.weight = std::clamp(static_cast<int>(font.weight()), 100, 900);
    wanted.italic = font.italic();
    wanted.underline = font.underline();
    wanted.strikeOut = font.strikeOut();
    wanted.faceName = utf16Of(font.family());
    // Every field written to the font record is compared, so an unchanged font writes no new
    // record.
    if (selectedFont_ && selectedFont_->height == wanted.height && selectedFont_->escapement == wanted.escapement &&
        selectedFont_->weight == wanted.weight && selectedFont_->italic == wanted.italic &&
        selectedFont_->underline == wanted.underline && selectedFont_->strikeOut == wanted.strikeOut &&
        selectedFont_->faceName == wanted.faceName)
        return;
    const std::optional<uint32_t> old = fontHandle_;
    fontHandle_ = records_.createFont(wanted);
    records_.selectObject(*fontHandle_);
    if (old)
        records_.deleteObject(*old);
    selectedFont_ = wanted;
}

void EmfPaintEngine::selectFillMode(PolyFillMode mode)
{
    // The fill-mode record is written only when the mode changes.
    if (fillMode_ == mode)
        return;
    records_.setPolyFillMode(mode);
    fillMode_ = mode;
}

void EmfPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    // With no pen there is nothing to draw. The lines go through move-to and line-to records,
    // which do not grow the picture's bounds, so each line's box is added here.
    if (pen_.style() == Qt::NoPen)
        return;
    selectPen();
    for (int i = 0; i < lineCount; ++i) {
        const Point a = devicePoint(lines[i].p1());
        const Point b = devicePoint(lines[i].p2());
        records_.moveTo(a);
        records_.lineTo(b);
        records_.includeInBounds(Rect{a.x, a.y, b.x, b.y});
    }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    selectPen();
    const std::vector<Point> device = devicePoints(points, pointCount);
    // Polyline mode is an outline only, so no brush or fill mode is selected for it. Odd-even fill
    // maps to ALTERNATE and winding to WINDING.
    if (mode == PolylineMode) {
        records_.polyline(device);
        return;
    }
    selectBrush();
    selectFillMode(mode == WindingMode ? WINDING : ALTERNATE);
    records_.polygon(device);
}

void EmfPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    selectPen();
    selectBrush();
    for (int i = 0; i < rectCount; ++i) {
        const QRectF& r = rects[i];
        // Under a scale or translation the rectangle is mapped whole. Under a turn or shear its
        // four corners are mapped one by one and written as a polygon.
        if (transformKeepsAxes()) {
            const QRectF box = transform_.mapRect(r);
            records_.rectangle(
                Rect{roundToInt(box.left()), roundToInt(box.top()), roundToInt(box.right()), roundToInt(box.bottom())});
        } else {
            const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            selectFillMode(ALTERNATE);
            records_.polygon(devicePoints(corners, 4));
        }
    }
}

void EmfPaintEngine::drawEllipse(const QRectF& rect)
{
    selectPen();
    selectBrush();
    if (transformKeepsAxes()) {
        const QRectF box = transform_.mapRect(rect);
        records_.ellipse(
            Rect{roundToInt(box.left()), roundToInt(box.top()), roundToInt(box.right()), roundToInt(box.bottom())});
        return;
    }
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
}

void EmfPaintEngine::drawPath(const QPainterPath& path)
{
    selectPen();
    selectBrush();
    selectFillMode(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
    // Each closed sub-path is a polygon (outlined and filled), each open one a polyline.
    for (const QPolygonF& polygon : path.toSubpathPolygons(transform_)) {
        std::vector<Point> device;
        device.reserve(static_cast<size_t>(polygon.size()));
        for (const QPointF& p : polygon)
            device.push_back({roundToInt(p.x()), roundToInt(p.y())});
        if (device.empty())
            continue;
        const bool closed = polygon.size() > 2 && polygon.isClosed();
        if (closed)
            records_.polygon(device);
        else
            records_.polyline(device);
    }
}

void EmfPaintEngine::drawTextItem(const QPointF& point, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty())
        return;
    applyClip();
    const QFont font = textItem.font();
    selectFont(font);
    // Text is drawn in the pen's colour, and its record is written only when that colour changes.
    if (textColour_ != pen_.color()) {
        records_.setTextColour(colourOf(pen_.color()));
        textColour_ = pen_.color();
    }
    // Advances measured in the painter's units, then scaled to the page like the font.
    const QFontMetricsF metrics(font, paintDevice());
    const double scale = transformScale();
    std::vector<int32_t> advances;
    double position = 0.0;
    int32_t written = 0;
    // The running position is rounded and each advance is taken as a difference, so rounding
    // errors do not add up. Advances of 5.4 give positions 5, 11 and 16, so steps of 5, 6 and 5.
    // There is one advance per UTF-16 unit, matching the text's length.
    for (const QChar character : text) {
        position += metrics.horizontalAdvance(character) * scale;
        const int32_t next = roundToInt(position);
        advances.push_back(next - written);
        written = next;
    }
    // The box reaches from the ascent above the base line to the descent below it. Under a turn,
    // mapRect makes it the bounding box of the turned box.
    const QRectF logicalBox(point.x(), point.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                            metrics.ascent() + metrics.descent());
    const QRectF box = transform_.mapRect(logicalBox);
    records_.textOut(
        devicePoint(point), utf16Of(text), advances,
        Rect{roundToInt(box.left()), roundToInt(box.top()), roundToInt(box.right()), roundToInt(box.bottom())});
}

void EmfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    // A pixmap is drawn through its image.
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void EmfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags /*flags*/)
{
    applyClip();
    // The source rectangle is widened to whole pixels and turned into 32-bit ARGB, so each pixel
    // is one 32-bit value.
    const QImage part = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
    if (part.isNull())
        return;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(part.width()) * static_cast<size_t>(part.height()));
    // The pixels are copied one row at a time, because a scan line may be padded past the image
    // width.
    for (int y = 0; y < part.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        pixels.insert(pixels.end(), line, line + part.width());
    }
    const QRectF box = transform_.mapRect(target);
    records_.stretchImage(
        Rect{roundToInt(box.left()), roundToInt(box.top()), roundToInt(box.right()), roundToInt(box.bottom())},
        part.width(), part.height(), pixels);
}

} // namespace tevra::emf
