// The windowless host below the tools and the captions: a document on it makes its entities
// with the factory handed to it, and one asked for what its host lacks fails loudly.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/WindowlessTestHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra::model::testing {
namespace {

TEST(WindowlessHost, MakesEntitiesWithTheFactoryHandedToIt)
{
    registerTestEntities();
    WindowlessTestHost host(800, 600);
    EXPECT_EQ(&host.entityFactory(), &TestEntityFactory());
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    EXPECT_NE(dynamic_cast<TestText*>(shape->makeEntity(kKindText).get()), nullptr);
}

TEST(WindowlessHost, ADocumentWithoutToolsOrCaptionsFailsLoudlyWhenAskedForThem)
{
    WindowlessTestHost host(800, 600);
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    EXPECT_THROW(shape->tools(), std::logic_error);
    EXPECT_THROW(host.captionMaker(), std::logic_error);
    EXPECT_NO_THROW(host.recordZoomChange({}, {}, true)) << "no history: the change is recorded nowhere";
}

} // namespace
} // namespace tevra::model::testing
