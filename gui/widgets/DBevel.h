// DBevel: a bevel control whose frame style KwCtl3D replaces the bevel look by a thin black
// frame, optionally with an inner three-dimensional edge.
#pragma once

#include "FrameDrawing.h"

#include <QWidget>

namespace tevra::app {

class DBevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
    enum class Style { Lowered, Raised };

    explicit DBevel(QWidget* parent = nullptr);

    DBevelShape KwCtl3D() const { return kwCtl3D_; }
    // Repaints on a change; the same value does nothing.
    void setKwCtl3D(DBevelShape style);
    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    void setBevelStyle(Style style);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DBevelShape kwCtl3D_ = obs3d;
    Shape shape_ = Shape::Frame;
    Style style_ = Style::Lowered;
};

} // namespace tevra::app
