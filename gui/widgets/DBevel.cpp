// Painting of DBevel: the black frame when KwCtl3D is set, the bevel shapes otherwise.
#include "DBevel.h"

#include <QMouseEvent>
#include <QPainter>

namespace tevra::app {

DBevel::DBevel(QWidget* parent) : QWidget(parent) {}

void DBevel::setKwCtl3D(DBevelShape style)
{
    if (style == kwCtl3D_)
        return;
    kwCtl3D_ = style;
    update();
}

void DBevel::setShape(Shape shape)
{
    if (shape == shape_)
        return;
    shape_ = shape;
    update();
}

void DBevel::setBevelStyle(Style style)
{
    if (style == style_)
        return;
    style_ = style;
    update();
}

void DBevel::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

namespace {

// A box's left and top edges in one colour, its right and bottom edges in the other.
void drawBox(QPainter& painter, int left, int top, int right, int bottom, const QColor& topLeft,
             const QColor& bottomRight)
{
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), topLeft);
    painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom - 1)), topLeft);
    painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), bottomRight);
    painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), bottomRight);
}

} // namespace

void DBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor first = style_ == Style::Lowered ? shadow : highlight;
    const QColor second = style_ == Style::Lowered ? highlight : shadow;

    switch (shape_) {
    case Shape::Frame:
        if (kwCtl3D_) {
            drawControlFrame(painter, w, h, kwCtl3D_, highlight, shadow);
        } else {
            drawBox(painter, 1, 1, w - 1, h - 1, second, second);
            drawBox(painter, 0, 0, w - 2, h - 2, first, first);
        }
        break;
    case Shape::Box:
        drawBox(painter, 0, 0, w - 1, h - 1, first, second);
        break;
    case Shape::TopLine:
        painter.fillRect(QRect(0, 0, w, 1), first);
        painter.fillRect(QRect(0, 1, w, 1), second);
        break;
    case Shape::BottomLine:
        painter.fillRect(QRect(0, h - 2, w, 1), first);
        painter.fillRect(QRect(0, h - 1, w, 1), second);
        break;
    case Shape::LeftLine:
        painter.fillRect(QRect(0, 0, 1, h), first);
        painter.fillRect(QRect(1, 0, 1, h), second);
        break;
    case Shape::RightLine:
        painter.fillRect(QRect(w - 2, 0, 1, h), first);
        painter.fillRect(QRect(w - 1, 0, 1, h), second);
        break;
    case Shape::Spacer:
        break;
    }
}

} // namespace tevra::app
