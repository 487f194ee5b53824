// What the select tool keeps between mouse events belongs to the document being edited: a turn
// begun in one window and one begun in another each keep their own angle until released.
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/NetworkScheme.h"

#include "editor/model/core/NullCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tevra::model::testing {
namespace {

// A window of its own: its host, paint canvas and document with one source at the origin.
struct Window {
    Window()
    {
        host.canvas = &canvas;
        shape = makeNetworkShape(host);
        source = &placeObject(*shape, 0, {0, 0});
        shape->setRotateMode(true);
    }
    // A left press on the source and a move towards the world point, the button held.
    void turnTowards(WorldPoint to)
    {
        const PixelPoint a = shape->WorldToScreen({0, 0});
        const PixelPoint b = shape->WorldToScreen(to);
        shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, a.x, a.y);
        shape->SelectToolMouseMove(kShiftLeftButton, a.x + 1, a.y - 1);
        shape->SelectToolMouseMove(kShiftLeftButton, b.x, b.y);
        released = b;
    }
    void release() { shape->SelectToolMouseUp(kButtonLeft, 0, released.x, released.y); }
    double angle() const { return std::fmod(source->angle() + 2 * std::numbers::pi, 2 * std::numbers::pi); }

    NullCanvas canvas;
    NetworkHost host;
    std::unique_ptr<DShape> shape;
    DObject* source = nullptr;
    PixelPoint released;
};

TEST(EditToolState, TurnsInTwoWindowsEachKeepTheirOwnAngle)
{
    Window first;
    Window second;
    first.turnTowards({0, 30000});   // straight above: a quarter turn
    second.turnTowards({-30000, 0}); // to the left: half a turn
    first.release();
    second.release();
    EXPECT_NEAR(first.angle(), std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(second.angle(), std::numbers::pi, 1e-6);
    registerTestEntities();
}

} // namespace
} // namespace tevra::model::testing
