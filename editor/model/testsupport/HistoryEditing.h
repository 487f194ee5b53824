// The scheme of the tests of the editing paths that record themselves in the window's history:
// the polyline scheme in a window with a history and a canvas.
#pragma once

#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/PolylineScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/model/core/NullCanvas.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {

// A window stand-in holding a history, as the editor window does.
class SelectionHistoryHost : public SelectionHost {
public:
    THistoryList* history() override { return &list; }
    RecordingOwner owner;
    THistoryList list{owner};
};

class HistoryEditing : public ::testing::Test {
protected:
    HistoryEditing()
    {
        host.canvas = &canvas;
        scheme = buildPolylineScheme(host);
        host.owner.shape = scheme.shape.get();
    }
    DShape& shape() { return *scheme.shape; }

    NullCanvas canvas;
    SelectionHistoryHost host;
    PolylineScheme scheme;
};

} // namespace tevra::model::testing
