// The Fusion slider groove with only its rounded ends rasterised; see FusionSliderGroove.h.
#include "editor/app/main/program/FusionSliderGroove.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSlider>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace tevra::app {

namespace {

// Lines (columns of a horizontal groove, rows of a vertical one) rasterised at each end of the
// groove: the rounded corners and their antialiased outlines lie within the first and last five;
// the last of the first end's lines is one of the alike middle ones.
constexpr int kRasterisedEnd = 6;

// How far the rounded rectangle drawn for one end reaches along the bar: its other rounded end,
// with the outline's antialiasing about it, stays out of the end's lines.
constexpr int kEndShapeSpan = kRasterisedEnd + 4;

// The colours of one of the groove's two pixmaps.
struct GrooveLook {
    QColor outline;
    QColor gradientStart;
    QColor gradientStop;
    bool innerLine = false; // the faint light line inside the outline of the highlighted groove
};

// Fusion's colours, worked out from the palette as that style does.
QColor fusionButtonColour(const QPalette& palette)
{
    QColor colour = palette.button().color();
    const int grey = qGray(colour.rgb());
    colour = colour.lighter(100 + std::max(1, (180 - grey) / 6));
    colour.setHsv(colour.hue(), static_cast<int>(colour.saturation() * 0.75), colour.value());
    return colour;
}

QColor fusionOutline(const QPalette& palette)
{
    if (palette.window().style() == Qt::TexturePattern) {
        return QColor(0, 0, 0, 160);
    }
    return palette.window().color().darker(140);
}

QColor fusionHighlightedOutline(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::Highlight).darker(125);
    if (colour.value() > 160) {
        colour.setHsl(colour.hue(), colour.saturation(), 160);
    }
    return colour;
}

QColor fusionInnerContrastLine()
{
    return QColor(255, 255, 255, 30);
}

