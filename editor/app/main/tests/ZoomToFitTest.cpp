// "Показать все" and the other zoom commands against the pixels of the drawing, on
// the product's demo and on a wide and a tall scheme drawn with the object tool: after "Показать
// все" every entity the scheme shows lies inside the paint box with its ten-pixel margin (each
// entity's rectangle as the painter draws it, and no pixel of the drawing in the margin band of
// the painted picture), and after every zoom command (Показать все, Приблизить, Отдалить, numeric
// + and −, Приблизить в окне) the status bar's scale 1:d agrees with the drawing: two vertical
// lines a known distance apart lie that distance × pixels per millimetre ÷ d apart in the picture.
// The paint box is larger than the screen the trackbars refer to here (the test screen is 800 ×
// 600, the window 1600 × 1000), as it is smaller than a real one in the editor: the drawing is
// centred on the paint box all the same.
#include "DemoWindowFixture.h"

#include "editor/app/main/windows/ZoomToFit.h"
#include "editor/model/core/Colors.h"
#include "editor/model/qt/ImageCanvas.h"
#include "editor/model/selection/SelectedFragment.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <set>

namespace tevra::app {
namespace {

using namespace tevra::model;

// The colour of the two measuring lines: no entity of the demo or of a new scheme has it.
constexpr Colour kMeasureColour = 0x00FF00; // green

QColor painted(Colour colour)
{
    return QColor::fromRgb(colourToRgb(colour));
}

class ZoomToFitTest : public testing::DemoWindowFixture {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        window->resize(1600, 1000);
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    DShape& shape() { return active->Shape(); }

    // The scale the status bar shows: d of "1: d".
    int32_t shownDenominator() const
    {
        const QString text = window->statusPanel(1)->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("1: "))) << text.toStdString();
        return text.mid(3).toInt();
    }

    // Two vertical lines of the measuring colour, `apart` world units apart about `centre`, `tall`
    // high, drawn in the scheme with the model's own classes.
    void addMeasuringLines(WorldPoint centre, int32_t apart, int32_t tall)
    {
        lineXs_ = {centre.x - apart / 2, centre.x + apart / 2};
        lineMiddleY_ = centre.y;
        lineTall_ = tall;
        for (const int32_t x : lineXs_)
            testing::addPolyline<DPolyline>(
                shape(), testing::polylineParams(kKindPolyline, {{x, centre.y - tall / 2}, {x, centre.y + tall / 2}},
                                                 kMeasureColour));
        shape().packLayers();
        shape().RebuildIndexes();
        shape().UpdateVisible();
        active->ApplyScale();
        settle();
    }

    // The picture of the paint box as the window painted it last.
    QImage picture()
    {
        active->frmPaint()->PaintBox()->repaint();
        settle();
        return active->frmPaint()->PaintCanvas().image().copy();
    }

    // The columns of the two measuring lines in the picture: on a row of their span that crosses
    // both and nothing else of their colour (another entity may cover a line on some rows).
    std::vector<double> measuringColumns(const QImage& image)
    {
        const QColor green = painted(kMeasureColour);
        const int32_t from = std::max(0, shape().WorldToScreenY(lineMiddleY_ + lineTall_ / 2) + 2);
        const int32_t to = std::min(image.height() - 1, shape().WorldToScreenY(lineMiddleY_ - lineTall_ / 2) - 2);
        for (int32_t row = from; row <= to; ++row) {
            std::vector<double> centres;
            int start = -1;
            for (int x = 0; x <= image.width(); ++x) {
                const bool on = x < image.width() && image.pixelColor(x, row) == green;
                if (on && start < 0)
                    start = x;
                if (!on && start >= 0) {
                    centres.push_back((start + x - 1) / 2.0);
                    start = -1;
                }
            }
            if (centres.size() == 2)
                return centres;
        }
        return {};
    }

