// The chart controls of the reference forms: DGraph (two axes with arrow heads and captions, a
// value array and the value-to-pixel mapping), DTempGraph (the heating temperature chart:
// supply and return water temperature against the outdoor temperature through three points)
// and DNasGraph (the pump characteristic: head against flow through two points, with the
// cavitation reserve and the greatest inlet pressure as a legend). Everything is recomputed on
// each paint.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPainter;

namespace tevra::cards {

class DGraph : public QWidget {
    Q_OBJECT
public:
    explicit DGraph(QWidget* owner = nullptr, int valueCount = 0);

    QString XaxisCaption = "X"; // left of the top of the vertical axis
    QString YaxisCaption = "Y"; // below the right end of the horizontal axis
    bool Frame3D = true;

    // Sets values 0..n-1 and repaints.
    void SetValues(const std::vector<double>& values);
    virtual void SetValue(int index, double value);
    double GetValue(int index) const { return values_.at(static_cast<std::size_t>(index)); }

    // The value ranges and the pixels their ends map to; set by each chart's paint.
    double verticalMin = 0, verticalMax = 0, horizontalMin = 0, horizontalMax = 0;
    int pixelOfVerticalMin = 0, pixelOfVerticalMax = 0, pixelOfHorizontalMin = 0, pixelOfHorizontalMax = 0;
    int ValueToY(double value) const;
    int ValueToX(double value) const;

    // The plot rectangle of the last paint.
    int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the chart's own part after the frame and the axes.
    virtual void paintChart(QPainter&) {}
    virtual void calcPlot(const QRect& client);

    // Text helpers: alignment 0 left, 1 centred on x, 2 ending at x; y is the text's top.
    void textOutAligned(QPainter& painter, int x, int y, int alignment, const QString& text) const;
    int maxTextWidth(QPainter& painter, const QStringList& texts) const;
    static QString formatValue(int decimals, double value);

    std::vector<double> values_;
    int wWidth_ = 0, wHeight_ = 0, boldWWidth_ = 0, boldHeight_ = 0;
};

class DTempGraph : public DGraph {
    Q_OBJECT
public:
    explicit DTempGraph(QWidget* owner = nullptr);
    // Index 7 also sets 9 and index 8 also sets 10: the standard design point follows the chart's.
    void SetValue(int index, double value) override;

    QStringList LeftCaption{"Начало", "отопительного", "периода"};
    QStringList CenterCaption{"Точка", "излома"};
    QStringList RightCaption{"Расчетные", "условия"};
    QString PodGraphName = "t", ObrGraphName = "t";
    QColor PodColor = Qt::red, ObrColor = Qt::blue;
    bool ShowOriginal = true;

protected:
    void calcPlot(const QRect& client) override;
    void paintChart(QPainter& painter) override;
};

class DNasGraph : public DGraph {
    Q_OBJECT
public:
    explicit DNasGraph(QWidget* owner = nullptr);
    QStringList Legend{"Кавитационный запас, м", "Максимально допустимое давление на входе, м"};
    QColor NasColor = Qt::cyan;
    // Whether the last paint drew the curve (not for equal flows at both points).
    bool curveDrawn = false;

protected:
    void calcPlot(const QRect& client) override;
    void paintChart(QPainter& painter) override;
};

} // namespace tevra::cards
