// The frames of DBevel and DPanel, pixel by pixel, and their KwCtl3D setter.
#include "gui/widgets/DBevel.h"
#include "gui/widgets/DPanel.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

class FramedControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }
    static QImage render(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3)); // a colour no control paints
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
};

TEST_F(FramedControlsTest, BevelFrameStyles)
{
    DBevel bevel;
    bevel.resize(40, 30);
    const QRgb highlight = bevel.palette().color(QPalette::Light).rgb();
    const QRgb shadow = bevel.palette().color(QPalette::Dark).rgb();
    ASSERT_NE(highlight, shadow);

    bevel.setKwCtl3D(obsPlain);
    QImage plain = render(bevel);
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 0}, {0, 15}})
        EXPECT_EQ(at(plain, x, y), QColor(Qt::black).rgb()) << x << "," << y;
    EXPECT_EQ(at(plain, 1, 1), QColor(1, 2, 3).rgb()) << "plain: nothing inside the black frame";

    for (DBevelShape style : {DBevelShape(obs3d), DBevelShape(obsPlain | obs3d)}) {
        bevel.setKwCtl3D(style);
        QImage framed = render(bevel);
        EXPECT_EQ(at(framed, 0, 0), QColor(Qt::black).rgb());
        EXPECT_EQ(at(framed, 1, 1), highlight);
        EXPECT_EQ(at(framed, 1, 27), highlight); // left edge, above the bottom line
        EXPECT_EQ(at(framed, 37, 1), highlight); // top edge up to W - 3
        EXPECT_EQ(at(framed, 38, 1), shadow);    // the shadow starts at (W - 2, 1)
        EXPECT_EQ(at(framed, 38, 28), shadow);
        EXPECT_EQ(at(framed, 1, 28), shadow); // bottom line runs to x = 1
        EXPECT_EQ(at(framed, 2, 2), QColor(1, 2, 3).rgb());
    }
}

TEST_F(FramedControlsTest, BevelWithoutFrameStyleDrawsTheBoxes)
{
    DBevel bevel;
    bevel.resize(20, 10);
    bevel.setKwCtl3D(0);
    bevel.setBevelStyle(DBevel::Style::Lowered);
    const QImage image = render(bevel);
    const QRgb shadow = bevel.palette().color(QPalette::Dark).rgb();
    const QRgb highlight = bevel.palette().color(QPalette::Light).rgb();
    EXPECT_EQ(at(image, 0, 0), shadow); // the first box (0,0)-(W-2,H-2) in the first colour
    EXPECT_EQ(at(image, 18, 8), shadow);
    EXPECT_EQ(at(image, 19, 9), highlight); // the second box (1,1)-(W-1,H-1) shows outside it
    EXPECT_EQ(at(image, 1, 1), highlight);
}

TEST_F(FramedControlsTest, PanelFillsAndCentresItsCaptionInsideTheFrame)
{
    DPanel panel;
    panel.resize(120, 40);
    panel.setPanelColour(QColor(200, 220, 240));
    EXPECT_EQ(panel.contentRect(), QRect(2, 2, 116, 36)) << "[obs3d]: 2 pixels smaller on each side";
    panel.setKwCtl3D(obsPlain);
    EXPECT_EQ(panel.contentRect(), QRect(1, 1, 118, 38)) << "[obsPlain]: 1 pixel smaller";

    panel.setCaption(QStringLiteral("Сетка"));
    const QImage image = render(panel);
    EXPECT_EQ(at(image, 0, 0), QColor(Qt::black).rgb());
    EXPECT_EQ(at(image, 1, 1), QColor(200, 220, 240).rgb());
    EXPECT_EQ(at(image, 118, 38), QColor(200, 220, 240).rgb());
    // Some caption pixels lie around the centre, none near the edges.
    int captionPixels = 0;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 119; ++x)
            if (at(image, x, y) != QColor(200, 220, 240).rgb()) {
                ++captionPixels;
                EXPECT_GT(x, 20);
                EXPECT_LT(x, 100);
            }
    EXPECT_GT(captionPixels, 10);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Shown on screen, a control repaints when its frame style changes and not when it is set again.
TEST_F(FramedControlsTest, SettingTheSameFrameStyleDoesNotRepaint)
{
    DBevel bevel;
    DPanel panel;
    EXPECT_EQ(bevel.KwCtl3D(), obs3d) << "constructed with [obs3d]";
    EXPECT_EQ(bevel.shape(), DBevel::Shape::Frame);
    PaintCounter bevelPaints;
    PaintCounter panelPaints;
    for (auto [widget, counter] : {std::pair<QWidget*, PaintCounter*>{&bevel, &bevelPaints}, {&panel, &panelPaints}}) {
        widget->resize(40, 30);
        widget->show();
        for (int i = 0; i < 100 && !(widget->windowHandle() && widget->windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(widget->windowHandle() && widget->windowHandle()->isExposed());
        QApplication::processEvents();
        widget->installEventFilter(counter);
    }
    bevel.setKwCtl3D(obs3d);
    panel.setKwCtl3D(obs3d);
    QApplication::processEvents();
    EXPECT_EQ(bevelPaints.paints, 0);
    EXPECT_EQ(panelPaints.paints, 0);
    bevel.setKwCtl3D(obsPlain);
    panel.setKwCtl3D(obsPlain);
    QApplication::processEvents();
    EXPECT_GE(bevelPaints.paints, 1);
    EXPECT_GE(panelPaints.paints, 1);
}

} // namespace
} // namespace tevra::app