    // After a zoom command: the status bar shows the zoom, and the two lines lie as far apart in
    // the picture as that scale makes their distance.
    void expectTheLabelAgreesWithTheDrawing(const std::string& command)
    {
        SCOPED_TRACE(command);
        settle();
        const int32_t d = shownDenominator();
        EXPECT_EQ(d, roundEven(1.0L / shape().view().scale().Zoom));
        const std::vector<double> columns = measuringColumns(picture());
        ASSERT_EQ(columns.size(), 2u) << "the two lines are not both in view at 1:" << d;
        const double expected = (lineXs_[1] - lineXs_[0]) * shape().view().pixelsPerMmX() / d;
        EXPECT_NEAR(columns[1] - columns[0], expected, 1.0)
            << "at the label 1:" << d << " the lines are " << columns[1] - columns[0] << " px apart";
    }

    // Every entity the scheme shows, each visible layer's entities not removed that are drawn at
    // the scale, lies `margin` pixels or more inside the paint box; and the margin band of the
    // picture holds nothing of the drawing (only the background, the sheet's frame and the grid).
    void expectEverythingInsideWithItsMargin(const std::string& scheme)
    {
        SCOPED_TRACE(scheme);
        settle();
        DShape& s = shape();
        const int32_t width = s.ViewWidth();
        const int32_t height = s.ViewHeight();
        ASSERT_GT(width, 1000);
        ASSERT_GT(height, 600);
        int drawn = 0;
        for (int number = 0; number < kLayerCount; ++number) {
            if (!s.layer(number).visible())
                continue;
            for (DEntity* entity : s.layer(number).entities()) {
                if (entity == nullptr || entity->testState(kStateRemoved))
                    continue;
                entity->calcBounds();
                const PixelRect r = entity->calcBoundsFor(s); // in the paint box's pixels
                if (!entity->testState(kStateDrawable))
                    continue;
                ++drawn;
                EXPECT_TRUE(r.left >= kZoomAllMargin && r.top >= kZoomAllMargin &&
                            r.right <= width - 1 - kZoomAllMargin && r.bottom <= height - 1 - kZoomAllMargin)
                    << "layer " << number << " kind " << int(entity->kind()) << " at " << r.left << "," << r.top
                    << " - " << r.right << "," << r.bottom << " in " << width << " x " << height;
            }
        }
        EXPECT_GT(drawn, 3);
        const QImage image = picture();
        ASSERT_EQ(image.width(), width);
        ASSERT_EQ(image.height(), height);
        const std::set<QRgb> allowed = {painted(s.colors().background).rgb(), painted(s.colors().sheetFrame).rgb(),
                                        painted(s.colors().grid).rgb()};
        int inBand = 0;
        QPoint first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool band = x < kZoomAllMargin || y < kZoomAllMargin || x >= width - kZoomAllMargin ||
                                  y >= height - kZoomAllMargin;
                if (band && !allowed.count(image.pixel(x, y) | 0xFF000000u)) {
                    if (inBand++ == 0)
                        first = {x, y};
                }
            }
        }
        EXPECT_EQ(inBand, 0) << "pixels of the drawing in the margin band, the first at " << first.x() << ","
                             << first.y();
        // The drawing fills the paint box in one direction at least: one step nearer would not fit.
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (image.pixel(x, y) == painted(kMeasureColour).rgb() ||
                    !allowed.count(image.pixel(x, y) | 0xFF000000u)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_TRUE(right - left > 0.9 * (width - 2 * kZoomAllMargin) ||
                    bottom - top > 0.9 * (height - 2 * kZoomAllMargin))
            << right - left << " x " << bottom - top << " in " << width << " x " << height;
        EXPECT_TRUE(image.save(testing::testOutputPath(QString::fromStdString("zoom_all_" + scheme + ".png"))));
    }

    // Every zoom command in turn, each checked against the pixels.
    void runEveryZoomCommand()
    {
        active->menuItem("mnZoomAll")->trigger();
        expectTheLabelAgreesWithTheDrawing("Показать все");
        active->menuItem("mnZoomIn")->trigger();
        expectTheLabelAgreesWithTheDrawing("Приблизить");
        active->menuItem("mnZoomOut")->trigger();
        expectTheLabelAgreesWithTheDrawing("Отдалить");
        QWidget* paintBox = active->frmPaint()->PaintBox();
        paintBox->setFocus();
        QTest::keyClick(paintBox, Qt::Key_Plus, Qt::KeypadModifier);
        expectTheLabelAgreesWithTheDrawing("numeric +");
        QTest::keyClick(paintBox, Qt::Key_Plus, Qt::KeypadModifier);
        expectTheLabelAgreesWithTheDrawing("numeric + twice");
        QTest::keyClick(paintBox, Qt::Key_Minus, Qt::KeypadModifier);
        expectTheLabelAgreesWithTheDrawing("numeric -");
        // "Приблизить в окне": a band dragged round the two lines.
        window->action("acZoom")->trigger();
        const PixelPoint a = shape().WorldToScreen({lineXs_[0] - 5000, lineMiddleY_ + 5000});
        const PixelPoint b = shape().WorldToScreen({lineXs_[1] + 5000, lineMiddleY_ - 5000});
        const int32_t before = shownDenominator();
        send(QEvent::MouseButtonPress, {a.x, a.y}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, {(a.x + b.x) / 2, (a.y + b.y) / 2}, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, {b.x, b.y}, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {b.x, b.y}, Qt::LeftButton, Qt::NoButton);
        EXPECT_LT(shownDenominator(), before) << "the band zoomed in";
        expectTheLabelAgreesWithTheDrawing("Приблизить в окне");
        // The band's middle (its corners as the tool took them, on the grid) is the paint box's.
        const WorldPoint start = shape().rubberBand().start();
        const WorldPoint end = shape().rubberBand().end();
        const PixelPoint middle =
            shape().WorldToScreen({start.x + (end.x - start.x) / 2, start.y + (end.y - start.y) / 2});
        EXPECT_NEAR(middle.x, shape().ViewWidth() / 2.0, 2.0);
        EXPECT_NEAR(middle.y, shape().ViewHeight() / 2.0, 2.0);
        window->action("acSelect")->trigger();
        active->menuItem("mnZoomAll")->trigger();
        expectTheLabelAgreesWithTheDrawing("Показать все again");
    }

    // A new scheme with objects placed by the object tool at 1:2000 at the given places of the
    // paint box (fractions of its width and height), the first a heat source (symbol 0), the
    // others consumers (symbol 7). The world point at the middle of the paint box.
    WorldPoint drawNewScheme(const std::vector<std::pair<double, double>>& at)
    {
        TfrmEdMain* made = createScheme(dir.path() / "nets");
        EXPECT_NE(made, nullptr) << firstMessage();
        if (made == nullptr)
            return {};
        active = made;
        box = made->frmPaint()->PaintBox();
        settle();
        made->RecomputeZoom(1.0 / 2000);
        made->ApplyScale();
        settle();
        DLayer& objects = shape().layer(kLayerObjects);
        const int32_t width = shape().ViewWidth();
        const int32_t height = shape().ViewHeight();
        for (size_t i = 0; i < at.size(); ++i) {
            made->Insertion().choices().ChosenObject = i == 0 ? 0 : 7;
            window->action("acObjects")->trigger();
            const int32_t before = objects.LiveCount();
            click({static_cast<int>(at[i].first * width), static_cast<int>(at[i].second * height)});
            EXPECT_TRUE(testing::waitForDrawingPress(*active));
            EXPECT_EQ(objects.LiveCount(), before + 1) << "object " << i << " " << firstMessage();
        }
        window->action("acSelect")->trigger();
        settle();
        return shape().ScreenToWorld({width / 2, height / 2});
    }

    TfrmEdMain* active = nullptr;
    std::array<int32_t, 2> lineXs_{};
    int32_t lineMiddleY_ = 0;
    int32_t lineTall_ = 0;
};

