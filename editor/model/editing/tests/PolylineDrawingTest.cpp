// Polylines drawn by mouse to their end: a drawing finished by a double click is committed to its
// layer through the document's tools, and the drawn entity is freed once whatever ends it.
#include "editor/model/testsupport/PolylineDrawingFixture.h"
#include "editor/model/editing/FixedViewHost.h"

#include "editor/model/document/MouseInput.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

using PolylineTest = PolylineTestOver<FixedViewHost>;

TEST_F(PolylineTest, LeftPressesAddVerticesAndADoubleClickFinishes)
{
    setScale(0.0005, 5000); // grid shown, 10 pixels a step
    DPolyline& line = startDrawing({402, 294});
    const WorldPoint a{-55000, 45000};
    ASSERT_EQ(line.vertices(), (PointArray{a, a}));

    // The floating end follows the mouse snapped to the nearest grid node.
    line.createMouseMove(*shape, 0, 404, 297);
    EXPECT_EQ(line.vertices().back(), a);
    // The grid lines left of the reference point x = 512 lie at 2, 12, ..., 502, 512: 508 snaps
    // to 512, world x 0; 296 snaps to the line 294 above the reference point y = 384.
    line.createMouseMove(*shape, 0, 508, 296);
    const WorldPoint snapped{0, 45000};
    EXPECT_EQ(line.vertices().back(), snapped);
    EXPECT_EQ(host.status, ansi("Длина: 55 [55] (м) ;   Площадь: 0 кв. м"));

    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 508, 296);
    EXPECT_EQ(line.vertices().size(), 3u);
    line.createMouseMove(*shape, 0, 512, 204);
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 512, 204);
    ASSERT_EQ(line.vertices().size(), 4u);
    // The double click's first press added a duplicate, which the double click drops.
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 512, 204);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    ASSERT_EQ(shape->layer(3).Count(), 1);
    DEntity& done = *shape->layer(3).GetEntity(0);
    EXPECT_EQ(&done, &line);
    EXPECT_EQ(done.vertices(), (PointArray{a, snapped, {0, 90000}}));
    EXPECT_EQ(done.keyPoints().size(), 3u);
    EXPECT_EQ(done.boundsTopLeft(), (WorldPoint{-55000, 90000}));
}

TEST_F(PolylineTest, DoubleClickWithTooFewVerticesGoesOnDrawing)
{
    setScale(0.0005, 5000);
    // A polyline with only its press vertex and the floating end.
    DPolyline& line = startDrawing({402, 294});
    line.createMouseMove(*shape, 0, 452, 294);
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 452, 294);
    EXPECT_EQ(shape->creation().entity(), &line);
    EXPECT_EQ(line.vertices().size(), 2u);
    line.createMouseDown(*shape, kButtonRight, kShiftRightButton, 452, 294);
    ASSERT_EQ(shape->creation().entity(), nullptr);

    // A polygon with two fixed vertices: the double click drops the duplicate and goes on.
    DPolygon& ring = startDrawing<DPolygon>({402, 294});
    ring.createMouseMove(*shape, 0, 452, 294);
    ring.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, 294);
    ring.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 452, 294);
    EXPECT_EQ(shape->creation().entity(), &ring);
    EXPECT_EQ(ring.vertices().size(), 2u);
    EXPECT_EQ(shape->layer(3).Count(), 0);
    // The last vertex floats again: fixed once more, a third vertex lets it finish.
    ring.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, 294);
    ring.createMouseMove(*shape, 0, 452, 244);
    ring.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, 244);
    ring.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 452, 244);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    ASSERT_EQ(shape->layer(3).Count(), 1);
    EXPECT_EQ(shape->layer(3).GetEntity(0)->vertices(),
              (PointArray{{-55000, 45000}, {-30000, 45000}, {-30000, 70000}}));
}

// A polyline that counts how often it is freed.
class CountedPolyline : public DPolyline {
public:
    explicit CountedPolyline(int& freed) : freed_(freed) {}
    ~CountedPolyline() override { ++freed_; }

private:
    int& freed_;
};

TEST_F(PolylineTest, TheDrawnEntityIsFreedOnceWhateverEndsTheDrawing)
{
    setScale(0.0005, 5000);
    const auto begin = [this](int& freed) -> DPolyline& {
        auto line = std::make_unique<CountedPolyline>(freed);
        line->create(*shape, makeParams(kKindPolyline, {{0, 0}}));
        DPolyline& drawn = *line;
        shape->creation().Begin(std::move(line));
        return drawn;
    };
    int cancelled = 0;
    begin(cancelled).createMouseDown(*shape, kButtonRight, kShiftRightButton, 452, 294);
    EXPECT_EQ(cancelled, 1) << "a cancelled drawing is freed at once";

    int committed = 0;
    DPolyline& line = begin(committed);
    line.createMouseMove(*shape, 0, 452, 294);
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, 294);
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 452, 294);
    EXPECT_EQ(committed, 0) << "a finished polyline lives in its layer";

    int open = 0;
    begin(open);
    shape.reset();
    EXPECT_EQ(open, 1) << "closing the document frees the polyline being drawn";
    EXPECT_EQ(committed, 1) << "and its layer frees the finished one";
}

TEST_F(PolylineTest, FilledPolygonGoesToLayerOne)
{
    setScale(0.0005, 5000);
    DFilledPolygon& filled = startDrawing<DFilledPolygon>({402, 294});
    for (PixelPoint p : {PixelPoint{452, 294}, PixelPoint{452, 244}}) {
        filled.createMouseMove(*shape, 0, p.x, p.y);
        filled.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    }
    filled.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 452, 244);
    ASSERT_EQ(shape->layer(1).Count(), 1);
    EXPECT_EQ(shape->layer(1).GetEntity(0)->layerNumber(), 1);
    EXPECT_TRUE(shape->layer(1).GetEntity(0)->keyPoints().front()->previous != nullptr) << "a ring";
}

} // namespace
} // namespace tevra::model::testing
