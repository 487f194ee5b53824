// The insertion menus' pictures against pixels worked out by hand from the drawing rules: sizes
// from the symbol bounds, the mirrored y, fills of filled and unfilled closed elements, the line
// type's width and baseline.
#include "editor/app/insertion/InsertionPictures.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

using storage::SymbolElementKind;

class InsertionPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }
    static bool isBlack(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
    static bool isWhite(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }
    static bool isBackground(const QImage& image, int x, int y)
    {
        return image.pixelColor(x, y) == PictureBackground();
    }
};

storage::ObjectSymbol triangleWithSquare()
{
    storage::ObjectSymbol symbol;
    // A filled triangle, then an unfilled square inside it.
    symbol.elements = {{SymbolElementKind::FilledPolygon, 0, true, {{-4, -4}, {4, -4}, {0, 4}}},
                       {SymbolElementKind::FilledPolygon, 0, false, {{-1, -2}, {1, -2}, {1, 0}, {-1, 0}}}};
    return symbol;
}

TEST_F(InsertionPicturesTest, ObjectSymbolSizeShiftAndMirror)
{
    // Bounds x -4..4 (right raised to 6), y -4..4: 11 x 9; x + 6, y mirrored as 4 - y.
    const QImage picture = ObjectSymbolPicture(triangleWithSquare());
    ASSERT_EQ(picture.size(), QSize(11, 9));
    EXPECT_TRUE(isBlack(picture, 2, 8)) << "(-4,-4)";
    EXPECT_TRUE(isBlack(picture, 9, 8)) << "towards (4,-4)";
    EXPECT_TRUE(isBlack(picture, 6, 0)) << "(0,4), the apex at the top";
    EXPECT_TRUE(isBackground(picture, 0, 0));
    EXPECT_TRUE(isBackground(picture, 1, 8)) << "two columns left of the symbol";
    EXPECT_TRUE(isBackground(picture, 2, 0)) << "outside the triangle";
}

TEST_F(InsertionPicturesTest, UnfilledClosedElementAfterAFilledOneIsWhite)
{
    const QImage picture = ObjectSymbolPicture(triangleWithSquare());
    // The square (-1..1, -2..0) maps to x 5..7, y 4..6; its inside pixel (6, 5) is white, while
    // the triangle's inside outside the square is black.
    EXPECT_TRUE(isWhite(picture, 6, 5));
    EXPECT_TRUE(isBlack(picture, 6, 2));
}

TEST_F(InsertionPicturesTest, EllipseCountsItsCentreAndRadii)
{
    storage::ObjectSymbol symbol;
    symbol.elements = {{SymbolElementKind::Ellipse, 0, false, {{0, 0}, {3, 2}}}};
    const QImage picture = ObjectSymbolPicture(symbol);
    // x -3..3 (right 5): 9 wide; y -2..2: 5 high; centre at (5, 2).
    ASSERT_EQ(picture.size(), QSize(9, 5));
    EXPECT_TRUE(isWhite(picture, 5, 2));
    EXPECT_TRUE(isBlack(picture, 2, 2)) << "left end of the ellipse";
}

TEST_F(InsertionPicturesTest, FixedPictures)
{
    const QImage building = BuildingPicture();
    ASSERT_EQ(building.size(), QSize(18, 18));
    EXPECT_TRUE(isBlack(building, 3, 3));
    EXPECT_TRUE(isBlack(building, 17, 15));
    EXPECT_TRUE(isBackground(building, 10, 10)) << "an outline only";

    const QImage polyline = PrimitivePicture(0);
    EXPECT_TRUE(isBlack(polyline, 5, 5));
    EXPECT_TRUE(isBlack(polyline, 15, 10));
    EXPECT_TRUE(isBackground(polyline, 12, 12));
    const QImage polygon = PrimitivePicture(1);
    EXPECT_TRUE(isBlack(polygon, 2, 9));
    EXPECT_TRUE(isBackground(polygon, 9, 9));
    const QImage filled = PrimitivePicture(2);
    EXPECT_TRUE(isWhite(filled, 9, 9));
    EXPECT_TRUE(isWhite(filled, 2, 9)) << "a white pen";
    EXPECT_TRUE(isBackground(filled, 0, 0));
}

TEST_F(InsertionPicturesTest, ConstructionOutlineScaledOnTheBackground)
{
    storage::ConstructionSymbol symbol;
    symbol.menuScale = 3;
    symbol.points = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    const QImage picture = ConstructionPicture(symbol);
    // 12 x 6 scaled, a margin of 2 each side.
    ASSERT_EQ(picture.size(), QSize(17, 11));
    EXPECT_TRUE(isBlack(picture, 2, 2));
    EXPECT_TRUE(isBlack(picture, 14, 8));
    EXPECT_TRUE(isBackground(picture, 8, 5)) << "a clear brush";
}

TEST_F(InsertionPicturesTest, LineTypeWidthBaselineAndPlacedSymbols)
{
    std::vector<storage::ObjectSymbol> symbols(2);
    symbols[1].elements = {{SymbolElementKind::OpenPolyline, 0, false, {{0, -3}, {0, 5}}},
                           {SymbolElementKind::Ellipse, 0, false, {{0, 0}, {2, 2}}}};
    storage::LineType lineType;
    lineType.elements = {{1, 0.5, storage::LinePlacement::FirstSegment}};

    // Scale 1.5: round(45) wide; y -3..5: 9 high, baseline at 5.
    const QImage picture = LineTypePicture(lineType, symbols, 1.5f);
    ASSERT_EQ(picture.size(), QSize(45, 9));
    EXPECT_TRUE(isBlack(picture, 0, 5));
    EXPECT_TRUE(isBlack(picture, 44, 5));
    EXPECT_TRUE(isBackground(picture, 0, 4));
    // The symbol's vertical line at x round(22.5) = 22 (halves to even), from y 5 - 5 = 0 to 8.
    EXPECT_TRUE(isBlack(picture, 22, 0));
    EXPECT_TRUE(isBlack(picture, 22, 8));
    for (const QPoint p : {QPoint(20, 4), QPoint(21, 3), QPoint(21, 4), QPoint(23, 3), QPoint(24, 4)})
        EXPECT_TRUE(isBackground(picture, p.x(), p.y())) << "ellipses are not drawn on line types";

    // Without placed symbols the bounds stay -1..1.
    EXPECT_EQ(LineTypePicture(storage::LineType{}, symbols, 1.0f).size(), QSize(30, 3));
}

} // namespace
} // namespace tevra::app