TEST_F(ZoomToFitTest, TheDemoShowsWholeAndItsScaleAgreesWithItsPixelsForEveryZoomCommand)
{
    active = editor;
    // The measuring lines 200 m apart (400 pixels at 1:2000) in the middle of the demo.
    WorldPoint low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
    for (DEntity* entity : shape().layer(kLayerObjects).entities())
        if (entity != nullptr && !entity->vertices().empty()) {
            low = {std::min(low.x, entity->vertices().front().x), std::min(low.y, entity->vertices().front().y)};
            high = {std::max(high.x, entity->vertices().front().x), std::max(high.y, entity->vertices().front().y)};
        }
    ASSERT_GT(high.x - low.x, 300000) << "the demo is some 700 m wide";
    addMeasuringLines({low.x + (high.x - low.x) / 2, low.y + (high.y - low.y) / 2}, 200000, 100000);

    active->menuItem("mnZoomAll")->trigger();
    expectEverythingInsideWithItsMargin("demo");
    runEveryZoomCommand();

    // Everything inside with its margin again after the other commands.
    active->menuItem("mnZoomAll")->trigger();
    expectEverythingInsideWithItsMargin("demo_again");
    // Undo takes "Показать все" back as one step.
    const double zoom = shape().view().scale().Zoom;
    active->menuItem("mnZoomIn")->trigger();
    active->mnUndoClick();
    EXPECT_DOUBLE_EQ(shape().view().scale().Zoom, zoom);
}

