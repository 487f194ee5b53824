// The window's symbol lists: scaling of the normal and small copies, the active list, and the
// queries by subtype and index.
#include "product/symbols/tests/SampleLibrary.h"

#include "editor/data/library/SymbolLibrary.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

// One library with a network-object symbol (0) and a symbol of objects on pipes (1), each a
// single point.
SymbolLibraryFile onePointPerSymbol(SymbolPoint point)
{
    // The counts of 1 and 1 make symbol 0 a network object and symbol 1 an object on pipes. Each
    // has one open polyline with colour 0, not filled, holding the single point.
    SymbolLibraryFile file;
    file.networkObjectCount = 1;
    file.inLineObjectCount = 1;
    for (int i = 0; i < 2; ++i) {
        ObjectSymbol symbol;
        symbol.elements.push_back({SymbolElementKind::OpenPolyline, 0, false, {point}});
        file.objectSymbols.push_back(symbol);
    }
    return file;
}

// at() throws when the symbol has no element or point, so a wrong shape fails the test instead of
// reading out of range.
SymbolPoint onlyPoint(const ObjectSymbol& symbol)
{
    return symbol.elements.at(0).points.at(0);
}

// One row: the ObjectSize setting, the stored point, the scale the library should settle on, the
// normal copy's point for both symbols, and the small copy's point for each subtype.
struct ScaleCase {
    float objectSize;
    SymbolPoint stored;
    float expectedScale;
    SymbolPoint normal;
    SymbolPoint smallNetworkObject;
    SymbolPoint smallInLineObject;
};

class SymbolScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SymbolScaling, NormalAndSmallCopies)
{
    const ScaleCase& c = GetParam();
    const SymbolLibrary library(onePointPerSymbol(c.stored), c.objectSize);
    EXPECT_FLOAT_EQ(library.symbolScale(), c.expectedScale);
    EXPECT_EQ(onlyPoint(library.normalSymbols().at(0)), c.normal);
    EXPECT_EQ(onlyPoint(library.normalSymbols().at(1)), c.normal);
    EXPECT_EQ(onlyPoint(library.smallSymbols().at(0)), c.smallNetworkObject);
    EXPECT_EQ(onlyPoint(library.smallSymbols().at(1)), c.smallInLineObject);
}

// Here the scale is held within 0.2 to 9. In every case shown, the small copies use 0.5 for
// network objects and 0.7 for objects on pipes, whatever the ObjectSize, with halves rounded to
// the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolScaling,
    ::testing::Values(
        // 0.5 x 3 = 1.5 -> 2 and 0.5 x -5 = -2.5 -> -2; 0.7 x 3 = 2.1 -> 2 and 0.7 x -5 = -3.5 -> -4.
        ScaleCase{2.0f, {3, -5}, 2.0f, {6, -10}, {2, -2}, {2, -4}},
        // ObjectSize 12 acts as 9, 0.1 as 0.2.
        ScaleCase{12.0f, {3, -5}, 9.0f, {27, -45}, {2, -2}, {2, -4}},
        ScaleCase{0.1f, {10, -15}, 0.2f, {2, -3}, {5, -8}, {7, -10}},
        // Halves go to the even neighbour in the normal copy too: 1.5 -> 2, 4.5 -> 4, -7.5 -> -8.
        ScaleCase{1.5f, {1, 3}, 1.5f, {2, 4}, {0, 2}, {1, 2}},
        ScaleCase{1.5f, {-5, 0}, 1.5f, {-8, 0}, {-2, 0}, {-4, 0}},
        // Extreme stored values stay within int32.
        ScaleCase{9.0f,
                  {2147483647, -2147483647 - 1},
                  9.0f,
                  {2147483647, -2147483647 - 1},
                  {1073741824, -1073741824},
                  {1503238553, -1503238554}}));

// setSmallObjects changes which list objectSymbol and objectSymbols return. The address check
// shows objectSymbols() refers to the normal list itself. Index -1 reaches symbol 1 by its
// absolute value.
TEST(SymbolLibrary, ActiveListSwitchesBetweenNormalAndSmallCopies)
{
    SymbolLibrary library(onePointPerSymbol({3, -5}), 2.0f);
    EXPECT_FALSE(library.smallObjects());
    EXPECT_EQ(onlyPoint(*library.objectSymbol(0)), (SymbolPoint{6, -10}));
    EXPECT_EQ(&library.objectSymbols(), &library.normalSymbols());
    library.setSmallObjects(true);
    EXPECT_EQ(onlyPoint(*library.objectSymbol(0)), (SymbolPoint{2, -2}));
    EXPECT_EQ(onlyPoint(*library.objectSymbol(-1)), (SymbolPoint{2, -4}));
    library.setSmallObjects(false);
    EXPECT_EQ(onlyPoint(*library.objectSymbol(1)), (SymbolPoint{6, -10}));
}

