// The select tool on texts as the history records it: a text dragged, a caption sliding along its
// line, and the pointer straightened on turns and caption drags.
#include "editor/model/testsupport/HistoryTexts.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include "editor/model/history/TextHistory.h"
#include "editor/model/texts/ResText.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/polylines/Polyline.h"

#include <array>
#include <cstdlib>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

TEST_F(HistoryTexts, ATextDraggedWithTheSelectToolMovesAsOneRecordAndUndoes)
{
    NullCanvas canvas;
    s.host.canvas = &canvas;
    DText& text = static_cast<DText&>(
        s.shape->addEntity(makeText(*s.shape, {10000, 20000}, textParams(*s.shape, {"ТК-1"}, 20, 0, 0))));
    s.shape->RebuildIndexes();
    s.shape->UpdateVisible();
    const std::array<PixelPoint, 4> frame = text.screenFrame(*s.shape);
    const PixelPoint inside{(frame[0].x + frame[2].x) / 2, (frame[0].y + frame[2].y) / 2};
    const PixelPoint to{inside.x + 40, inside.y + 25};
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, inside.x, inside.y);
    ASSERT_TRUE(text.testState(kStateSelected));
    s.shape->SelectToolMouseMove(kShiftLeftButton, inside.x + 10, inside.y + 5);
    s.shape->SelectToolMouseMove(kShiftLeftButton, to.x, to.y);
    s.shape->SelectToolMouseUp(kButtonLeft, 0, to.x, to.y);
    const WorldPoint expected{s.shape->SnapWorldX(to.x), s.shape->SnapWorldY(to.y)};
    EXPECT_EQ(text.vertices().front(), expected);
    ASSERT_EQ(s.history.Count(), 1);
    EXPECT_EQ(s.history.At(0).kind(), HistoryKind::MoveEntity);
    s.history.Undo();
    EXPECT_EQ(text.vertices().front(), (WorldPoint{10000, 20000}));

    // In rotate mode a drag turns it by the direction from the pointer to the vertex (raw screen
    // numbers counted with y upwards): the pointer 60 pixels straight below gives (0, -60), 270
    // degrees, so the angle becomes 0 - 2700 tenths; recorded as a turn.
    s.shape->setRotateMode(true);
    const PixelPoint vertex = text.screenVertex(*s.shape);
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, inside.x, inside.y);
    s.shape->SelectToolMouseMove(kShiftLeftButton, vertex.x + 1, vertex.y + 60);
    s.shape->SelectToolMouseMove(kShiftLeftButton, vertex.x, vertex.y + 60);
    s.shape->SelectToolMouseUp(kButtonLeft, 0, vertex.x, vertex.y + 60);
    s.shape->setRotateMode(false);
    EXPECT_EQ(text.textParams().angle, -2700);
    EXPECT_EQ(s.history.At(s.history.Count() - 1).kind(), HistoryKind::RotateEntity);
    s.history.Undo();
    EXPECT_EQ(text.textParams().angle, 0);
}

TEST_F(HistoryTexts, ACaptionOnALineSlidesItsAnchorAlongTheLineAsOneRecord)
{
    NullCanvas canvas;
    s.host.canvas = &canvas;
    registerTextTestEntities();
    auto owned = std::make_unique<DPolyline>();
    owned->createFromParams(*s.shape, makeParams(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 40000}}));
    DPolyline& line = static_cast<DPolyline&>(s.shape->addEntity(std::move(owned)));
    auto made = makeText<DInLineResText>(*s.shape, {20000, 10000}, textParams(*s.shape, {"Уч-1"}), kKindInLineResText);
    made->placement() = {0, 0.5f};
    made->attachToOwner(*s.shape, line);
    DInLineResText& caption = *made;
    line.setCaption(std::move(made));
    const WorldPoint anchorBefore = caption.anchorPoint();
    ASSERT_EQ(anchorBefore, (WorldPoint{20000, 0}));

    const PixelPoint a = s.shape->WorldToScreen(anchorBefore);
    const PixelPoint b = s.shape->WorldToScreen({40000, 30000}); // on the second segment
    caption.editMouseMove(*s.shape, 0, a.x, a.y);
    ASSERT_TRUE(caption.testState(kStateVertexMove)) << "the pointer on the anchor offers the slide";
    caption.editMouseDown(*s.shape, kButtonLeft, kShiftLeftButton, a.x, a.y);
    caption.editMouseMove(*s.shape, kShiftLeftButton, b.x, b.y);
    caption.editMouseUp(*s.shape, kButtonLeft, 0, b.x, b.y);
    EXPECT_EQ(caption.placement().segment, 1);
    EXPECT_NEAR(caption.placement().position, 0.75f, 0.02f);
    EXPECT_NEAR(caption.anchorPoint().y, 30000, 400);
    ASSERT_EQ(s.history.Count(), 1);
    EXPECT_EQ(s.history.At(0).kind(), HistoryKind::InLineCaptionMove);

    s.history.Undo();
    EXPECT_EQ(caption.placement().segment, 0);
    EXPECT_FLOAT_EQ(caption.placement().position, 0.5f);
    EXPECT_EQ(caption.anchorPoint(), anchorBefore);
    s.history.Redo();
    EXPECT_EQ(caption.placement().segment, 1);
    line.releaseCaption().reset();
}

