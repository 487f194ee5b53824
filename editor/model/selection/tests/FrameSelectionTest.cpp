// Frame selection: outlines that cross the frame, bounds that merely meet it, and the segment
// test of each kind of segment.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/ModelTestHost.h"

#include "editor/model/document/FrameSelection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tevra::model::testing {
namespace {

class FrameSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { sample = buildSampleScheme(host); }
    // The entities a frame with these world edges catches.
    std::vector<DEntity*> caught(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        DShape& shape = *sample.shape;
        shape.view().setFrame(true, left, top, right, bottom);
        return EntitiesInFrame(shape, {shape.WorldToScreenX(left), shape.WorldToScreenY(top)},
                               {shape.WorldToScreenX(right), shape.WorldToScreenY(bottom)});
    }
    ModelTestHost host{800, 600};
    SampleScheme sample;
};

TEST_F(FrameSelectionTest, PipeCrossingTheFrameIsCaughtPolygonAroundItIsNot)
{
    // Across the pipe's vertical segment at x = 0, inside the ground polygon on layer 0.
    EXPECT_EQ(caught(-10000, 30000, 10000, 20000), std::vector<DEntity*>{sample.pipe});
}

TEST_F(FrameSelectionTest, ObjectOnItsBoundsAndThePipeAttachedToIt)
{
    const auto found = caught(-105000, 5000, -95000, -5000);
    EXPECT_EQ(found, (std::vector<DEntity*>{sample.pipe, sample.objectA}));
    sample.objectA->setState(kStateSelected, true);
    EXPECT_EQ(caught(-105000, 5000, -95000, -5000), std::vector<DEntity*>{sample.pipe}) << "already selected";
}

TEST_F(FrameSelectionTest, PolylineOfLayer3NeedsItsOutlineTextOnlyItsBounds)
{
    DShape& shape = *sample.shape;
    DEntityParams params = makeParams(kKindText, {{-60000, -130000}});
    params.layer = 3;
    auto& text = shape.addEntity(makeEntity<TestText>(shape, params));
    shape.RebuildIndexes();
    // Under the polyline's peak: within its bounds, away from its outline; the text's box
    // (40 x 12 pixels right and below its anchor) reaches into the frame.
    EXPECT_EQ(caught(-40000, -131000, 10000, -140000), std::vector<DEntity*>{&text});
    // Across the polyline's first segment.
    const auto found = caught(-110000, -110000, -90000, -140000);
    EXPECT_NE(std::find(found.begin(), found.end(), shape.layer(3).GetEntity(0)), found.end());
}

TEST_F(FrameSelectionTest, EmptyFrameCatchesNothing)
{
    EXPECT_TRUE(caught(0, 0, 0, 0).empty());
}

TEST(SegmentMeetsFrame, EachKindOfSegment)
{
    const WorldFrame frame{0, 10, 10, 0};
    struct Case {
        WorldPoint a, b;
        bool meets;
    };
    for (const Case& c : {Case{{5, -5}, {5, 20}, true},    // vertical through
                          Case{{11, -5}, {11, 20}, false}, // vertical beside
                          Case{{10, 20}, {10, 10}, true},  // vertical touching a corner
                          Case{{-5, 3}, {3, 3}, true},     // horizontal entering
                          Case{{-5, 11}, {20, 11}, false}, // horizontal above
                          Case{{-5, -5}, {20, 20}, true},  // diagonal through
                          Case{{2, 5}, {8, 20}, true},     // diagonal out through the top edge
                          Case{{-5, 5}, {5, 20}, false},   // diagonal passing the top-left corner
                          Case{{12, 0}, {20, 8}, false},   // diagonal beside
                          Case{{2, 2}, {8, 8}, false}}) {  // inside, touching no edge
        EXPECT_EQ(segmentMeetsFrame(c.a, c.b, frame), c.meets)
            << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
    }
}

} // namespace
} // namespace tevra::model::testing
