// The address text and the plate heater layout as tables of cases worked out from their rules.
#include "editor/cards/pickers/AddressText.h"
#include "editor/cards/pickers/PlateLayout.h"
#include "editor/cards/testsupport/CardTestTables.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using testing::Oem;
using testing::Utf;

// The street type keeps its trailing blank, and the "к." before the building is dropped when
// splitting and put back when composing. Text with no comma is all street type, e.g. "Садовая "
// gives type "Садовая ", an empty name and "Садовая ,,,". Composing keeps three commas and loses
// the blanks at the end, as "кв 5 " becoming "кв 5" shows.
TEST(AddressText, SplitsAndComposesAsThePickerShowsIt)
{
    struct Case {
        const char* address; // as the caller passes it, its blank appended
        const char* type;
        const char* name;
        const char* house;
        const char* building;
        const char* addition;
        const char* composed;
    };
    const Case cases[] = {
        {"ул. Садовая,12,к.2,кв 5 ", "ул. ", "Садовая", "12", "2", "кв 5 ", "ул. Садовая,12,к.2,кв 5"},
        {"ул. Садовая,12,, ", "ул. ", "Садовая", "12", "", " ", "ул. Садовая,12,,"},
        {"Садовая ", "Садовая ", "", "", "", "", "Садовая ,,,"},
        {"пр-т Мира,7 ", "пр-т ", "Мира", "7", "", "", "пр-т Мира,7,,"},
        {" ", " ", "", "", "", "", " ,,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        AddressParts parts = SplitAddress(Oem(c.address));
        EXPECT_EQ(Utf(parts.streetType), c.type);
        EXPECT_EQ(Utf(parts.streetName), c.name);
        EXPECT_EQ(Utf(parts.house), c.house);
        EXPECT_EQ(Utf(parts.building), c.building);
        EXPECT_EQ(Utf(parts.addition), c.addition);
        EXPECT_EQ(Utf(ComposeAddress(parts)), c.composed);
    }
}

// A cell counts only when its three characters hold a whole number: "14 " reads 14, while " x ",
// "1.5" and " ab" read as no value. Text without the slash at its 16th character, or shorter than
// 16 characters, gives no cells at all; text shorter than 31 characters gives only the first row.
TEST(PlateLayout, ReadsTheRowsTheTextHolds)
{
    using Cells = std::vector<double>; // -1: no value
    struct Case {
        const char* name;
        std::string text;
        Cells cells;
    };
    // Ten empty cells, the result for any text the layout rules reject.
    const Cells none(10, -1);
    const Case cases[] = {
        {"both rows", "  2    14      /  1  1         ", {2, -1, 14, -1, -1, 1, 1, -1, -1, -1}},
        {"no slash", "  2    14        1  1         ", none},
        {"15 characters", "  2    14     /", none},
        {"16 to 30 characters: the first row", "  2    14      /  1  1", {2, -1, 14, -1, -1, -1, -1, -1, -1, -1}},
        {"a cell that is no number", "  2 x 14 1.5   /  1 ab         ", {2, -1, 14, -1, -1, 1, -1, -1, -1, -1}},
        {"all five full", "  1  2  3  4  5/ 10 20 30 40 50", {1, 2, 3, 4, 5, 10, 20, 30, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlateLayoutCells cells = ParsePlateLayout(c.text);
        for (std::size_t i = 0; i < 10; ++i) {
            // -1 in a case marks a cell that must have no value.
            if (c.cells[i] < 0)
                EXPECT_FALSE(cells[i].has_value()) << i;
            else
                EXPECT_EQ(cells[i].value_or(-1), c.cells[i]) << i;
        }
    }
}

TEST(PlateLayout, WritesThirtyOneCharacters)
{
    // Zero is written as three blanks, like an empty cell.
    PlateLayoutCells cells{2, 0, 14, 0, 0, 1, 1, 0, 0, 0};
    EXPECT_EQ(FormatPlateLayout(cells), "  2    14      /  1  1         ");
    // The five missing cells are empty. Values are rounded half to even and right-aligned in three
    // characters: 2.5 gives 2, 3.5 gives 4, 7.4 gives 7, and 120 fills its cell.
    PlateLayoutCells rounded{2.5, 3.5, std::nullopt, 120, 7.4};
    EXPECT_EQ(FormatPlateLayout(rounded), "  2  4   120  7/               "); // halves to even
    EXPECT_EQ(FormatPlateLayout(ParsePlateLayout("  1  2  3  4  5/ 10 20 30 40 50")),
              "  1  2  3  4  5/ 10 20 30 40 50");
}

} // namespace
} // namespace tevra::cards
