// The chart controls: mapping, frame and axes, the temperature chart and the pump curve.
#include "editor/cards/graph/ChartControls.h"
#include "platform/bytes/NumberText.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tevra::cards {

// The value count is fixed here; values start at zero.
DGraph::DGraph(QWidget* owner, int valueCount) : QWidget(owner), values_(static_cast<std::size_t>(valueCount), 0.0)
{
    resize(600, 400);
}

// Each value goes through SetValue, so a value beyond the constructor's count makes at() throw
// std::out_of_range.
void DGraph::SetValues(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        SetValue(static_cast<int>(i), values[i]);
    update();
}

void DGraph::SetValue(int index, double value)
{
    double& stored = values_.at(static_cast<std::size_t>(index));
    // An unchanged value causes no repaint.
    if (stored == value)
        return;
    stored = value;
    update();
}

// This is a linear map from verticalMax to pixelOfVerticalMax and from verticalMin to
// pixelOfVerticalMin, rounded. Take max 100, min 0, pixel of max 20 and pixel of min 220: the
// value 25 gives 20 + 200·75/100 = 170. An empty range returns the pixel of the maximum instead of
// dividing by zero.
int DGraph::ValueToY(double value) const
{
    if (verticalMax == verticalMin)
        return pixelOfVerticalMax;
    return pixelOfVerticalMax + static_cast<int>(std::nearbyint((pixelOfVerticalMin - pixelOfVerticalMax) *
                                                                (verticalMax - value) / (verticalMax - verticalMin)));
}

// The horizontal mapping works the same way. The temperature chart puts pixelOfHorizontalMax on
// the left, which reverses its axis.
int DGraph::ValueToX(double value) const
{
    if (horizontalMax == horizontalMin)
        return pixelOfHorizontalMax;
    return pixelOfHorizontalMax +
           static_cast<int>(std::nearbyint((pixelOfHorizontalMin - pixelOfHorizontalMax) * (horizontalMax - value) /
                                           (horizontalMax - horizontalMin)));
}

QString DGraph::formatValue(int decimals, double value)
{
    return QString::fromStdString(tevra::formatNumber(value, tevra::NumberFormat::Fixed, decimals)).trimmed();
}

// Alignment 0 starts the text at x, 1 centres it and 2 ends it at x. The y coordinate is the top
// of the text, turned into the baseline that drawText expects by adding the ascent.
void DGraph::textOutAligned(QPainter& painter, int x, int y, int alignment, const QString& text) const
{
    int width = painter.fontMetrics().horizontalAdvance(text);
    if (alignment == 1)
        x -= width / 2;
    if (alignment == 2)
        x -= width;
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

int DGraph::maxTextWidth(QPainter& painter, const QStringList& texts) const
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, painter.fontMetrics().horizontalAdvance(text));
    return widest;
}

// This needs the font sizes paintEvent measures first. The left margin grows to fit XaxisCaption,
// which is drawn at the top of the vertical axis. The right margin grows to fit YaxisCaption,
// drawn past the end of the horizontal axis.
void DGraph::calcPlot(const QRect& client)
{
    QFont bold = font();
    bold.setBold(true);
    QFontMetrics normal(font()), boldMetrics(bold);
    const int x = normal.horizontalAdvance(XaxisCaption), y = normal.horizontalAdvance(YaxisCaption);
    plotLeft = client.left() + 2 * boldWWidth_;
    if (x + boldWWidth_ / 2 > 2 * boldWWidth_)
        plotLeft = client.left() + x + boldWWidth_ / 2 + 2;
    plotTop = client.top() + boldHeight_;
    plotRight = client.right() - 2 * boldWWidth_;
    if (y + boldWWidth_ / 2 > 2 * boldWWidth_)
        plotRight = client.right() - y - boldWWidth_ / 2 - 2;
    plotBottom = client.bottom() - 2 * wHeight_;
}

