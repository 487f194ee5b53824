// Parsing, measuring, sharing out and drawing the report header (see
// ReportHeader.h).
#include "ReportHeader.h"

#include "ReportText.h"

#include <algorithm>

namespace viewer {

THeader::THeader(THeader* parent_) : parent(parent_) {}

void THeader::Measure(ReportCanvas& canvas, int index)
{
    Geometry& g = geometry[index];
    g.height = static_cast<int>(lines.size()) * canvas.TextHeight("W") + canvas.Pixels(3);
    int childrenWidth = 0;
    for (auto& child : children) {
        child->Measure(canvas, index);
        childrenWidth += child->geometry[index].width;
    }
    // A leaf starts from its data width; a cell with children from 0.
    if (!children.empty())
        g.width = 0;
    for (const std::string& line : lines)
        g.width = std::max(g.width, canvas.TextWidth(line) + canvas.Pixels(3));
    g.width = std::max(g.width, childrenWidth);
}

void THeader::Distribute(int index)
{
    if (children.empty())
        return;
    int sum = 0;
    for (auto& child : children)
        sum += child->geometry[index].width;
    int& width = geometry[index].width;
    if (sum > width) {
        width = sum;
    } else {
        const int extra = width - sum;
        const int n = static_cast<int>(children.size());
        for (auto& child : children)
            child->geometry[index].width += extra / n;
        children.back()->geometry[index].width += extra - (extra / n) * n;
    }
    int left = 0;
    for (auto& child : children) {
        child->geometry[index].left = left;
        left += child->geometry[index].width;
    }
    for (auto& child : children)
        child->Distribute(index);
}

TColumn::TColumn(THeader* leaf_) : leaf(leaf_) {}

TMainHeader::TMainHeader(THeader* parent_, std::string description_)
    : THeader(parent_), description(std::move(description_))
{
    Parse();
}

void TMainHeader::Parse()
{
    THeader* current = this;
    for (char c : description) {
        ParseCharacter(current, c);
        if (current == nullptr) { // a ")" closed the root
            errorMessage = kHeaderSyntaxMessage;
            return;
        }
    }
    if (current != this) {
        errorMessage = kHeaderSyntaxMessage;
        return;
    }
    columnCount = static_cast<int>(columns.size());
}

namespace {

// The border a remover character takes away, 0 for other characters.
unsigned BorderRemovedBy(char c)
{
    switch (c) {
    case '{':
        return kBorderLeft;
    case '}':
        return kBorderRight;
    case '^':
        return kBorderTop;
    case '_':
        return kBorderBottom;
    default:
        return 0;
    }
}

} // namespace

void TMainHeader::ParseCharacter(THeader*& current, char c)
{
    if (escape) {
        escape = false;
        current->lines.back() += c;
        return;
    }
    switch (c) {
    case '\'':
        escape = true;
        return;
    case '(':
        current->children.push_back(std::make_unique<THeader>(current));
        current = current->children.back().get();
        return;
    case ')':
        if (current == this) {
            current = nullptr;
            return;
        }
        if (current->children.empty())
            columns.push_back(std::make_unique<TColumn>(current));
        current = current->parent;
        return;
    default:
        break;
    }
    if (current->vertical == kAlignUnset && (c == '+' || c == '#' || c == '-')) {
        current->vertical = c == '+' ? kAlignStart : (c == '#' ? kAlignMiddle : kAlignEnd);
        return;
    }
    if (current->horizontal == kAlignUnset && (c == '<' || c == '!' || c == '>')) {
        current->horizontal = c == '<' ? kAlignStart : (c == '!' ? kAlignMiddle : kAlignEnd);
        return;
    }
    const unsigned remover = BorderRemovedBy(c);
    if (remover != 0 && (current->borders & remover) != 0) {
        current->borders = static_cast<unsigned char>(current->borders & ~remover);
        return;
    }
    if (c == '&') {
        current->lines.emplace_back();
        return;
    }
    current->lines.back() += c;
}

void TMainHeader::Measure(ReportCanvas& canvas, int index)
{
    geometry[index].height = 0;
    geometry[index].width = 0;
    for (auto& child : children)
        child->Measure(canvas, index);
    for (auto& child : children)
        child->Distribute(index);
}

void TMainHeader::LayoutHeader(ReportCanvas& canvas, int index)
{
    Measure(canvas, index);
    EqualiseHeights(index);
}

namespace {

// The cells from a leaf up to, not including, the root.
std::vector<THeader*> Chain(THeader* leaf)
{
    std::vector<THeader*> chain;
    for (THeader* cell = leaf; cell != nullptr && cell->parent != nullptr; cell = cell->parent) {
        chain.push_back(cell);
    }
    return chain;
}

int ChainHeight(THeader* leaf, int index)
{
    int height = 0;
    for (THeader* cell : Chain(leaf))
        height += cell->geometry[index].height;
    return height;
}

void ClearAdjusted(THeader& cell)
{
    cell.adjusted = false;
    for (auto& child : cell.children)
        ClearAdjusted(*child);
}

} // namespace

void TMainHeader::EqualiseHeights(int index)
{
    std::vector<TColumn*> order;
    for (auto& column : columns) {
        column->chainHeight = ChainHeight(column->leaf, index);
        order.push_back(column.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const TColumn* a, const TColumn* b) { return a->chainHeight > b->chainHeight; });
    totalHeight = order.empty() ? 0 : order.front()->chainHeight;
    ClearAdjusted(*this);

    for (TColumn* column : order) {
        const std::vector<THeader*> chain = Chain(column->leaf);
        const int height = ChainHeight(column->leaf, index);
        if (height != totalHeight) {
            const int free = static_cast<int>(
                std::count_if(chain.begin(), chain.end(), [](const THeader* c) { return !c->adjusted; }));
            const int missing = totalHeight - height;
            if (free > 0) {
                for (THeader* cell : chain) {
                    if (!cell->adjusted)
                        cell->geometry[index].height += missing / free;
                }
                column->leaf->geometry[index].height += missing % free;
            }
        }
        for (THeader* cell : chain)
            cell->adjusted = true;
    }
}

void TMainHeader::DrawColumnHeader(ReportCanvas& canvas, std::size_t column, int x, int bottom, int index,
                                   int right) const
{
    const THeader* leaf = columns.at(column)->leaf;
    const int columnRight = x + leaf->geometry[index].width;
    const bool firstVisibleColumn = static_cast<int>(column) == firstVisible[index];
    int offsetsBelow = 0;
    for (const THeader* cell = leaf; cell != nullptr && cell->parent != nullptr; cell = cell->parent) {
        const THeader::Geometry& g = cell->geometry[index];
        ReportRect rect;
        rect.left = x - offsetsBelow;
        rect.top = bottom - g.height;
        rect.right = rect.left + g.width;
        rect.bottom = bottom;

        // The text is placed in the whole cell, so a spanning one lines up across its columns.
        const bool firstDrawnColumnOfCell = rect.left == x || firstVisibleColumn;
        if (firstDrawnColumnOfCell) {
            const ReportRect textClip{x, rect.top, std::max(x, std::min(rect.right, right)), rect.bottom};
            DrawCellText(cell->horizontal, cell->vertical, cell->lines, 0, textClip, rect, canvas);
        }

        unsigned borders = cell->borders | (index == 0 ? kBorderRaised : 0u);
        if (rect.left != x && !firstVisibleColumn)
            borders &= ~kBorderLeft;
        if (rect.right != columnRight)
            borders &= ~kBorderRight;
        DrawBorders(canvas, {x, rect.top, columnRight, rect.bottom}, borders);

        offsetsBelow += g.left;
        bottom -= g.height;
    }
}

void SetWidthAll(THeader& cell, int value, int index)
{
    cell.geometry[index].width = value;
    for (auto& child : cell.children)
        SetWidthAll(*child, value, index);
}

} // namespace viewer