// The sample has 2 network objects and 1 object on pipes, so index 2 is the first and only object
// on pipes. A negative index is read as its absolute value. Indexes past the list, such as 3 or
// -128, give a null symbol and empty name texts.
TEST(SymbolLibrary, QueriesBySubtypeUseTheAbsoluteValue)
{
    const SymbolLibrary library(samples::sampleLibraryFile(), 1.0f);
    EXPECT_EQ(library.networkObjectCount(), 2);
    EXPECT_EQ(library.inLineObjectCount(), 1);
    EXPECT_EQ(library.objectSymbolCount(), 3);
    EXPECT_EQ(library.objectNamePrefix(0), "\xC8\xF1\xF2-");
    EXPECT_EQ(library.objectNamePrefix(-2), "ABCDEFGHIJK");
    EXPECT_EQ(library.objectSymbolName(2), "Valve");
    EXPECT_EQ(library.objectSymbol(-2)->index, 2);
    EXPECT_TRUE(library.objectSymbol(-2)->oriented);
    EXPECT_FALSE(library.isInLineObjectSymbol(1));
    EXPECT_TRUE(library.isInLineObjectSymbol(2));
    EXPECT_EQ(library.objectSymbol(3), nullptr);
    EXPECT_EQ(library.objectSymbol(-128), nullptr);
    EXPECT_EQ(library.objectNamePrefix(3), "");
    EXPECT_EQ(library.objectSymbolName(-3), "");
}

// At scale 3 the construction's rectangle keeps its stored coordinates. Unlike object symbols, a
// negative construction index gives null rather than its absolute value.
TEST(SymbolLibrary, ConstructionsKeepTheirPointsUnscaled)
{
    const SymbolLibrary library(samples::sampleLibraryFile(), 3.0f);
    ASSERT_EQ(library.constructionSymbolCount(), 1);
    const ConstructionSymbol* chamber = library.constructionSymbol(0);
    ASSERT_NE(chamber, nullptr);
    EXPECT_EQ(chamber->points, (std::vector<SymbolPoint>{{-10, -6}, {10, -6}, {10, 6}, {-10, 6}}));
    EXPECT_EQ(chamber->menuScale, 3);
    EXPECT_EQ(library.constructionNamePrefix(0), "K-");
    EXPECT_EQ(library.constructionSymbol(1), nullptr);
    EXPECT_EQ(library.constructionSymbol(-1), nullptr);
    EXPECT_EQ(library.constructionNamePrefix(1), "");
}

// The second line type holds two elements. The last refers to object symbol 2 at position 0.75,
// placed on the last segment.
TEST(SymbolLibrary, LineTypesByIndex)
{
    const SymbolLibrary library(samples::sampleLibraryFile(), 1.0f);
    ASSERT_EQ(library.lineTypeCount(), 2);
    EXPECT_EQ(library.lineType(0)->name, "Plain");
    EXPECT_TRUE(library.lineType(0)->elements.empty());
    const LineType* valves = library.lineType(1);
    ASSERT_NE(valves, nullptr);
    ASSERT_EQ(valves->elements.size(), 2u);
    EXPECT_EQ(valves->elements[1].symbolIndex, 2);
    EXPECT_DOUBLE_EQ(valves->elements[1].position, 0.75);
    EXPECT_EQ(valves->elements[1].placement, LinePlacement::LastSegment);
    EXPECT_EQ(library.lineType(2), nullptr);
}

// Index 2 would be the first object on pipes. With none, both 2 and -2 give null while the network
// symbol at 1 remains.
TEST(SymbolLibrary, WithoutSymbolsOfObjectsOnPipesTheIndexAfterTheNetworkObjectsDoesNotExist)
{
    SymbolLibraryFile file = samples::sampleLibraryFile();
    file.objectSymbols.pop_back();
    file.inLineObjectCount = 0;
    const SymbolLibrary library(file, 1.0f);
    EXPECT_EQ(library.inLineObjectCount(), 0);
    EXPECT_EQ(library.objectSymbolCount(), 2);
    EXPECT_EQ(library.objectSymbol(2), nullptr);
    EXPECT_EQ(library.objectSymbol(-2), nullptr);
    EXPECT_NE(library.objectSymbol(1), nullptr);
}

// A default-built library has scale 1 and answers every lookup with null.
TEST(SymbolLibrary, EmptyLibraryAnswersEveryQueryWithNothing)
{
    const SymbolLibrary library;
    EXPECT_EQ(library.objectSymbolCount(), 0);
    EXPECT_EQ(library.objectSymbol(0), nullptr);
    EXPECT_EQ(library.constructionSymbol(0), nullptr);
    EXPECT_EQ(library.lineType(0), nullptr);
    EXPECT_FLOAT_EQ(library.symbolScale(), 1.0f);
}

} // namespace
} // namespace tevra::storage