// The order matters: fonts are measured, the frame shrinks the client area, calcPlot lays out the
// plot inside it, and only then are the axes and the chart drawn.
void DGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Window));
    QFont bold = font();
    bold.setBold(true);
    wWidth_ = QFontMetrics(font()).horizontalAdvance('W');
    wHeight_ = QFontMetrics(font()).height();
    boldWWidth_ = QFontMetrics(bold).horizontalAdvance('W');
    boldHeight_ = QFontMetrics(bold).height();

    // A black outline with light top and left edges and dark bottom and right edges takes 2 pixels
    // off each side of the area.
    if (Frame3D) {
        painter.setPen(Qt::black);
        painter.drawRect(client.adjusted(0, 0, -1, -1));
        client.adjust(1, 1, -1, -1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(client.topLeft(), client.topRight());
        painter.drawLine(client.topLeft(), client.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(client.bottomLeft(), client.bottomRight());
        painter.drawLine(client.topRight(), client.bottomRight());
        client.adjust(1, 1, -1, -1);
    }
    calcPlot(client);

    // Axes with their arrow heads.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plotLeft, plotTop, plotLeft, plotBottom);
    painter.drawLine(plotLeft, plotBottom, plotRight, plotBottom);
    painter.setBrush(palette().color(QPalette::Dark));
    // Each arrowhead has its tip one pixel past the axis end and a notch 8 pixels back along the
    // axis.
    const QPoint up[] = {
        {plotLeft - 4, plotTop + 12}, {plotLeft, plotTop - 1}, {plotLeft + 4, plotTop + 12}, {plotLeft, plotTop + 8}};
    const QPoint right[] = {{plotRight - 12, plotBottom - 4},
                            {plotRight + 1, plotBottom},
                            {plotRight - 12, plotBottom + 4},
                            {plotRight - 8, plotBottom}};
    painter.drawPolygon(up, 4);
    painter.drawPolygon(right, 4);
    painter.setBrush(Qt::NoBrush);
    textOutAligned(painter, plotLeft - 6, plotTop, 2, XaxisCaption);
    textOutAligned(painter, plotRight, plotBottom + 4, 0, YaxisCaption);
    paintChart(painter);
}

// --- the temperature chart -------------------------------------------------------------------

DTempGraph::DTempGraph(QWidget* owner) : DGraph(owner, 11)
{
    // v[0], v[3] and v[6] are the outdoor temperatures. v[2], v[5] and v[8] are the points of the
    // PodColor line, and v[1], v[4] and v[7] those of the ObrColor line. v[10] and v[9] end the
    // dotted lines drawn with ShowOriginal.
    values_ = {10, 30, 60, 2, 30, 60, -28, 70, 95, 70, 95};
}

void DTempGraph::SetValue(int index, double value)
{
    DGraph::SetValue(index, value);
    // Setting index 7 or 8 also moves 9 or 10, so the dotted lines end where the solid ones do
    // unless 9 or 10 are set afterwards.
    if (index == 7)
        DGraph::SetValue(9, value);
    if (index == 8)
        DGraph::SetValue(10, value);
}

void DTempGraph::calcPlot(const QRect& client)
{
    DGraph::calcPlot(client);
    QFont bold = font();
    bold.setBold(true);
    QFontMetrics metrics(font());
    auto widest = [&](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width;
    };
    // The captions under the first and last points fit inside the control.
    plotLeft = std::max(plotLeft, client.left() + widest(LeftCaption) + 4 - 2 * boldWWidth_);
    plotRight = std::min(plotRight, client.right() - widest(RightCaption) - 4 + 2 * boldWWidth_);
    // The bottom keeps room for the longest caption column, one more bold line and a normal line.
    const int lines = static_cast<int>(std::max({LeftCaption.size(), CenterCaption.size(), RightCaption.size()}));
    plotBottom = client.bottom() - (lines + 1) * boldHeight_ - wHeight_;
}

void DTempGraph::paintChart(QPainter& painter)
{
    const std::vector<double>& v = values_;
    // The vertical range spans every point that is drawn, with the dotted ends only when they are
    // shown.
    std::vector<double> temperatures = {v[2], v[1], v[5], v[4], v[8], v[7]};
    if (ShowOriginal)
        temperatures.insert(temperatures.end(), {v[10], v[9]});
    verticalMin = *std::min_element(temperatures.begin(), temperatures.end());
    verticalMax = *std::max_element(temperatures.begin(), temperatures.end());
    pixelOfVerticalMax = plotTop + 2 * boldHeight_;
    pixelOfVerticalMin = plotBottom - 2 * boldHeight_;
    // The outdoor axis falls from the warmest temperature on the left to the coldest.
    horizontalMin = std::min({v[0], v[3], v[6]});
    horizontalMax = std::max({v[0], v[3], v[6]});
    pixelOfHorizontalMax = plotLeft + 2 * boldWWidth_;
    pixelOfHorizontalMin = plotRight - 2 * boldWWidth_;

    QFont normal = painter.font(), bold = normal;
    bold.setBold(true);
    const QColor guide = palette().color(QPalette::Dark);
    painter.setPen(QPen(guide, 1, Qt::DotLine));
    for (double temperature : {verticalMax, verticalMin})
        painter.drawLine(plotLeft, ValueToY(temperature), plotRight, ValueToY(temperature));
    // Dotted guides mark the warmest, middle and coldest outdoor temperatures.
    for (double outdoor : {horizontalMax, v[3], horizontalMin})
        painter.drawLine(ValueToX(outdoor), plotTop, ValueToX(outdoor), plotBottom);

    painter.setFont(bold);
    painter.setPen(Qt::blue);
    // The first outdoor label ends at its point and the other two start at theirs.
    textOutAligned(painter, ValueToX(v[0]), plotBottom + 6, 2, formatValue(0, v[0]));
    textOutAligned(painter, ValueToX(v[3]), plotBottom + 6, 0, formatValue(0, v[3]));
    textOutAligned(painter, ValueToX(v[6]), plotBottom + 6, 0, formatValue(0, v[6]));

    auto point = [&](int outdoor, int temperature) { return QPoint(ValueToX(v[outdoor]), ValueToY(v[temperature])); };
    if (ShowOriginal) {
        painter.setPen(QPen(PodColor, 1, Qt::DotLine));
        painter.drawLine(point(3, 5), point(6, 10));
        painter.setPen(QPen(ObrColor, 1, Qt::DotLine));
        painter.drawLine(point(3, 4), point(6, 9));
    }
    // Each line passes through its three points and is labelled with one decimal above each point.
    // Its Symbol-font name and index digit are drawn left of the vertical axis at the height of
    // its first point.
    auto line = [&](const QColor& color, int first, int second, int third, const QString& name, const char* digit) {
        painter.setPen(QPen(color, 3));
        painter.drawPolyline(QPolygon{point(0, first), point(3, second), point(6, third)});
        painter.setFont(bold);
        textOutAligned(painter, ValueToX(v[0]), ValueToY(v[first]) - boldHeight_ - 6, 1, formatValue(1, v[first]));
        textOutAligned(painter, ValueToX(v[3]) + 2, ValueToY(v[second]) - boldHeight_ - 6, 2,
                       formatValue(1, v[second]));
        textOutAligned(painter, ValueToX(v[6]) + 2, ValueToY(v[third]) - boldHeight_ - 2, 2, formatValue(1, v[third]));
        // The line's name left of the vertical axis with its index digit.
        QFont symbol("Symbol", std::max(15, bold.pointSize()));
        symbol.setBold(true);
        painter.setFont(normal);
        const int digitWidth = painter.fontMetrics().horizontalAdvance(digit);
        textOutAligned(painter, plotLeft - 2, ValueToY(v[first]), 2, digit);
        painter.setFont(symbol);
        textOutAligned(painter, plotLeft - 2 - digitWidth, ValueToY(v[first]) - painter.fontMetrics().height() / 2, 2,
                       name);
    };
    line(PodColor, 2, 5, 8, PodGraphName, "1");
    line(ObrColor, 1, 4, 7, ObrGraphName, "2");

    painter.setFont(normal);
    painter.setPen(Qt::black);
    // Caption lines stack one bold line height apart under their outdoor point.
    auto captions = [&](int x, int alignment, const QStringList& lines) {
        int y = plotBottom + boldHeight_ + 8;
        for (const QString& text : lines) {
            textOutAligned(painter, x, y, alignment, text);
            y += boldHeight_;
        }
    };
    captions(ValueToX(v[0]), 2, LeftCaption);
    captions(ValueToX(v[3]), 0, CenterCaption);
    captions(ValueToX(v[6]), 0, RightCaption);
}

// --- the pump characteristic ------------------------------------------------------------------

DNasGraph::DNasGraph(QWidget* owner) : DGraph(owner, 6)
{
    // values_[0] to [3] are H1, G1, H2 and G2, and values_[4] and [5] are the two legend values.
    values_ = {63, 500, 56, 900, 5, 100};
}

void DNasGraph::calcPlot(const QRect& client)
{
    DGraph::calcPlot(client);
    // The bottom keeps room for two legend lines below the axis labels.
    plotBottom = client.bottom() - 3 * boldHeight_ - wHeight_;
}

void DNasGraph::paintChart(QPainter& painter)
{
    const double h1 = values_[0], g1 = values_[1], h2 = values_[2], g2 = values_[3];
    QFont normal = painter.font(), bold = normal;
    bold.setBold(true);

    // The legend, centred under the axis.
    const QStringList legendValues = {formatValue(1, values_[4]), formatValue(1, values_[5])};
    painter.setFont(bold);
    const int valueWidth = maxTextWidth(painter, legendValues);
    painter.setFont(normal);
    // Each legend line has its text left-aligned at x0 and its value right-aligned at x0 + total,
    // the block centred in the widget.
    const int total = maxTextWidth(painter, Legend) + 2 * boldWWidth_ + valueWidth;
    const int x0 = (width() - total) / 2;
    for (int line = 0; line < 2; ++line) {
        const int y = plotBottom + boldHeight_ + 10 + line * boldHeight_;
        painter.setFont(normal);
        painter.setPen(Qt::black);
        textOutAligned(painter, x0, y, 0, Legend.value(line));
        painter.setFont(bold);
        painter.setPen(Qt::blue);
        textOutAligned(painter, x0 + total, y, 2, legendValues[line]);
    }

    // The vertical range runs from zero to H1 whatever H1's sign.
    verticalMin = std::min(h1, 0.0);
    verticalMax = std::max(h1, 0.0);
    pixelOfVerticalMax = plotTop + 2 * boldHeight_;
    pixelOfVerticalMin = plotBottom;
    horizontalMin = 0;
    horizontalMax = g2;
    pixelOfHorizontalMin = plotLeft;
    painter.setFont(bold);
    // The G2 end stops short of the right edge by its bold label and two W widths.
    pixelOfHorizontalMax = plotRight - painter.fontMetrics().horizontalAdvance(formatValue(1, g2)) - 2 * boldWWidth_;

    painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DotLine));
    for (double head : {h1, h2})
        painter.drawLine(plotLeft, ValueToY(head), plotRight, ValueToY(head));
    // When G1 maps onto the vertical axis, for example G1 = 0, no guide is drawn over it.
    if (ValueToX(g1) != plotLeft)
        painter.drawLine(ValueToX(g1), plotTop, ValueToX(g1), plotBottom);
    painter.drawLine(ValueToX(g2), plotTop, ValueToX(g2), plotBottom);

    painter.setFont(normal);
    painter.setPen(Qt::black);
    textOutAligned(painter, ValueToX(g1), plotBottom + 2, 2, "G1 = ");
    textOutAligned(painter, ValueToX(g2), plotBottom + 2, 2, "G2 = ");
    textOutAligned(painter, plotLeft - 4, ValueToY(h1) - wHeight_ / 2, 2, "H1");
    textOutAligned(painter, plotLeft - 4, ValueToY(h2) - wHeight_ / 2, 2, "H2");
    painter.setFont(bold);
    painter.setPen(Qt::blue);
    textOutAligned(painter, ValueToX(g1) + 2, plotBottom + 2, 0, formatValue(1, g1));
    textOutAligned(painter, ValueToX(g2) + 2, plotBottom + 2, 0, formatValue(1, g2));
    textOutAligned(painter, ValueToX(g1) + 4, ValueToY(h1) - boldHeight_, 0, formatValue(1, h1));
    textOutAligned(painter, ValueToX(g2) + 4, ValueToY(h2) - boldHeight_, 0, formatValue(1, h2));

    // H = H0 + k G^2 through both points; none when the two flows have the same size.
    curveDrawn = std::fabs(g1) != std::fabs(g2);
    if (!curveDrawn)
        return;
    const double k = (h2 - h1) / (g2 * g2 - g1 * g1);
    const double h0 = h1 - k * g1 * g1;
    QPolygon curve;
    // These are 101 evenly spaced points from G1 to G2 inclusive; after them the exact point (G2,
    // H2) is appended once more.
    for (int step = 0; step <= 100; ++step) {
        const double g = g1 + step * (g2 - g1) / 100;
        curve << QPoint(ValueToX(g), ValueToY(h0 + k * g * g));
    }
    curve << QPoint(ValueToX(g2), ValueToY(h2));
    painter.setPen(QPen(NasColor, 3));
    painter.drawPolyline(curve);
}

} // namespace tevra::cards
