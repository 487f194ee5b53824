// The host the selection's tests stand on: a selection of two entities gets its frame, the
// selection's own, and a document asked for any tool above the selection fails loudly instead of
// running the tools these tests do not link.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/model/document/MouseInput.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/selection/SelectedFragment.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tevra::model::testing {
namespace {

TEST(SelectionTestHost, GivesTheSelectionsFrameAndRefusesEveryOtherTool)
{
    SelectionHost host;
    SampleScheme sample = buildSampleScheme(host);
    DShape& shape = *sample.shape;
    sample.objectA->SetSelected(shape, true);
    sample.objectB->SetSelected(shape, true);
    EXPECT_NE(dynamic_cast<DSelectedFragment*>(shape.selection()->GetSelectionEntity()), nullptr);

    struct Case {
        const char* tool;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"deletion", [&] { shape.DeleteEntities(true, {sample.objectA}); }},
        {"drawing tool", [&] { shape.DrawToolMouseDown(kButtonLeft, kShiftLeftButton, 10, 10); }},
        {"select tool's editing", [&] { shape.tools().editTools(); }},
        {"record pass", [&] { shape.SetRecordsStatus({-1}, 0); }},
        {"merge flags", [&] { shape.tools().newestMergeLayerFlags(); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.ask(), std::logic_error) << c.tool;
}

} // namespace
} // namespace tevra::model::testing
