// The scope that takes a change back: on the way out by an exception always, on the normal way
// out unless the change was committed; a temporary value comes back both ways.
#include "editor/common/RestoreScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra {
namespace {

// Runs `work` inside a scope whose restore counts its runs; `commit` keeps the change at the end.
int restoresAfter(bool fail, bool commit)
{
    int restores = 0;
    try {
        RestoreScope scope([&restores] { ++restores; });
        if (fail)
            throw std::runtime_error("work failed");
        if (commit)
            scope.commit();
    } catch (const std::runtime_error&) {}
    return restores;
}

TEST(RestoreScope, RestoresOnUnwindAndOnTheNormalWayUnlessCommitted)
{
    EXPECT_EQ(restoresAfter(/*fail=*/true, /*commit=*/false), 1);
    EXPECT_EQ(restoresAfter(/*fail=*/false, /*commit=*/false), 1);
    EXPECT_EQ(restoresAfter(/*fail=*/false, /*commit=*/true), 0);
}

TEST(RestoreScope, TemporaryValueComesBackWhicheverWayTheScopeEnds)
{
    int value = 7;
    {
        auto temporary = TemporaryValue(value, 3);
        EXPECT_EQ(value, 3);
    }
    EXPECT_EQ(value, 7);
    try {
        auto temporary = TemporaryValue(value, 5);
        EXPECT_EQ(value, 5);
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(value, 7);
}

} // namespace
} // namespace tevra