bool hasKeyboardFocus(const QStyleOption& option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

QColor outlineColour(const QStyleOption& option)
{
    return hasKeyboardFocus(option) ? fusionHighlightedOutline(option.palette) : fusionOutline(option.palette);
}

GrooveLook plainLook(const QStyleOption& option)
{
    const QColor button = fusionButtonColour(option.palette);
    QColor groove;
    groove.setHsv(button.hue(), std::min(255, button.saturation()),
                  std::min(255, static_cast<int>(button.value() * 0.9)));
    return {outlineColour(option), groove.darker(110), groove.lighter(110), false};
}

GrooveLook highlightedLook(const QStyleOption& option)
{
    const QColor highlight = option.palette.color(QPalette::Highlight);
    // The darker of the groove's outline and the highlight's.
    QColor outline = outlineColour(option);
    const QColor highlightOutline = highlight.darker(140);
    if (qGray(outline.rgb()) > qGray(highlightOutline.rgb())) {
        outline = highlightOutline;
    }
    return {outline, highlight, highlight.lighter(130), true};
}

// The rounded rectangle Fusion draws the groove as in a pixmap of `size`, and the one inside
// it its highlighted groove has a light line along.
QRectF grooveOutline(const QSize& size)
{
    return QRect(QPoint(0, 0), size).adjusted(1, 1, -2, -2);
}

QRectF grooveInnerLine(const QSize& size)
{
    return QRect(QPoint(0, 0), size).adjusted(2, 2, -3, -3);
}

// Of the rounded rectangle `shape`, the first or last `span` pixels along the bar, as a rounded
// rectangle of their own: its corners at that end are the whole one's to the last bit, since the
// painter works them out from the rectangle's edges at that end alone, which stay the same
// numbers.
QRectF shapeEnd(const QRectF& shape, bool horizontal, bool first, int span)
{
    if (horizontal) {
        const qreal left = first ? shape.left() : shape.right() - span;
        return {left, shape.top(), static_cast<qreal>(span), shape.height()};
    }
    const qreal top = first ? shape.top() : shape.bottom() - span;
    return {shape.left(), top, shape.width(), static_cast<qreal>(span)};
}

// A piece of the groove: the rounded rectangle `outline` filled with the gradient, and for the
// highlighted groove the light line along `innerLine` (the two shapes Fusion draws, or parts of
// them), clipped to `clip`.
struct GroovePiece {
    QRect clip;
    QRectF outline;
    QRectF innerLine;
};

// The pieces of the groove of a pixmap of `size`, painted with the painter set up once.
void paintGroove(QPainter& painter, const QSize& size, bool horizontal, const GrooveLook& look,
                 std::initializer_list<GroovePiece> pieces)
{
    const QRect whole(QPoint(0, 0), size);
    // Across the bar: the colour depends on the row (horizontal) or the column (vertical) only.
    QLinearGradient gradient;
    if (horizontal) {
        gradient.setStart(whole.center().x(), whole.top());
        gradient.setFinalStop(whole.center().x(), whole.bottom());
    } else {
        gradient.setStart(whole.left(), whole.center().y());
        gradient.setFinalStop(whole.right(), whole.center().y());
    }
    gradient.setColorAt(0, look.gradientStart);
    gradient.setColorAt(1, look.gradientStop);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shapes on the pixels' centres; each piece's clip given in those coordinates, so that it
    // falls on whole pixels. The pen and brush set once for all pieces (the pieces' clips do not
    // overlap, so the light line may follow every piece's outline).
    painter.translate(0.5, 0.5);
    const auto clipTo = [&painter](const GroovePiece& piece) {
        painter.setClipRect(QRectF(piece.clip).translated(-0.5, -0.5));
    };
    painter.setPen(QPen(look.outline));
    painter.setBrush(gradient);
    for (const GroovePiece& piece : pieces) {
        clipTo(piece);
        painter.drawRoundedRect(piece.outline, 1, 1);
    }
    if (look.innerLine) {
        painter.setPen(fusionInnerContrastLine());
        painter.setBrush(Qt::NoBrush);
        for (const GroovePiece& piece : pieces) {
            clipTo(piece);
            painter.drawRoundedRect(piece.innerLine, 1, 1);
        }
    }
}

// The `unit` bytes at `run` repeated until `total` bytes from `run` on hold copies of them, by
// copies that double each time: the C library copies wide, where a loop would go pixel by pixel
// or line by line along a long groove.
void repeatForward(uchar* run, size_t unit, size_t total)
{
    for (size_t done = unit; done < total;) {
        const size_t count = std::min(done, total - done);
        std::memcpy(run + done, run, count);
        done += count;
    }
}

// Every line (column of a horizontal groove, row of a vertical one) from `first` to `end` made a
// copy of line `source`.
void copyAlong(QImage& image, bool horizontal, int source, int first, int end)
{
    if (first >= end) {
        return;
    }
    uchar* const bits = image.bits();
    const auto bytesPerLine = static_cast<size_t>(image.bytesPerLine());
    if (horizontal) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
            line[first] = line[source];
            repeatForward(reinterpret_cast<uchar*>(line + first), sizeof(QRgb),
                          static_cast<size_t>(end - first) * sizeof(QRgb));
        }
        return;
    }
    std::memcpy(bits + first * bytesPerLine, bits + source * bytesPerLine, bytesPerLine);
    repeatForward(bits + first * bytesPerLine, bytesPerLine, static_cast<size_t>(end - first) * bytesPerLine);
}

