// The bounded integer list: bounds and their messages, the binary search in
// both duplicates modes, IndexOf, reordering and the stored properties.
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

TEST(IntegerList, EqualBoundsAcceptAnyValue)
{
    TIntegerList list;
    list.Add(-2147483647 - 1);
    list.Add(2147483647);
    list.Put(0, 5);
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{5, 2147483647}));
}

TEST(IntegerList, BoundViolationsRaiseTheirMessages)
{
    TIntegerList list;
    list.SetMax(10);
    list.SetMin(1);
    list.Add(3);
    try {
        list.Add(11);
        FAIL();
    } catch (const EOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Value must be within 1..10");
    }
    try {
        list.Put(0, 0);
        FAIL();
    } catch (const EOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Значение выходит за пределы 1..10");
    }
    EXPECT_EQ(list.Values(), std::vector<std::int32_t>{3});
}

TEST(IntegerList, NewBoundsAreRefusedWhenValuesLieOutside)
{
    TIntegerList list = Of({3, 8});
    try {
        list.SetMin(5);
        FAIL();
    } catch (const EOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Unable to set new minimum value.\rList constains values below 5");
    }
    try {
        list.SetMax(4);
        FAIL();
    } catch (const EOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Unable to set new maximum value.\rList contains value above 4");
    }
    EXPECT_EQ(list.Min(), 0);
    EXPECT_EQ(list.Max(), 0);
    list.SetMin(2); // Max follows up to Min
    EXPECT_EQ(list.Max(), 2);
    list.SetMax(9);
    list.SetMin(3);
    list.Clear();
    list.SetMax(1); // Min follows down to Max
    EXPECT_EQ(list.Min(), 1);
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
    list.Sort();
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{1, 2, 4, 4}));
    list.sorted = true;
    list.duplicates = Duplicates::Accept;
    EXPECT_EQ(list.IndexOf(4), 2);
    EXPECT_EQ(list.IndexOf(3), -1);
    // A list marked sorted is not sorted again.
    list.Put(0, 9);
    list.Sort();
    EXPECT_EQ(list.At(0), 9);
}

TEST(IntegerList, ReorderingAndIndexErrors)
{
    TIntegerList list = Of({1, 2, 3, 4});
    list.Exchange(0, 3);
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{4, 2, 3, 1}));
    list.Move(0, 2);
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{2, 3, 4, 1}));
    list.Delete(1);
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{2, 4, 1}));
    list.Insert(3, 8);
    EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{2, 4, 1, 8}));
    EXPECT_THROW(list.Delete(4), EListError);
    EXPECT_THROW(list.Insert(6, 1), EListError);
    EXPECT_THROW(list.At(9), EListError);
}

TEST(IntegerList, AssignAndStoredProperties)
{
    TIntegerList source = Of({5, 6});
    TIntegerList copy = Of({1});
    copy.Assign(source);
    EXPECT_EQ(copy.Values(), (std::vector<std::int32_t>{5, 6}));
    copy.AddIntegers(copy);
    EXPECT_EQ(copy.Values(), (std::vector<std::int32_t>{5, 6, 5, 6}));

    TIntegerList plain;
    const IntegerListProperties none = plain.StoredProperties();
    EXPECT_FALSE(none.min || none.max || none.integers);

    source.SetMax(100);
    source.SetMin(2);
    const IntegerListProperties stored = source.StoredProperties();
    EXPECT_EQ(stored.min, 2);
    EXPECT_EQ(stored.max, 100);
    TIntegerList loaded;
    loaded.LoadProperties(stored);
    EXPECT_EQ(loaded.Values(), source.Values());
    EXPECT_EQ(loaded.Min(), 2);
    EXPECT_THROW(loaded.Add(1), EOutOfRange);
}

} // namespace
} // namespace viewer
