// A heat-network scheme on real tables whose document records its changes in a history of its
// own: the fixture of the tests of the tools' edits and of what their undo puts back.
#pragma once

#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/NetworkScheme.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevra::model::testing {

class NetworkHistoryHost : public NetworkHost {
public:
    THistoryList* history() override { return &list; }
    RecordingOwner owner;
    THistoryList list{owner};
};

class NetworkHistoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.createNetworkTables();
        shape = makeNetworkShape(host);
        host.owner.shape = shape.get();
    }
    void TearDown() override
    {
        host.list.ClearAll(true);
        shape.reset();
        registerTestEntities();
    }

    NetworkHistoryHost host;
    std::unique_ptr<DShape> shape;
};

} // namespace tevra::model::testing