QImage groovePixels(const QSize& size, bool horizontal, const GrooveLook& look)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int length = horizontal ? size.width() : size.height();
    if (length <= 2 * kRasterisedEnd) {
        paintGroove(painter, size, horizontal, look,
                    {{QRect(QPoint(0, 0), size), grooveOutline(size), grooveInnerLine(size)}});
        return image;
    }
    // Each end at its true place: where a corner lies changes how the rasteriser rounds its
    // coverage, so a corner moved there from elsewhere can be a grey level off. And each end as
    // a rounded rectangle of its own just past the end's lines, clipped to them: the rasteriser
    // sweeps every line a fill spans and steps along every pixel of an outline's edge, clipped
    // or not.
    const auto end = [&](bool first) {
        const int start = first ? 0 : length - kRasterisedEnd;
        return GroovePiece{horizontal ? QRect(start, 0, kRasterisedEnd, size.height())
                                      : QRect(0, start, size.width(), kRasterisedEnd),
                           shapeEnd(grooveOutline(size), horizontal, first, kEndShapeSpan),
                           shapeEnd(grooveInnerLine(size), horizontal, first, kEndShapeSpan)};
    };
    paintGroove(painter, size, horizontal, look, {end(true), end(false)});
    painter.end();
    // Between the ends every line is alike: the last of the first end stands for all.
    copyAlong(image, horizontal, kRasterisedEnd - 1, kRasterisedEnd, length - kRasterisedEnd);
    return image;
}

// The cached pixmap of one of the two grooves.
QPixmap groovePixmap(const QStyleOptionSlider& slider, const QSize& size, bool highlighted)
{
    const QString key = FusionSliderGrooveKey(slider, size, highlighted);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    const bool horizontal = slider.orientation == Qt::Horizontal;
    const GrooveLook look = highlighted ? highlightedLook(slider) : plainLook(slider);
    // Its corners are transparent: no need to look for a pixel that is not opaque.
    pixmap = QPixmap::fromImage(groovePixels(size, horizontal, look), Qt::NoOpaqueDetection);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The part of the groove Fusion shows highlighted: from the end the value grows from to the
// handle, one pixel further each way as the style clips it.
QRect highlightedPart(const QStyleOptionSlider& slider, const QRect& groove, const QRect& handle)
{
    QRect part;
    if (slider.orientation == Qt::Horizontal) {
        part = slider.upsideDown ? QRect(handle.right(), groove.top(), groove.right() - handle.right(), groove.height())
                                 : QRect(groove.left(), groove.top(), handle.left(), groove.height());
    } else {
        part = slider.upsideDown ? QRect(groove.left(), handle.bottom(), groove.width(),
                                         groove.height() - (handle.bottom() - slider.rect.top()))
                                 : QRect(groove.left(), groove.top(), groove.width(), handle.top() - groove.top());
    }
    return part.adjusted(0, 0, 1, 1);
}

} // namespace

QString FusionSliderGrooveKey(const QStyleOptionSlider& slider, const QSize& size, bool highlighted)
{
    // Written at once: joined from a dozen strings, each made anew, the key cost several thousand
    // instructions at every look-up, and every paint of a slider looks up two.
    char key[128];
    const int length =
        std::snprintf(key, sizeof key, "tevra_fusion_slider_groove_%c%x_%d_%x_%llx_%dx%d", highlighted ? 'h' : 'p',
                      static_cast<unsigned>(slider.state), static_cast<int>(slider.direction),
                      static_cast<unsigned>(slider.activeSubControls),
                      static_cast<unsigned long long>(slider.palette.cacheKey()), size.width(), size.height());
    return QString::fromLatin1(key, length);
}

bool CanDrawFusionSliderGroove(const QStyleOptionSlider& slider)
{
    const bool ticks = slider.tickPosition != QSlider::NoTicks && (slider.subControls & QStyle::SC_SliderTickmarks);
    return !ticks && qGuiApp != nullptr && qGuiApp->devicePixelRatio() == 1.0;
}

void DrawFusionSliderGroove(const QStyle& style, const QStyleOptionSlider& slider, QPainter& painter,
                            const QWidget* widget)
{
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove, widget);
    if (!(slider.subControls & QStyle::SC_SliderGroove) || !groove.isValid()) {
        return;
    }
    const QRect handle = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle, widget);
    painter.drawPixmap(groove.topLeft(), groovePixmap(slider, groove.size(), false));
    painter.save();
    painter.setClipRect(highlightedPart(slider, groove, handle), Qt::IntersectClip);
    painter.drawPixmap(groove.topLeft(), groovePixmap(slider, groove.size(), true));
    painter.restore();
}

} // namespace tevra::app
