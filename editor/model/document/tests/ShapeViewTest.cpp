// The view transform, grid bookkeeping and snapping, hit tolerance, vector angles and zoom.
#include "editor/model/testsupport/RecordingCanvases.h"
#include "editor/model/testsupport/WindowlessTestHost.h"
#include "editor/model/testsupport/SampleScheme.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

namespace tevra::model::testing {
namespace {

class ShapeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    }
    // Grid step `step` world units at `pixelsPerUnit`.
    void setScale(int32_t step, double pixelsPerUnit)
    {
        shape->view().scale().StepX = shape->view().scale().StepY = step;
        shape->view().scale().PixelsPerUnitX = shape->view().scale().PixelsPerUnitY = pixelsPerUnit;
        shape->UpdateGridStep();
    }
    // Puts the reference point at the given pixel (screen centre 512, 384 minus the origin).
    void setReference(int32_t x, int32_t y)
    {
        shape->view().setOriginOffset({512 - x, 384 - y});
        shape->UpdateGridStep();
    }
    WindowlessTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
};

TEST_F(ShapeViewTest, GridStepInPixelsAndRoundTripWhenFactorIsAtLeastOne)
{
    setScale(5, 2.4);
    EXPECT_EQ(shape->view().gridStepPixelsX(), 12);
    EXPECT_EQ(shape->WorldToScreenX(5) - shape->view().referencePoint().x, 12);
    EXPECT_EQ(shape->WorldToScreenX(1) - shape->view().referencePoint().x, 2); // round(2.4)
    for (int32_t x = -2000; x <= 2000; ++x) {
        ASSERT_EQ(shape->ScreenToWorldX(shape->WorldToScreenX(x)), x) << x;
        ASSERT_EQ(shape->ScreenToWorldY(shape->WorldToScreenY(x)), x) << x;
    }
    EXPECT_LT(shape->WorldToScreenY(100), shape->WorldToScreenY(0)) << "world y grows upwards";
}

TEST_F(ShapeViewTest, ScreenCentreRoundsHalvesToEven)
{
    EXPECT_EQ(shape->GetScreenCentre(), (PixelPoint{512, 384}));
    WindowlessTestHost other(800, 600);
    auto odd = DShape::Create(other, {1921, 1081, 508.0, 286.0}, {}, builtInShapeColors(0));
    EXPECT_EQ(odd->GetScreenCentre(), (PixelPoint{960, 540})); // 960.5 and 540.5 go to even
}

struct GridCase {
    int32_t reference;
    GridLines lines; // the lines j at reference + 12 j lying in 0..800
};

TEST_F(ShapeViewTest, GridLinesInTheViewOnBothSidesOfTheReferencePoint)
{
    setScale(5, 2.4);         // 12-pixel cells
    RectangleRecorder canvas; // painting is run for its bookkeeping
    // View 800 wide; hand-computed first and last lines.
    for (const GridCase& c : {GridCase{400, {-33, 33}}, GridCase{1000, {-83, -17}}, GridCase{-50, {5, 70}}}) {
        setReference(c.reference, 300);
        shape->Paint(canvas);
        const auto& grid = shape->view().gridBookkeeping();
        EXPECT_EQ(grid[0].first, c.lines.first) << c.reference;
        EXPECT_EQ(grid[0].last, c.lines.last) << c.reference;
    }
    // The horizontal lines follow the same rules with the view height 600.
    setReference(400, 300);
    shape->Paint(canvas);
    EXPECT_EQ(shape->view().gridBookkeeping()[1].first, -25);
    EXPECT_EQ(shape->view().gridBookkeeping()[1].last, 25);
}

