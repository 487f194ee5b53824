// DPanel: a panel whose frame style KwCtl3D replaces the panel's bevels by a thin black frame,
// optionally with an inner three-dimensional edge.
#pragma once

#include "FrameDrawing.h"

#include <QWidget>

namespace tevra::app {

class DPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Lowered, Raised };

    explicit DPanel(QWidget* parent = nullptr);

    DBevelShape KwCtl3D() const { return kwCtl3D_; }
    void setKwCtl3D(DBevelShape style);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    void setPanelColour(const QColor& colour);

    // The rectangle that is filled and holds the caption.
    QRect contentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawBevel(QPainter& painter, QRect& r, Bevel bevel) const;

    DBevelShape kwCtl3D_ = obs3d;
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    QColor colour_;
    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::None;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

} // namespace tevra::app
