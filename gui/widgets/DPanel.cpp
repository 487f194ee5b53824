// Painting of DPanel: frame or bevels, the fill and the caption centred vertically.
#include "DPanel.h"

#include <QFontMetrics>
#include <QPainter>

namespace tevra::app {

DPanel::DPanel(QWidget* parent) : QWidget(parent), colour_(palette().color(QPalette::Button)) {}

void DPanel::setKwCtl3D(DBevelShape style)
{
    if (style == kwCtl3D_)
        return;
    kwCtl3D_ = style;
    update();
}

void DPanel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void DPanel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void DPanel::setPanelColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

QRect DPanel::contentRect() const
{
    QRect r = rect();
    if (kwCtl3D_) {
        const int inset = (kwCtl3D_ & obs3d) ? 2 : 1;
        return r.adjusted(inset, inset, -inset, -inset);
    }
    const int outer = outer_ == Bevel::None ? 0 : bevelWidth_;
    const int inner = inner_ == Bevel::None ? 0 : bevelWidth_;
    const int inset = outer + borderWidth_ + inner;
    return r.adjusted(inset, inset, -inset, -inset);
}

void DPanel::drawBevel(QPainter& painter, QRect& r, Bevel bevel) const
{
    if (bevel == Bevel::None)
        return;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor topLeft = bevel == Bevel::Raised ? highlight : shadow;
    const QColor bottomRight = bevel == Bevel::Raised ? shadow : highlight;
    for (int i = 0; i < bevelWidth_; ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

void DPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    if (kwCtl3D_) {
        drawControlFrame(painter, width(), height(), kwCtl3D_, palette().color(QPalette::Light),
                         palette().color(QPalette::Dark));
        r = contentRect();
    } else {
        drawBevel(painter, r, outer_);
        for (int i = 0; i < borderWidth_; ++i) {
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour_);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour_);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour_);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour_);
            r.adjust(1, 1, -1, -1);
        }
        drawBevel(painter, r, inner_);
    }
    painter.fillRect(r, colour_);
    if (caption_.isEmpty())
        return;
    // One line, vertically centred by the height of "W"; the right/bottom edges are exclusive.
    const QFontMetrics metrics(font());
    const int textHeight = metrics.boundingRect(QStringLiteral("W")).height();
    const int top = (r.top() + (r.bottom() + 1) - textHeight) / 2;
    QString text = caption_;
    text.replace(QLatin1Char('\t'), QStringLiteral("        "));
    const int textWidth = metrics.horizontalAdvance(text);
    int left = r.left();
    if (alignment_ & Qt::AlignRight)
        left = r.right() + 1 - textWidth;
    else if (alignment_ & Qt::AlignHCenter)
        left = r.left() + (r.width() - textWidth) / 2;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(left, top + metrics.ascent(), text);
}

} // namespace tevra::app