// A scheme much wider than high, drawn across the whole paint box at 1:2000: a heat source at
// the far left, consumers along to the far right; then one much higher than wide. The source's
// symbol and the captions at the edges are inside with their margin.
TEST_F(ZoomToFitTest, AWideAndATallSchemeShowWholeWithTheSymbolsAtTheirEdges)
{
    const WorldPoint wide = drawNewScheme({{0.01, 0.5}, {0.3, 0.52}, {0.6, 0.48}, {0.97, 0.5}});
    ASSERT_FALSE(HasFailure());
    addMeasuringLines(wide, 200000, 12000);
    active->menuItem("mnZoomAll")->trigger();
    expectEverythingInsideWithItsMargin("wide");
    runEveryZoomCommand();

    const WorldPoint tall = drawNewScheme({{0.5, 0.01}, {0.52, 0.3}, {0.48, 0.6}, {0.5, 0.97}});
    ASSERT_FALSE(HasFailure());
    addMeasuringLines(tall, 10000, 300000);
    active->menuItem("mnZoomAll")->trigger();
    expectEverythingInsideWithItsMargin("tall");
    runEveryZoomCommand();
}

// A fragment selected: "Показать все" shows the fragment whole with its frame.
TEST_F(ZoomToFitTest, ASelectedFragmentShowsWholeWithItsFrame)
{
    active = editor;
    active->menuItem("mnZoomAll")->trigger();
    // The objects of the left half selected with the select tool's frame.
    window->action("acSelect")->trigger();
    const int32_t width = shape().ViewWidth();
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {width / 4, shape().ViewHeight() / 2}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {width / 2, shape().ViewHeight() - 5}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {width / 2, shape().ViewHeight() - 5}, Qt::LeftButton, Qt::NoButton);
    ASSERT_GE(shape().SelectedCount(), 2);
    DEntity* fragment = shape().selection()->GetSelectionEntity();
    ASSERT_NE(fragment, nullptr);
    const double before = shape().view().scale().Zoom;
    active->menuItem("mnZoomAll")->trigger();
    settle();
    EXPECT_GT(shape().view().scale().Zoom, before) << "the fragment is smaller than the whole";
    auto* frame = dynamic_cast<DSelectedFragment*>(shape().selection()->GetSelectionEntity());
    ASSERT_NE(frame, nullptr);
    frame->calcBounds();
    const PixelRect r = frame->FrameRect(shape());
    EXPECT_GE(r.left, kZoomAllMargin);
    EXPECT_GE(r.top, kZoomAllMargin);
    EXPECT_LE(r.right, shape().ViewWidth() - 1 - kZoomAllMargin);
    EXPECT_LE(r.bottom, shape().ViewHeight() - 1 - kZoomAllMargin);
}

} // namespace
} // namespace tevra::app
