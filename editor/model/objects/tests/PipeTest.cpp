// Pipe sections of the model's class: the objects put on a section by their line-type number,
// and the split of a section's stored length between its two halves. Drawing, editing and
// reading sections, which run through the tools, are tried in editing/tests/PipeDrawingTest.cpp.
#include "editor/model/testsupport/NetworkFixtures.h"

#include "editor/model/objects/InLineObjects.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

using Pipes = PipesOver<CaptionNetworkHost>;

TEST_F(Pipes, AddInLineObjectTakesSegmentNumbersIntoTheSectionsRange)
{
    auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {100, 0}, {100, 100}}, 0x00FF00));
    const struct {
        int number;
        int segment;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-4, 0}};
    for (const auto& c : cases) {
        DInLineObject& object = AddInLineObject(kValve, *line, *shape, 0.5f, c.number);
        EXPECT_EQ(object.placement().segment, c.segment) << c.number;
        EXPECT_EQ(object.Subtype(), -kValve);
        EXPECT_EQ(object.owner(), line.get());
        EXPECT_EQ(object.params().penColour, 0x00FF00u) << "the polyline's pen";
        EXPECT_EQ(object.params().fillColour, 0x00FFFFu) << "yellow";
    }
    EXPECT_EQ(line->inLineObjects().size(), 5u);
    EXPECT_EQ(shape->layer(kLayerInLineObjects).Count(), 5);
    // The objects go with the polyline; the derived layer never owned them.
    for (int i = 0; i < shape->layer(kLayerInLineObjects).Count(); ++i)
        shape->layer(kLayerInLineObjects).EmptyEntry(i);
}

TEST(SplitLength, HalvesFollowTheDrawnLengthsAndAddUpToTheStoredLength)
{
    const struct {
        double stored;
        int64_t first, second;
        int decimals;
        double a, b;
    } cases[] = {
        {100, 40, 60, 1, 40, 60},    {100, 400, 600, 0, 40, 60},
        {100, 1, 2, 0, 33, 67},      // the second half takes the rest
        {10.5, 50, 50, 1, 5.2, 5.3}, // 5.25 rounds to even
        {100, 0, 0, 1, 100, 0},      // nothing drawn: no division by zero
        {0, 30, 70, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const SplitLengthPair halves = SplitLength(c.stored, c.first, c.second, c.decimals);
        EXPECT_DOUBLE_EQ(halves.first, c.a) << c.stored << " " << c.first << "/" << c.second;
        EXPECT_DOUBLE_EQ(halves.second, c.b) << c.stored << " " << c.first << "/" << c.second;
        EXPECT_NEAR(halves.first + halves.second, c.stored, 1e-9);
    }
}

} // namespace
} // namespace tevra::model::testing
