// Text records of the history: new text parameters, a turn, a caption's anchor, and an object on
// a polyline moved along it, each undone and redone.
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

// The visible state of a text, compared as a whole after each undo and redo: pen colour, lines,
// angle, anchor, vertices and screen frame.
struct TextSnapshot {
    Colour colour;
    std::vector<std::string> lines;
    int16_t angle;
    uint8_t anchor;
    PointArray vertices;
    PixelRect screen;
    bool operator==(const TextSnapshot&) const = default;
};

TextSnapshot snapshotOf(const DText& text)
{
    return {text.params().penColour,  text.textParams().lines, text.textParams().angle,
            text.textParams().anchor, text.vertices(),         text.screenRect()};
}

TEST_F(HistoryTexts, NewParametersTurnAndAnchorAreUndoneAndRedone)
{
    DText& text = static_cast<DText&>(
        s.shape->addEntity(makeText(*s.shape, {1000, 2000}, textParams(*s.shape, {"Тепловая", "сеть"}, 20, 4, 150))));
    const TextSnapshot original = snapshotOf(text);

    // ChangeTextParams applies the new colour and parameters and records the old ones, and the
    // screen frame is recomputed for the new text.
    ChangeTextParams(s.history, text, 0x0000FF, textParams(*s.shape, {"ТК-1"}, 30, 0, 0));
    const TextSnapshot changed = snapshotOf(text);
    EXPECT_EQ(changed.lines, (std::vector<std::string>{"ТК-1"}));
    EXPECT_NE(changed.screen, original.screen) << "the frame follows the new text";

    // The angle is changed before RecordRotate, which receives the old angle, 0.
    text.textParams().angle = 450;
    RecordRotate(s.history, text, 0);
    const TextSnapshot turned = snapshotOf(text);

    const uint8_t anchorBefore = text.textParams().anchor;
    const WorldPoint positionBefore = text.vertices().front();
    // The anchor and position change first, and then TCaptionAnchor is added with the previous
    // values.
    text.textParams().anchor = 8;
    text.vertices().front() = {1500, 2500};
    s.history.Add(std::make_unique<TCaptionAnchor>(text, anchorBefore, positionBefore));
    const TextSnapshot anchored = snapshotOf(text);

    // Undo goes back one record at a time, anchor first, then the turn, then the parameters, until
    // the original snapshot is reached.
    s.history.Undo();
    EXPECT_EQ(snapshotOf(text).anchor, turned.anchor);
    EXPECT_EQ(snapshotOf(text).vertices, turned.vertices);
    s.history.Undo();
    EXPECT_EQ(text.textParams().angle, 0);
    s.history.Undo();
    EXPECT_EQ(snapshotOf(text), original);
    // Redo replays the records in order, and the last two redos restore angle 450 and the new
    // anchor and position.
    s.history.Redo();
    EXPECT_EQ(snapshotOf(text), changed);
    s.history.Redo();
    s.history.Redo();
    EXPECT_EQ(snapshotOf(text).angle, 450);
    EXPECT_EQ(snapshotOf(text).anchor, anchored.anchor);
    EXPECT_EQ(snapshotOf(text).vertices, anchored.vertices);
}

TEST(HistoryInLine, ObjectMovedAlongItsPolylineIsPutBack)
{
    // Object classes are registered for this test, and the test entities are registered again at
    // its end.
    registerObjectClasses();
    SymbolHost<> host(800, 600);
    RecordingOwner owner;
    THistoryList history(owner);
    auto shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    owner.shape = shape.get();
    auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 30000}}));
    DPolyline& owned = static_cast<DPolyline&>(shape->addEntity(std::move(line)));
    // The valve is put on the polyline with placement segment 0 and 0.25, and its vertices there
    // are kept for comparison.
    DInLineObject& valve = putOnPolyline(*shape, owned, -8, {0, 0.25f});
    const PointArray at = valve.vertices();

    const DInLinePlacement before = valve.placement();
    // The valve moves to segment 1 with 0.5 and is placed on its owner before the record is added
    // with the earlier placement.
    valve.setPlacement({1, 0.5f});
    valve.placeOnOwner(*shape);
    history.Add(std::make_unique<TMoveInLineObject>(valve, before, false));
    const PointArray moved = valve.vertices();
    ASSERT_NE(moved, at);

    // Undo restores the placement and the vertices computed from it, and Redo returns both to the
    // moved state.
    history.Undo();
    EXPECT_EQ(valve.placement().segment, 0);
    EXPECT_EQ(valve.vertices(), at);
    history.Redo();
    EXPECT_EQ(valve.placement().segment, 1);
    EXPECT_EQ(valve.vertices(), moved);
    registerTestEntities();
}

} // namespace
} // namespace tevra::model::testing