// The drawing follows the zoom the status bar shows, whatever the grid step: at 1:1538 on a
// screen of 4 pixels per millimetre with a grid of 2.5 m (6.5 pixels a cell, which a whole-pixel
// grid made 7: the drawing 7.7 % larger than the scale said), 400 px at 1:2000 are 520 px.
TEST_F(ShapeViewTest, TheDrawingFollowsTheZoomWhateverTheGridStep)
{
    DScaleParams& scale = shape->view().scale();
    scale.GridRequested = 1;
    scale.RequestedStepX = scale.RequestedStepY = 2500;
    for (const int32_t d : {2000, 1538, 1068, 2620, 7, 3, 1}) {
        scale.Zoom = 1.0 / d;
        shape->view().recomputeScale();
        shape->UpdateGridStep();
        const double pixelsPerUnit = 4.0 / d;
        ASSERT_DOUBLE_EQ(scale.PixelsPerUnitX, pixelsPerUnit) << d;
        // Two points 200 m apart (400 px at 1:2000).
        const int32_t apart = shape->WorldToScreenX(200000) - shape->WorldToScreenX(0);
        EXPECT_NEAR(apart, 200000 * pixelsPerUnit, 1.0) << "1:" << d;
        const int32_t down = shape->WorldToScreenY(-200000) - shape->WorldToScreenY(0);
        EXPECT_NEAR(down, 200000 * pixelsPerUnit, 1.0) << "1:" << d;
        // The mouse position goes back to the world within a pixel.
        EXPECT_NEAR(shape->ScreenToWorldX(shape->WorldToScreenX(123456)), 123456, 1.0 / pixelsPerUnit);
    }
    // The grid lines are drawn where the transform puts their world points, and a snapped point
    // lies on one of them.
    scale.Zoom = 1.0 / 1538;
    shape->view().recomputeScale();
    ASSERT_TRUE(scale.GridShown);
    shape->setExtents({100000000, -100000000, 100000000, -100000000}); // the sheet covers the view
    setReference(400, 300);
    LineRecorder canvas;
    shape->Paint(canvas);
    std::set<int32_t> columns;
    for (const auto& line : canvas.lines)
        if (line.first.x == line.second.x)
            columns.insert(line.first.x);
    ASSERT_GT(columns.size(), 100u);
    for (const int32_t j : {-40, -1, 1, 17, 40})
        EXPECT_TRUE(columns.count(shape->WorldToScreenX(j * scale.StepX))) << j;
    for (const int32_t x : {3, 200, 401, 555, 797}) {
        EXPECT_TRUE(columns.count(shape->SnapScreenX(x))) << x;
        EXPECT_EQ(shape->WorldToScreenX(shape->SnapWorldX(x)), shape->SnapScreenX(x)) << x;
        EXPECT_EQ(shape->SnapWorldX(x) % scale.StepX, 0) << x;
    }
}

TEST_F(ShapeViewTest, SnappingClampsToTheFirstAndLastGridLine)
{
    setScale(5, 2.4);
    setReference(400, 300);
    RectangleRecorder canvas;
    shape->Paint(canvas);
    // Right side: lines at 400, 412, ..., 400 + 33 x 12 = 796.
    EXPECT_EQ(shape->SnapScreenX(417), 412);
    EXPECT_EQ(shape->SnapScreenX(419), 424);
    EXPECT_EQ(shape->SnapScreenX(799), 796) << "beyond the last line: the last line";
    // Left side: lines at 4, 16, ..., 400.
    EXPECT_EQ(shape->SnapScreenX(1), 4) << "before the first line: the first line";
    EXPECT_EQ(shape->SnapScreenY(305), 300);
    EXPECT_EQ(shape->SnapWorldX(417), 5);
    EXPECT_EQ(shape->SnapWorldX(389), -5);
    EXPECT_EQ(shape->SnapWorldY(289), 5);
}

