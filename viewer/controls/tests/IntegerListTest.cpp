// The integer list: any value without bounds, the binary search in both duplicates modes,
// IndexOf, reordering and its index errors. The bounds and their message are those of the tab
// stop list (TabbedListBoxTest.cpp), the one list that sets them.
#include "IntegerList.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TIntegerList Of(std::initializer_list<std::int32_t> values)
{
    TIntegerList list;
    for (std::int32_t v : values)
        list.Add(v);
    return list;
}

std::vector<std::int32_t> ValuesOf(const TIntegerList& list)
{
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < list.Count(); ++i)
        values.push_back(list.At(i));
    return values;
}

TEST(IntegerList, WithoutBoundsAnyValueIsTaken)
{
    TIntegerList list;
    list.Add(2147483647);
    list.Insert(0, -2147483647 - 1);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{-2147483647 - 1, 2147483647}));
}

TEST(IntegerList, FindGivesIndexOrInsertionPoint)
{
    struct Case {
        Duplicates mode;
        std::int32_t value;
        bool found;
        std::size_t index;
    };
    // Values 1 3 3 3 7
    const Case cases[] = {
        {Duplicates::Accept, 3, true, 1}, // the first of equal values
        {Duplicates::Ignore, 3, true, 2}, // the low end stops at a middle hit
        {Duplicates::Accept, 0, false, 0}, {Duplicates::Accept, 4, false, 4},
        {Duplicates::Accept, 9, false, 5}, {Duplicates::Ignore, 7, true, 4},
    };
    for (const Case& c : cases) {
        TIntegerList list = Of({1, 3, 3, 3, 7});
        list.duplicates = c.mode;
        std::size_t index = 99;
        EXPECT_EQ(list.Find(c.value, index), c.found) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
    }
    TIntegerList empty;
    std::size_t index = 99;
    EXPECT_FALSE(empty.Find(5, index));
    EXPECT_EQ(index, 0u);
}

TEST(IntegerList, IndexOfScansForTheLastUnlessSorted)
{
    TIntegerList list = Of({4, 2, 4, 1});
    EXPECT_EQ(list.IndexOf(4), 2);
    EXPECT_EQ(list.IndexOf(5), -1);
    TIntegerList sorted = Of({1, 2, 4, 4});
    sorted.sorted = true;
    sorted.duplicates = Duplicates::Accept;
    EXPECT_EQ(sorted.IndexOf(4), 2);
    EXPECT_EQ(sorted.IndexOf(3), -1);
}

TEST(IntegerList, ReorderingAndIndexErrors)
{
    TIntegerList list = Of({1, 2, 3, 4});
    list.Exchange(0, 3);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{4, 2, 3, 1}));
    list.Move(0, 2);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{2, 3, 4, 1}));
    list.Insert(4, 8);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{2, 3, 4, 1, 8}));
    EXPECT_THROW(list.Insert(6, 1), EListError);
    EXPECT_THROW(list.Exchange(0, 5), EListError);
    EXPECT_THROW(list.Move(5, 0), EListError);
    EXPECT_THROW(list.At(9), EListError);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{2, 3, 4, 1, 8})) << "a refused change changes nothing";
}

TEST(IntegerList, ClearEmptiesTheList)
{
    TIntegerList list = Of({5, 6});
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.Add(7);
    EXPECT_EQ(ValuesOf(list), std::vector<std::int32_t>{7});
}

} // namespace
} // namespace viewer
