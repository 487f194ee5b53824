// The printed node table's layout (see NodeTable.h).
#include "NodeTable.h"

#include "viewer/reports/PaperPixels.h"

#include <algorithm>

namespace viewer {

bool BlankText(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

int NodeTableGap(int pixels, int textHeight)
{
    return PaperPixels(pixels, textHeight, kScreenTableTextHeight);
}

int NodeTableCaptionWidth(int longestCaption, int textHeight)
{
    return longestCaption + NodeTableGap(8, textHeight);
}

NodeTableGaps NodeTableGapsFor(int textHeight)
{
    return {textHeight, NodeTableGap(2, textHeight)};
}

int NodeTableHeight(const NodeTableRows& rows, const NodeTableGaps& gaps)
{
    return NodeTableRowTop(rows, gaps, rows.size());
}

int NodeTableRowTop(const NodeTableRows& rows, const NodeTableGaps& gaps, std::size_t row)
{
    int top = 0;
    for (std::size_t r = 0; r < row && r < rows.size(); ++r)
        top += gaps.inset + rows[r] + gaps.inset;
    return top;
}

int AcrossWidth(const NodeTableTexts& texts, const NodeTableGaps& gaps)
{
    return texts.longest + 2 * gaps.inset;
}

int UprightWidth(const NodeTableGaps& gaps)
{
    return gaps.textHeight + 2 * gaps.inset;
}

bool TurnedUpright(const TableNode& node, const NodeTableGaps& gaps)
{
    return node.branch >= 0 && node.branch < AcrossWidth(*node.texts, gaps);
}

NodeTableRows RowsFor(std::span<const TableNode> nodes, const NodeTableGaps& gaps)
{
    NodeTableRows rows;
    rows.fill(gaps.textHeight);
    for (const TableNode& node : nodes) {
        if (!TurnedUpright(node, gaps))
            continue;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!BlankText(node.texts->rows[row]))
                rows[row] = std::max(rows[row], node.texts->widths[row]);
        }
    }
    return rows;
}

std::vector<NodeColumn> LayOutNodeColumns(std::span<const TableNode> nodes, int paperRight, const NodeTableGaps& gaps)
{
    std::vector<NodeColumn> columns;
    int previousRight = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const TableNode& node = nodes[k];
        NodeColumn column;
        column.node = k;
        column.upright = TurnedUpright(node, gaps);
        const int need = column.upright ? UprightWidth(gaps) : AcrossWidth(*node.texts, gaps);
        // The column would end at the next node's line (the last node's where its texts end).
        const int naturalRight = node.branch >= 0 ? node.x + node.branch : node.x + need;
        int right = 0;
        if (k == 0 && node.x < 0) {
            // A page that starts inside the branch: the column is cut at the area's left edge.
            column.left = 0;
            right = naturalRight;
        } else {
            // After a widened column the columns follow on, right of their nodes' lines, until
            // a branch long enough brings them back.
            column.left = std::max(node.x, previousRight);
            right = std::max(naturalRight, column.left + need);
        }
        if (column.left >= paperRight)
            break;
        column.right = std::min(right, paperRight);
        column.textsShown = column.left + need <= column.right;
        if (column.right > column.left)
            columns.push_back(column);
        previousRight = std::max(previousRight, right);
    }
    return columns;
}

} // namespace viewer
