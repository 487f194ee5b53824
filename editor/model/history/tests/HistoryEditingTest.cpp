// Zoom steps that record themselves in the window's history, merged into one record (the tools'
// paths that record themselves are tested with the tools, editing/tests/HistoryEditingPathsTest.cpp).
#include "editor/model/testsupport/HistoryEditing.h"

#include "editor/model/history/ScaleHistory.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

TEST_F(HistoryEditing, ZoomStepsGrowOneRecordAndAnUndoneOneIsNeverGrown)
{
    const double original = shape().view().scale().Zoom;
    shape().SetZoom(original / 2, true);
    shape().SetZoom(original / 4, true);
    ASSERT_EQ(host.list.Count(), 1);
    const auto& record = static_cast<const TScaleChange&>(host.list.At(0));
    EXPECT_DOUBLE_EQ(record.oldScale.Zoom, original);
    EXPECT_DOUBLE_EQ(record.newScale.Zoom, original / 4);

    host.list.Undo();
    EXPECT_DOUBLE_EQ(shape().view().scale().Zoom, original);
    shape().SetZoom(original * 0.9, false); // merged nowhere: the undone record is not grown
    EXPECT_EQ(host.list.Count(), 1);
    EXPECT_TRUE(host.list.CanRedo()) << "a change that records nothing keeps the redo tail";
    EXPECT_DOUBLE_EQ(static_cast<const TScaleChange&>(host.list.At(0)).newScale.Zoom, original / 4);
    shape().SetZoom(original * 0.8, true);
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_FALSE(host.list.CanRedo());
    const auto& fresh = static_cast<const TScaleChange&>(host.list.At(0));
    EXPECT_DOUBLE_EQ(fresh.oldScale.Zoom, original * 0.9);
    EXPECT_DOUBLE_EQ(fresh.newScale.Zoom, original * 0.8);
    host.list.Undo();
    EXPECT_DOUBLE_EQ(shape().view().scale().Zoom, original * 0.9);
}

} // namespace
} // namespace tevra::model::testing
