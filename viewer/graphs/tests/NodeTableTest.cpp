// The printed node table's layout: which columns hold their texts upright, how high the rows
// are, where each column's lines stand on a page and whether its texts fit whole in what shows.
// TableTexts 12 pixels high with 2 pixels of inset: a column needs the widest text + 4 across, or
// 16 upright.
#include "NodeTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace viewer {
namespace {

constexpr NodeTableGaps kTableGaps{12, 2};

// A node's texts, each as wide as given (a width of 0: a blank row).
NodeTableTexts TableTexts(std::array<int, 4> widths)
{
    NodeTableTexts t;
    for (std::size_t row = 0; row < 4; ++row) {
        t.rows[row] = widths[row] > 0 ? std::string(static_cast<std::size_t>(widths[row]), 'x') : " ";
        t.widths[row] = widths[row];
        t.longest = std::max(t.longest, widths[row]);
    }
    return t;
}

const NodeTableTexts kNodeTexts = TableTexts({20, 30, 40, 60});   // 64 across, 16 upright
const NodeTableTexts kLastNodeTexts = TableTexts({50, 30, 0, 0}); // 54 across

struct ExpectedColumn {
    int left, right;
    bool upright, textsShown;
};

struct ColumnLayoutCase {
    const char* what;
    std::vector<TableNode> nodes;
    int paperRight;
    std::vector<ExpectedColumn> columns;
};

TEST(NodeTableLayout, ColumnsOfAPage)
{
    const ColumnLayoutCase cases[] = {
        {"branches wider than their texts: each column from its node's line to the next one's",
         {{0, 100, &kNodeTexts}, {100, 70, &kNodeTexts}, {170, -1, &kLastNodeTexts}},
         1000,
         {{0, 100, false, true}, {100, 170, false, true}, {170, 224, false, true}}},
        {"a branch narrower than its texts across holds them upright, in its own width",
         {{0, 30, &kNodeTexts}, {30, 100, &kNodeTexts}, {130, -1, &kLastNodeTexts}},
         1000,
         {{0, 30, true, true}, {30, 130, false, true}, {130, 184, false, true}}},
        {"branches narrower than an upright text: widened, the columns after them follow on until a "
         "long branch brings them back under their nodes",
         {{0, 5, &kNodeTexts},
          {5, 5, &kNodeTexts},
          {10, 90, &kNodeTexts},
          {100, 5, &kNodeTexts},
          {105, -1, &kLastNodeTexts}},
         1000,
         {{0, 16, true, true},
          {16, 32, true, true},
          {32, 100, false, true},
          {100, 116, true, true},
          {116, 170, false, true}}},
        {"a page starting inside a branch: its column is cut at the area's edge, its texts shown "
         "where they fit whole in what shows",
         {{-40, 110, &kNodeTexts}, {70, 60, &kNodeTexts}, {130, -1, &kLastNodeTexts}},
         1000,
         {{0, 70, false, true}, {70, 130, true, true}, {130, 184, false, true}}},
        {"what shows of a cut column is too narrow for its texts",
         {{-90, 110, &kNodeTexts}, {20, -1, &kLastNodeTexts}},
         1000,
         {{0, 20, false, false}, {20, 74, false, true}}},
        {"the paper's edge cuts a column; a column beyond it is left out",
         {{0, 100, &kNodeTexts}, {100, 100, &kNodeTexts}, {200, -1, &kLastNodeTexts}},
         150,
         {{0, 100, false, true}, {100, 150, false, false}}},
        {"a page starting at a node: nothing of the branch before it shows",
         {{-100, 100, &kNodeTexts}, {0, -1, &kLastNodeTexts}},
         1000,
         {{0, 54, false, true}}},
    };
    for (const ColumnLayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<NodeColumn> columns = LayOutNodeColumns(c.nodes, c.paperRight, kTableGaps);
        ASSERT_EQ(columns.size(), c.columns.size());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_EQ(columns[k].left, c.columns[k].left) << k;
            EXPECT_EQ(columns[k].right, c.columns[k].right) << k;
            EXPECT_EQ(columns[k].upright, c.columns[k].upright) << k;
            EXPECT_EQ(columns[k].textsShown, c.columns[k].textsShown) << k;
        }
    }
}

TEST(NodeTableLayout, RowsAreAsHighAsTheirLongestUprightText)
{
    const NodeTableTexts longName = TableTexts({90, 10, 40, 0});
    const std::vector<TableNode> nodes{
        {0, 30, &kNodeTexts},     // upright: names 20, distances 30, diameters 40, flows 60
        {0, 200, &longName},      // across: its long name takes no height
        {0, 50, &longName},       // upright: name 90, a blank flow
        {0, -1, &kLastNodeTexts}, // the last node, across
    };
    EXPECT_EQ(RowsFor(nodes, kTableGaps), (NodeTableRows{90, 30, 40, 60}));
    // A text's height at least; each row 2 pixels from the lines above and below it.
    const std::vector<TableNode> across{{0, 200, &kNodeTexts}, {0, -1, &kLastNodeTexts}};
    const NodeTableRows rows = RowsFor(across, kTableGaps);
    EXPECT_EQ(rows, (NodeTableRows{12, 12, 12, 12}));
    EXPECT_EQ(NodeTableHeight(rows, kTableGaps), 4 * 16);
    EXPECT_EQ(NodeTableRowTop(rows, kTableGaps, 2), 32);
}

} // namespace
} // namespace viewer
