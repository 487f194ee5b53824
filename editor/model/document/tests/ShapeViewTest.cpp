// The view transform, grid bookkeeping and snapping, hit tolerance, vector angles and zoom.
#include "editor/model/testsupport/RecordingCanvases.h"
#include "editor/model/testsupport/WindowlessTestHost.h"
#include "editor/model/testsupport/SampleScheme.h"

#include <gtest/gtest.h>

#include <numbers>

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
    GridSide before; // left (or upper) side
    GridSide after;  // right (or lower) side
};

TEST_F(ShapeViewTest, GridBookkeepingOnBothSidesOfTheReferencePoint)
{
    setScale(5, 2.4);         // 12-pixel cells
    RectangleRecorder canvas; // painting is run for its bookkeeping
    // View 800 wide; hand-computed counts and first lines.
    for (const GridCase& c :
         {GridCase{400, {33, 4}, {33, 400}}, GridCase{1000, {1000 / 12 - 200 / 12 - 1, 4}, {-200 / 12, 1000}},
          GridCase{-50, {-50 / 12, -50 % 12}, {850 / 12 - 50 / 12 - 1, 10}}}) {
        setReference(c.reference, 300);
        shape->Paint(canvas);
        const auto& grid = shape->view().gridBookkeeping();
        EXPECT_EQ(grid[0].count, c.before.count) << c.reference;
        EXPECT_EQ(grid[0].first, c.before.first) << c.reference;
        EXPECT_EQ(grid[1].count, c.after.count) << c.reference;
        EXPECT_EQ(grid[1].first, c.after.first) << c.reference;
    }
    // The horizontal lines follow the same rules with the view height 600.
    setReference(400, 300);
    shape->Paint(canvas);
    EXPECT_EQ(shape->view().gridBookkeeping()[2].count, 25);
    EXPECT_EQ(shape->view().gridBookkeeping()[2].first, 0);
    EXPECT_EQ(shape->view().gridBookkeeping()[3].count, 25);
    EXPECT_EQ(shape->view().gridBookkeeping()[3].first, 300);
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