TEST_F(ShapeViewTest, ReferenceMarkerOnlyStrictlyInsideTheView)
{
    setScale(5, 2.4);
    struct Case {
        int32_t x, y;
        bool drawn;
    };
    for (const Case& c : {Case{400, 300, true}, Case{0, 300, false}, Case{800, 300, false}, Case{400, 600, false},
                          Case{-5, 300, false}, Case{1, 1, true}}) {
        setReference(c.x, c.y);
        RectangleRecorder canvas;
        shape->Paint(canvas);
        const PixelRect marker{c.x - 3, c.y - 3, c.x + 3, c.y + 3};
        const bool drawn =
            std::find(canvas.rectangles.begin(), canvas.rectangles.end(), marker) != canvas.rectangles.end();
        EXPECT_EQ(drawn, c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(ShapeViewTest, HitToleranceIsFivePixelsRoundedToEven)
{
    auto object = makeEntity<TestObject>(*shape, makeParams(kKindObject, {{0, 0}}), kKindObject);
    shape->view().scale().PixelsPerUnitX = shape->view().scale().PixelsPerUnitY = 2.0; // round(2.5) = 2
    EXPECT_TRUE(object->hitTest(*shape, {-2, 0}));
    EXPECT_TRUE(object->hitTest(*shape, {2, 2}));
    EXPECT_FALSE(object->hitTest(*shape, {-3, 0}));
    shape->view().scale().PixelsPerUnitX = shape->view().scale().PixelsPerUnitY = 1.5; // round(3.33) = 3
    EXPECT_TRUE(object->hitTest(*shape, {3, -3}));
    EXPECT_FALSE(object->hitTest(*shape, {0, 4}));
}

TEST(VectorAngles, TableOfDirections)
{
    const double pi = std::numbers::pi;
    struct Case {
        double x1, y1, x2, y2, screen, world;
    };
    for (const Case& c :
         {Case{0, 0, 1, 0, pi, pi}, Case{1, 0, 0, 0, 0, 0}, Case{0, 0, 0, 1, pi / 2, 3 * pi / 2},
          Case{0, 0, 0, -1, 3 * pi / 2, pi / 2}, Case{5, 5, 5, 5, 0, 0}, Case{0, 0, -1, -1, 7 * pi / 4, pi / 4}}) {
        EXPECT_NEAR(VectorAngleScreen(c.x1, c.y1, c.x2, c.y2), c.screen, 1e-12);
        EXPECT_NEAR(VectorAngle(c.x1, c.y1, c.x2, c.y2), c.world, 1e-12);
    }
    // A point right of the anchor turned by pi/2 on screen (y down) lies above it.
    const double turned = VectorAngleScreen(10, 0, 0, 0) + pi / 2;
    EXPECT_NEAR(std::cos(turned) * 10, 0, 1e-9);
    EXPECT_NEAR(-std::sin(turned) * 10, -10, 1e-9) << "above the anchor: a smaller screen y";
}

class RecordingHost : public WindowlessTestHost {
public:
    RecordingHost() : WindowlessTestHost(800, 600) {}
    void recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool add) override
    {
        changes.push_back({before.Zoom, after.Zoom, add});
    }
    void applyScale() override { ++applied; }
    struct Change {
        double before, after;
        bool added;
    };
    std::vector<Change> changes;
    int applied = 0;
};

TEST(ShapeZoom, OutOfRangeZoomIsIgnoredAndAChangeIsRecomputedAndRecorded)
{
    RecordingHost host;
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    shape->SetZoom(1.5, true);
    shape->SetZoom(1e-7, true);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_DOUBLE_EQ(shape->view().scale().Zoom, 0.0005);

    shape->SetZoom(0.001, true);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_DOUBLE_EQ(host.changes[0].before, 0.0005);
    EXPECT_DOUBLE_EQ(host.changes[0].after, 0.001);
    EXPECT_TRUE(host.changes[0].added);
    EXPECT_EQ(host.applied, 1);
    EXPECT_DOUBLE_EQ(shape->view().scale().PixelsPerUnitX, 0.004);
    EXPECT_EQ(shape->view().scale().StepX, 250);
}

} // namespace
} // namespace tevra::model::testing
