// The windowless host the test support's hosts stand on, of the level of the program that
// includes it: the full one with the editing tools (FixedViewHost) in the tests of the tools and
// in every program outside the model. Below the tools (configure defines
// TEVRA_MODEL_TESTS_BELOW_<FOLDER> for each folder above a test program's own, see
// editor/model/CMakeLists.txt) the same parts with no tools, so that a document asked for them
// fails loudly: the selection's tests have the selection's frame, the history's tests no tool at
// all, and below the history there is no history either. One program is built one way
// throughout.
#pragma once

#if !defined(TEVRA_MODEL_TESTS_BELOW_EDITING)
#include "editor/model/editing/FixedViewHost.h"
#elif defined(TEVRA_MODEL_TESTS_BELOW_HISTORY)
#include "editor/model/testsupport/CaptionTestHost.h"
#else
#include "editor/model/history/HistoryWindowlessHost.h"
#include "editor/model/testsupport/TestEntityFactory.h"
#include "editor/model/texts/CaptionCreation.h"
#if !defined(TEVRA_MODEL_TESTS_BELOW_SELECTION)
#include "editor/model/testsupport/SelectionFrameTools.h"
#endif
#endif

namespace tevra::model::testing {

#if !defined(TEVRA_MODEL_TESTS_BELOW_EDITING)
using ModelTestHost = FixedViewHost;
#elif defined(TEVRA_MODEL_TESTS_BELOW_HISTORY)
using ModelTestHost = CaptionTestHost;
#else
// The test factory and the text captions, the zoom and scale changes recorded on the history a
// test gives, and of the tools only the selection's frame in the selection's tests.
class ModelTestHost : public HistoryWindowlessHost {
public:
    ModelTestHost(int32_t width, int32_t height)
        : HistoryWindowlessHost(width, height, TestEntityFactory(), &StandardCaptionMaker())
    {}
#if !defined(TEVRA_MODEL_TESTS_BELOW_SELECTION)
    std::unique_ptr<DocumentTools> makeTools(DShape&) override
    {
        return std::make_unique<SelectionFrameTools>();
    }
#endif
};
#endif

} // namespace tevra::model::testing
