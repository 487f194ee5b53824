// The paint engine behind EmfPaintDevice: it turns QPainter's calls into EMF records. Painter
// coordinates are mapped through the painter's transform into device pixels here, so the
// metafile needs no world transform; a pen, brush or font is written as an object record only
// when a figure is drawn with it and it differs from the one selected.
#pragma once

#include "EmfRecords.h"

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <optional>
#include <tuple>
#include <vector>

namespace tevra::emf {

class EmfPaintEngine : public QPaintEngine {
public:
    explicit EmfPaintEngine(RecordWriter& records);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF* lines, int lineCount) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawTextItem(const QPointF& point, const QTextItem& textItem) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;

    // Integer overloads go through the floating ones.
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

private:
    Point devicePoint(const QPointF& point) const;
    std::vector<Point> devicePoints(const QPointF* points, int count) const;
    bool transformKeepsAxes() const;
    double transformScale() const;
    void selectPen();
    void selectBrush();
    void selectFont(const QFont& font);
    void selectFillMode(PolyFillMode mode);
    void applyClip();

    RecordWriter& records_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    bool clipDirty_ = false;

    // What the metafile has selected now (none: a stock object or nothing yet).
    std::optional<uint32_t> penHandle_;
    std::optional<uint32_t> brushHandle_;
    std::optional<uint32_t> fontHandle_;
    // The selected pen and brush as written: style, width or hatch, colour.
    std::optional<std::tuple<uint32_t, int32_t, ColorRef>> selectedPen_;
    std::optional<std::tuple<uint32_t, uint32_t, ColorRef>> selectedBrush_;
    std::optional<LogicalFont> selectedFont_;
    std::optional<QColor> textColour_;
    std::optional<PolyFillMode> fillMode_;
};

} // namespace tevra::emf
