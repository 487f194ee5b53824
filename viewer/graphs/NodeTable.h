// The node table under a printed graph: a caption column, then one column per node from the
// node's line to the next node's, holding the node's name, distance, diameters and flows. A
// column too narrow for its texts written across holds them turned upright, as the table under a
// longitudinal profile does, its rows made high enough; one too narrow even for an upright text
// is widened, the columns after it following on until a longer branch brings them back under
// their nodes. A column cut by the paper's edge is framed as far as the paper goes and shows its
// texts only where they fit whole in what shows; the pages are laid out so that every node's
// column is whole on some page. No text ever crosses a column's line or is cut.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace viewer {

// The four texts of one node table column (UTF-8) and the widest of them.
struct NodeTableTexts {
    std::array<std::string, 4> rows; // name, distance, diameters, flows
    std::array<int, 4> widths{};     // pixels of each row text
    int longest = 0;                 // pixels of the widest row text
    int nameWidth = 0;               // pixels of the name
};

// A row holding nothing to show (the way's last node has no diameters and flows).
bool BlankText(const std::string& text);

// The printed table's gaps are screen pixels, made for a text about this high; on paper, where a
// text is many more pixels high, they grow with it, or the row names would touch the values at a
// printer's resolution.
inline constexpr int kScreenTableTextHeight = 12;
// `pixels` of the node table for a text `textHeight` pixels high.
int NodeTableGap(int pixels, int textHeight);
// Width of the printed caption column: the longest caption and its gap.
int NodeTableCaptionWidth(int longestCaption, int textHeight);

// The table's measures for its text height.
struct NodeTableGaps {
    int textHeight = 0;
    int inset = 0; // between a text and the lines around it
};
NodeTableGaps NodeTableGapsFor(int textHeight);

// The heights of the four rows' texts: a text's height, or the length of the longest text that
// stands upright in the row. A line parts the rows, an inset from their texts.
using NodeTableRows = std::array<int, 4>;
// The table's height: its rows with the insets above and below their texts.
int NodeTableHeight(const NodeTableRows& rows, const NodeTableGaps& gaps);
// The line above row `row` (the table's top for row 0, its bottom for row 4), below the table's
// top.
int NodeTableRowTop(const NodeTableRows& rows, const NodeTableGaps& gaps, std::size_t row);

// A node on the page: the x of its line from the graph area's left edge, the pixels of its branch
// to the next node (negative for the way's last node, whose column is as wide as its texts) and
// its texts.
struct TableNode {
    int x = 0;
    int branch = -1;
    const NodeTableTexts* texts = nullptr;
};

// Pixels a column needs for the node's texts written across, with the insets on both sides.
int AcrossWidth(const NodeTableTexts& texts, const NodeTableGaps& gaps);
// Pixels a column needs for texts turned upright: one text's height and the insets.
int UprightWidth(const NodeTableGaps& gaps);
// Whether the node's texts stand upright: its branch is narrower than they are across.
bool TurnedUpright(const TableNode& node, const NodeTableGaps& gaps);
// The rows for all the way's nodes (page by page the same table).
NodeTableRows RowsFor(std::span<const TableNode> nodes, const NodeTableGaps& gaps);

// One node's column on a page, in pixels from the graph area's left edge.
struct NodeColumn {
    std::size_t node = 0; // index into the nodes laid out
    int left = 0;         // its left line
    int right = 0;        // its right line, cut at the paper's edge
    bool upright = false;
    bool textsShown = false; // its texts fit whole in what shows and are written
};

// The columns of a page's nodes, first to last: the first may start left of the area (a page
// starting inside its branch), where it is cut. Columns follow each other without a gap from the
// area's left edge; none reaches past `paperRight`.
std::vector<NodeColumn> LayOutNodeColumns(std::span<const TableNode> nodes, int paperRight, const NodeTableGaps& gaps);

} // namespace viewer
