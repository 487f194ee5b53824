// Painting an inserted fragment: while it follows the mouse its frame with the diagonals and
// centre lines is drawn in XOR at the mouse; dropped, it is drawn as an entity of layer 12 with
// the outline of its own shape (the sections' bodies and a square at each object). The pictures
// are left in test-output/model/fragment-following.png and fragment-dropped.png.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/TestOutput.h"

#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

class PaintHost : public FixedViewHost {
public:
    PaintHost() : FixedViewHost(800, 600) {}
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    Canvas* paintCanvas() override { return canvas; }
    storage::SymbolLibrary symbols{networkSymbolFile(), 1.0f};
    Canvas* canvas = nullptr;
};

// The ink (pixels that are not white) in a square round a point.
int InkAround(const ImageCanvas& canvas, PixelPoint p, int half)
{
    int ink = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            if ((canvas.image().pixel(p.x + dx, p.y + dy) & 0xFFFFFFu) != 0xFFFFFFu)
                ++ink;
    return ink;
}

TEST(FragmentPaint, FollowingTheMouseThenDropped)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    PaintHost host;
    auto shape = makeNetworkShape(host);
    // 500 world units a pixel, the view's middle at about (-56000, 41500).
    const auto at = [](int32_t x, int32_t y) { return WorldPoint{x * 5 / 2 - 56000, y * 5 / 2 + 41500}; };
    DObject& a = placeObject(*shape, 0, at(-60000, 30000));
    DObject& b = placeObject(*shape, 4, at(-20000, 30000));
    ASSERT_NE(drawSection(*shape, a, {}, b), nullptr);

    auto source = makeNetworkShape(host);
    DObject& c = placeObject(*source, 0, at(-60000, -20000));
    DObject& d = placeObject(*source, 4, at(-20000, -20000));
    DObject& e = placeObject(*source, 7, at(-20000, -50000));
    ASSERT_NE(drawSection(*source, c, {}, d), nullptr);
    ASSERT_NE(drawSection(*source, d, {}, e), nullptr);
    // One inside the frame, reached by a section with a bend.
    DObject& f = placeObject(*source, 7, at(-45000, -38000));
    ASSERT_NE(drawSection(*source, c, {at(-45000, -20000)}, f), nullptr);
    DObject* ownObject = &f;

    ImageCanvas canvas(host.viewWidth(), host.viewHeight());
    canvas.clear(shape->colors().background);
    shape->RebuildIndexes();
    shape->UpdateVisible();
    shape->Paint(canvas);
    host.canvas = &canvas;

    DInsertedFragment* fragment = DInsertedFragment::CreateFromShape(*shape, std::move(source));
    const PixelPoint mouse = shape->WorldToScreen(at(20000, 10000));
    fragment->createMouseMove(*shape, 0, mouse.x, mouse.y);
    ASSERT_TRUE(canvas.image().save(testOutputPath("fragment-following.png")));
    // The frame's corner sits at the snapped mouse point; its diagonals cross in its middle.
    const WorldPoint drop = *fragment->dropPoint();
    const int32_t width = fragment->vertices()[1].x - fragment->vertices()[0].x;
    const int32_t height = fragment->vertices()[0].y - fragment->vertices()[3].y;
    const PixelPoint corner = shape->WorldToScreen(drop);
    const PixelPoint middle = shape->WorldToScreen({drop.x + width / 2, drop.y - height / 2});
    EXPECT_GT(InkAround(canvas, corner, 1), 0);
    EXPECT_GT(InkAround(canvas, middle, 1), 0);

    fragment->createKeyDown(*shape, 13, 0);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    canvas.clear(shape->colors().background);
    shape->Paint(canvas);
    ASSERT_TRUE(canvas.image().save(testOutputPath("fragment-dropped.png")));
    const PixelPoint object = shape->WorldToScreen(ownObject->vertices().front());
    EXPECT_GT(InkAround(canvas, object, 3), 0) << "the square of an object of the own shape";
    const PixelPoint frameCorner = shape->WorldToScreen(fragment->vertices()[2]);
    EXPECT_GT(InkAround(canvas, frameCorner, 1), 0) << "the frame";
    EXPECT_EQ(InkAround(canvas, shape->WorldToScreen(at(-60000, -40000)), 3), 0) << "nothing where nothing is drawn";
    host.canvas = nullptr;
}

} // namespace
} // namespace tevra::model::testing