// Turning a text straightens the pointer against its vertex on screen; dragging a caption by
// itself straightens it against its owner's anchor. The mouse cursor is put on the straightened
// pointer each time.
TEST_F(HistoryTexts, TurnsAndCaptionDragsStraightenThePointerAndPutTheCursorThere)
{
    NullCanvas canvas;
    s.host.canvas = &canvas;
    DText& text = static_cast<DText&>(
        s.shape->addEntity(makeText(*s.shape, {10000, 20000}, textParams(*s.shape, {"ТК-1"}, 20, 0, 0))));
    auto object = makeEntity<TestObject>(*s.shape, makeParams(kKindObject, {{-30000, -20000}}), kKindObject);
    auto made = makeText<DResText>(*s.shape, {-30000, -14000}, textParams(*s.shape, {"ТК-2"}, 16, 2), kKindResText);
    made->params().layer = 10;
    made->attachToOwner(*s.shape, *object);
    s.shape->layer(10).AddEntity(made.get());
    DResText& caption = *made;
    object->setCaption(std::move(made));
    s.shape->addEntity(std::move(object));
    s.shape->RebuildIndexes();
    s.shape->UpdateVisible();
    s.shape->Paint(canvas); // the grid nodes the pointer snaps to are laid out by painting

    // A turn with the pointer 4 pixels beside the vertical 60 pixels below the vertex (under 4
    // degrees): put straight below it, the turn is exactly 270 degrees.
    s.shape->setRotateMode(true);
    const PixelPoint vertex = text.screenVertex(*s.shape);
    const std::array<PixelPoint, 4> frame = text.screenFrame(*s.shape);
    const PixelPoint inside{(frame[0].x + frame[2].x) / 2, (frame[0].y + frame[2].y) / 2};
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, inside.x, inside.y);
    s.shape->SelectToolMouseMove(kShiftLeftButton, vertex.x + 4, vertex.y + 60);
    ASSERT_EQ(s.host.cursorMoves.size(), 1u);
    EXPECT_EQ(s.host.cursorMoves[0], (PixelPoint{vertex.x, vertex.y + 60}));
    EXPECT_EQ(s.shape->toolPositions().lastMouse, (PixelPoint{vertex.x, vertex.y + 60}))
        << "the straightened pointer is the last mouse point";
    s.shape->SelectToolMouseUp(kButtonLeft, 0, vertex.x, vertex.y + 60);
    s.shape->setRotateMode(false);
    EXPECT_EQ(text.textParams().angle, -2700);

    // The caption dragged to 2 pixels beside the vertical through its owner: it lands on it.
    s.shape->ClearSelection();
    s.host.cursorMoves.clear();
    const PixelPoint anchor = s.shape->WorldToScreen(caption.GetAnchor());
    const std::array<PixelPoint, 4> captionFrame = caption.screenFrame(*s.shape);
    const PixelPoint grip{(captionFrame[0].x + captionFrame[2].x) / 2, (captionFrame[0].y + captionFrame[2].y) / 2};
    const PixelPoint to{anchor.x + 2, anchor.y - 70};
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, grip.x, grip.y);
    ASSERT_TRUE(caption.testState(kStateSelected));
    s.shape->SelectToolMouseMove(kShiftLeftButton, to.x, to.y);
    ASSERT_EQ(s.host.cursorMoves.size(), 1u);
    EXPECT_EQ(s.host.cursorMoves[0].x, anchor.x);
    EXPECT_LE(std::abs(s.host.cursorMoves[0].y - to.y), 1);
    s.shape->SelectToolMouseUp(kButtonLeft, 0, to.x, to.y);
    EXPECT_EQ(caption.vertices().front().x, caption.GetAnchor().x) << "straight above its owner";
    EXPECT_GT(caption.vertices().front().y, caption.GetAnchor().y);
}

} // namespace
} // namespace tevra::model::testing
