// The common graph painter (see Paint.h).
#include "Paint.h"

#include "platform/codepage/CodePage.h"
#include "viewer/network/NumberText.h"

#include <algorithm>
#include <cmath>

namespace viewer {

// One caption for each of the kScaleCount scale indices.
const std::array<const char*, kScaleCount> kScaleCaptions{
    "1 : 100",   "1 : 200",   "1 : 500",   "1 : 1000",  "1 : 2500",  "1 : 5000",
    "1 : 10000", "1 : 15000", "1 : 20000", "1 : 25000", "1 : 30000",
};

const std::array<const char*, 4> kNodeTableCaptions{"Имя", "L, м", "D, мм", "G, т/ч"};

std::string IntegerText(double value)
{
    const double rounded = std::nearbyint(value);
    return std::to_string(static_cast<long long>(rounded == 0 ? 0 : rounded));
}

std::string NameText(const std::string& ansiName)
{
    return tevra::toUtf8(tevra::CodePage::Ansi1251, ansiName);
}

// Compares the parts CutName keeps, each with its trailing spaces dropped; leading spaces still
// count.
bool SameName(const std::string& a, const std::string& b)
{
    auto trimmed = [](const std::string& s) {
        std::string_view v = CutName(s);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        return v;
    };
    return trimmed(a) == trimmed(b);
}

// For every node index, including the last, copies the way's node pointer, its branch and all
// kSectionValueCount section values, so BranchAt and Section read these copies. nodeX_ starts at 0
// for each node.
TPaint::TPaint(const TStructure& network, const TWay& way) : network_(network), way_(way)
{
    for (const TNode* node : way.Items())
        nodes_.push_back(node);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        branches_.push_back(way.BranchAt(i));
        std::array<float, kSectionValueCount> values{};
        for (std::size_t v = 0; v < values.size(); ++v) {
            values[v] = way.SectionValue(i, static_cast<WaySectionValue>(v));
        }
        sections_.push_back(values);
    }
    nodeX_.assign(nodes_.size(), 0);
}

const TBranch* TPaint::BranchAt(int i) const
{
    return branches_.at(static_cast<std::size_t>(i));
}

float TPaint::Section(int i, WaySectionValue value) const
{
    return sections_.at(static_cast<std::size_t>(i))[static_cast<std::size_t>(value)];
}

double TPaint::PixelsPerMetre() const
{
    // An out-of-range scaleIndex is clamped to the nearest scale instead of reading past the
    // divisor table.
    const int index = std::clamp(scaleIndex, 0, kScaleCount - 1);
    return static_cast<double>(pixelsPerMm) / kScaleDivisors[static_cast<std::size_t>(index)];
}

int TPaint::LengthToPixels(double meters) const
{
    return static_cast<int>(std::nearbyint(PixelsPerMetre() * meters));
}

int TPaint::ValueToY(float value) const
{
    // Maps axis_.low to the graph's bottom and axis_.high to its top. With low 0, high 100, height
    // 200 and topOffset 10, value 25 gives y = 0.75 * 200 + 10 = 160. A zero span puts every value
    // at the bottom.
    const double span = static_cast<double>(axis_.high) - axis_.low;
    const double share = span != 0 ? (static_cast<double>(value) - axis_.low) / span : 0.0;
    return static_cast<int>(std::nearbyint((1.0 - share) * height + topOffset));
}

int TPaint::BranchPixels(int i) const
{
    return LengthToPixels(Section(i, WaySectionValue::BranchLength));
}

void TPaint::Measure()
{
    totalLength_ = way_.Length();
    totalWidth_ = LengthToPixels(totalLength_) + 150;
}

void TPaint::SetAxis(float rawLow, float rawHigh)
{
    axis_ = CalcAxisStep(rawLow, rawHigh);
}

// p is each branch's starting pixel and m its starting metres. first is the first node starting at
// or after scroll, and last is the first starting at or after scroll + width. Example: three
// 100-pixel branches, scroll 150, width 100: node 2 starts at 200, so first = 2 with firstX_ 50.
// It then steps back to node 1 at -50, and last becomes 3.
void TPaint::VisibleRange()
{
    const int n = NodeCount();
    nodeX_.assign(static_cast<std::size_t>(n), 0);
    int first = -1, last = -1;
    int p = 0;
    std::int32_t m = 0;
    firstX_ = 0;
    lengthBeforeFirst_ = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (first < 0 && p >= scroll) {
            first = i;
            firstX_ = p - scroll;
            lengthBeforeFirst_ = m;
        }
        if (last < 0 && p >= scroll + width)
            last = i;
        p += BranchPixels(i);
        m += static_cast<std::int32_t>(Section(i, WaySectionValue::BranchLength));
    }
    if (first > 0) {
        // The branch that enters the view is drawn from the node before it.
        --first;
        firstX_ -= BranchPixels(first);
        lengthBeforeFirst_ -= static_cast<std::int32_t>(Section(first, WaySectionValue::BranchLength));
    } else if (first < 0 && scroll != 0 && n >= 2) {
        // The view lies beyond the start of the last branch.
        first = n - 1;
        // first - 1 is n - 2, so the two BranchPixels terms cancel and firstX_ is the way's pixel
        // length minus scroll.
        firstX_ = BranchPixels(n - 2) + LengthToPixels(totalLength_) - scroll - BranchPixels(first - 1);
        lengthBeforeFirst_ = totalLength_;
    } else {
        first = 0;
    }
    if (last < 0)
        last = n - 1;
    firstVisible_ = first;
    lastVisible_ = std::max(last, first);
    if (n == 0)
        return;

    // With a single node in range, the node before it is also placed, one branch to the left, so
    // the branch ending in view can still be drawn from it.
    if (first == lastVisible_) {
        nodeX_[static_cast<std::size_t>(first)] = firstX_;
        if (first > 0)
            nodeX_[static_cast<std::size_t>(first - 1)] = firstX_ - BranchPixels(first - 1);
    } else {
        // Nodes outside the range keep x 0. Inside it, each node is its predecessor's x plus that
        // predecessor's branch.
        int x = firstX_;
        for (int i = first; i <= lastVisible_; ++i) {
            nodeX_[static_cast<std::size_t>(i)] = x;
            if (i + 1 < n)
                x += BranchPixels(i);
        }
    }
}

void TPaint::ForEachVisibleNode(const std::function<void(int)>& action) const
{
    if (firstVisible_ == lastVisible_) {
        action(firstVisible_ - 1);
        return;
    }
    for (int i = firstVisible_; i <= lastVisible_; ++i)
        action(i);
}

void TPaint::ClippedLine(int branch, int x1, int y1, int x2, int y2)
{
    if (x1 < 0 && x2 < 0)
        return;
    if (x1 > width && x2 > width)
        return;
    // Only lines on a branch (branch >= 0) are cut at the edges; each end outside moves along the
    // line to the edge. From (-50, 100) to (50, 200), t = 0.5 and the start becomes (0, 150). A
    // vertical line is left as it is.
    if (branch >= 0) {
        auto clipTo = [](int& xa, int& ya, int xb, int yb, int edge) {
            if (xb == xa)
                return;
            const double t = static_cast<double>(edge - xa) / (xb - xa);
            ya = static_cast<int>(std::nearbyint(ya + t * (yb - ya)));
            xa = edge;
        };
        if (x1 < 0)
            clipTo(x1, y1, x2, y2, 0);
        if (x2 < 0)
            clipTo(x2, y2, x1, y1, 0);
        if (x1 > width)
            clipTo(x1, y1, x2, y2, width);
        if (x2 > width)
            clipTo(x2, y2, x1, y1, width);
    }
    canvas->Line(x1 + leftOffset, y1, x2 + leftOffset, y2);
}

void TPaint::DrawLimitSpans(int branch, std::span<const LimitSpan> supply, std::span<const LimitSpan> returning)
{
    // The spans run between the branch's two node lines, and each side is drawn only when its
    // switch is on.
    const int x1 = NodeX(branch), x2 = NodeX(branch + 1);
    canvas->SetPen(palette[kLimitColour], 1);
    const auto draw = [&](std::span<const LimitSpan> spans) {
        for (const LimitSpan& span : spans)
            ClippedValueLine(branch, x1, span.atStart, x2, span.atEnd);
    };
    if (supplyLimitSwitch)
        draw(supply);
    if (returnLimitSwitch)
        draw(returning);
}

void TPaint::FillAndFrame()
{
    canvas->FillWhite(leftOffset, topOffset, leftOffset + width, topOffset + height);
    // The frame ends one pixel past the last visible node's line, or at the area's right edge when
    // that node lies beyond it.
    const int lastX = NodeCount() > 0 ? NodeX(lastVisible_) : 0;
    const int right = lastX <= width ? lastX + 1 : width;
    canvas->Frame(leftOffset, topOffset, leftOffset + right, topOffset + height);
}

void TPaint::Paint(float)
{
    Measure();
    VisibleRange();
    FillAndFrame();
}

bool TPaint::BeginDrawing()
{
    Measure();
    ComputeRange();
    VisibleRange();
    FillAndFrame();
    return NodeCount() != 0;
}

void TPaint::DrawBranchesAndLabels()
{
    ForEachVisibleNode([this](int i) { DrawBranch(i); });
    DrawLabels();
    if (!printing && violationsSwitch)
        RunViolationChecks();
}

void TPaint::RunViolationChecks()
{
    supplyMarks.clear();
    returnMarks.clear();
    consumerMarks.clear();
    if (firstVisible_ == lastVisible_) {
        CheckBranch(firstVisible_ - 1);
        return;
    }
    for (int i = firstVisible_; i < lastVisible_; ++i)
        CheckBranch(i);
}

void TPaint::DrawNodeLines()
{
    canvas->SetPen(kBlack, 1);
    for (int i = firstVisible_; i < lastVisible_; ++i) {
        const int x = NodeX(i);
        if (x < 0 || x > width)
            continue;
        canvas->Line(x + leftOffset, topOffset, x + leftOffset, topOffset + height);
    }
}

void TPaint::DrawGrid()
{
    canvas->SetPen(kBlack, 1);
    const int lastX = NodeX(lastVisible_);
    // The number of axis steps, rounded. With low 0, high 50 and step 10 it is 5, and lines are
    // drawn at 10 to 50; k starts at 1, so none is drawn at low. Each line ends at the last
    // visible node.
    const int steps = static_cast<int>(std::nearbyint((axis_.high - axis_.low) / axis_.step));
    for (int k = 1; k <= steps; ++k) {
        const int y = ValueToY(axis_.low + static_cast<float>(k) * axis_.step);
        ClippedLine(0, 0, y, lastX, y);
    }
}

void TPaint::DrawValueScale(int decimals, int screenGap)
{
    // On screen the scale goes on the window canvas, screenGap left of the paint box. When
    // printing, or without a window canvas, it goes on the page canvas, tick pixels left of the
    // graph. Each text is right-aligned to that edge and centred on its value.
    const bool onScreen = !printing && windowCanvas != nullptr;
    GraphCanvas& target = onScreen ? *windowCanvas : *canvas;
    target.SetFont(false);
    const int steps = static_cast<int>(std::nearbyint((axis_.high - axis_.low) / axis_.step));
    for (int k = 0; k <= steps; ++k) {
        const float value = axis_.low + static_cast<float>(k) * axis_.step;
        const std::string text = decimals == 0 ? IntegerText(value) : FloatToStrWidth(0, decimals, value);
        const int w = target.TextWidth(text);
        const int h = target.TextHeight(text);
        const int y = ValueToY(value) - h / 2;
        if (onScreen) {
            target.Text(paintBoxLeft - screenGap - w + 1, y + paintBoxTop, text);
        } else {
            target.Text(leftOffset - tick - w + 1, y, text);
        }
    }
}

bool TPaint::LabelFits(int nodeX) const
{
    const int x = nodeX + 2;
    // The label starts 2 pixels right of the node line and is kept only when that lands from 2 to
    // width + 3, so nodes at x 0 to width + 1 get a label.
    return x >= 2 && x <= width + 3;
}

void TPaint::ForEachLabelledNode(int end, const std::function<void(int, int)>& label)
{
    canvas->SetFont(true);
    for (int i = firstVisible_; i <= lastVisible_ && i < end; ++i) {
        if (i < 0 || !LabelFits(NodeX(i)))
            continue;
        label(i, NodeX(i) + 2);
    }
    canvas->SetFont(false);
}

bool TPaint::ReturnPipeCalculated(int i) const
{
    const TBranch* branch = BranchAt(i);
    return branch != nullptr && branch->section.returnNumber == 1;
}

float TPaint::LabelMargin()
{
    // Converts the bold text height plus tick - 1 pixels into axis units. A 13-pixel text with
    // tick 5 is 17 pixels; with a span of 100 over a height of 340, that is 5 units.
    return static_cast<float>(BoldTextHeight() + tick - 1) * (axis_.high - axis_.low) / static_cast<float>(height);
}

void TPaint::WidenForLabels(float low, float high, float smallestLabelled, float largestLabelled)
{
    // LabelMargin divides by height, so a graph with no height is left alone.
    if (height <= 0)
        return;
    const float margin = LabelMargin();
    // The axis is redone only if a label would cross one of its ends. It then covers both the raw
    // range and the labelled values with the margin.
    if (largestLabelled + margin > axis_.high || smallestLabelled - margin < axis_.low)
        SetAxis(std::min(low, smallestLabelled - margin), std::max(high, largestLabelled + margin));
}

void TPaint::TextAbove(int x, int y, const std::string& text)
{
    canvas->Text(x + leftOffset, y - (tick - 1) - canvas->TextHeight(text), text);
}

void TPaint::TextBelow(int x, int y, const std::string& text)
{
    canvas->Text(x + leftOffset, y + (tick - 1), text);
}

int TPaint::BoldTextHeight()
{
    if (canvas == nullptr)
        return 0;
    canvas->SetFont(true);
    const int h = canvas->TextHeight("0");
    canvas->SetFont(false);
    return h;
}

void TPaint::BuildHeaderTexts(GraphCanvas& metrics)
{
    const int n = NodeCount();
    // Entry 0 holds the captions and entry i + 1 holds node i's texts, so the vector has one more
    // entry than the way has nodes.
    headerTexts_.assign(static_cast<std::size_t>(n) + 1, NodeTableTexts{});
    metrics.SetFont(false);
    auto measure = [&metrics](NodeTableTexts& t) {
        t.longest = 0;
        t.nameWidth = metrics.TextWidth(t.rows[0]);
        for (std::size_t row = 0; row < t.rows.size(); ++row) {
            t.widths[row] = metrics.TextWidth(t.rows[row]);
            t.longest = std::max(t.longest, t.widths[row]);
        }
    };
    for (std::size_t r = 0; r < 4; ++r)
        headerTexts_[0].rows[r] = kNodeTableCaptions[r];
    measure(headerTexts_[0]);
    // Distances add up whole metres, with each branch length truncated: branches of 120.7 and 80.2
    // give 0, 120 and 200.
    std::int32_t distance = 0;
    for (int i = 0; i < n; ++i) {
        NodeTableTexts& t = headerTexts_[static_cast<std::size_t>(i) + 1];
        t.rows[0] = NameText(Node(i).name);
        t.rows[1] = std::to_string(distance);
        if (i + 1 < n) {
            t.rows[2] = FloatToStrTrimmed(1, Section(i, WaySectionValue::SupplyDiameter)) + "/" +
                        FloatToStrTrimmed(1, Section(i, WaySectionValue::ReturnDiameter));
            // The flows as they run along the way, as the section reports
            // show them.
            const TBranch* branch = BranchAt(i);
            const float supplyFlow = branch != nullptr ? static_cast<float>(SupplyFlowAlong(*branch)) : 0.0f;
            const float returnFlow = branch != nullptr ? static_cast<float>(ReturnFlowAlong(*branch)) : 0.0f;
            t.rows[3] = FloatToStrTrimmed(1, supplyFlow) + "/" + FloatToStrTrimmed(1, returnFlow);
            distance += static_cast<std::int32_t>(Section(i, WaySectionValue::BranchLength));
        } else {
            // The last node has no branch. Its rows are single spaces, which BlankText treats as
            // nothing to draw.
            t.rows[2] = " ";
            t.rows[3] = " ";
        }
        measure(t);
    }
}

// Widths for the screen's header. Section 0 is the caption, nodes before the range get 0, other
// nodes get their branch pixels, and the last node gets its name width + 8. The first node in
// range adds firstX_, with the sum kept at 0 or more: firstX_ -50 and a 100-pixel branch leave 50.
std::vector<int> TPaint::SectionWidths() const
{
    const int n = NodeCount();
    std::vector<int> widths(static_cast<std::size_t>(n) + 1, 0);
    widths[0] = kCaptionSectionWidth;
    for (int i = 0; i < n; ++i) {
        int w = 0;
        if (i < firstVisible_) {
            w = 0;
        } else if (i + 1 < n) {
            w = BranchPixels(i);
        } else if (static_cast<std::size_t>(i) + 1 < headerTexts_.size()) {
            w = headerTexts_[static_cast<std::size_t>(i) + 1].nameWidth + 8;
        }
        if (i == firstVisible_)
            w += firstX_;
        widths[static_cast<std::size_t>(i) + 1] = std::max(w, 0);
    }
    return widths;
}

std::vector<TableNode> TPaint::PageTableNodes(int pageScroll) const
{
    const int n = NodeCount();
    std::vector<TableNode> nodes;
    if (n == 0 || headerTexts_.size() != static_cast<std::size_t>(n) + 1)
        return nodes;
    // From the node whose branch the page starts in (as the visible range takes the node before
    // the first one in view) to the first node at or beyond the area's right edge.
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int branch = i + 1 < n ? BranchPixels(i) : -1;
        const int x = start - pageScroll;
        start += std::max(branch, 0);
        // A node whose branch ends before the page is skipped, but the last two nodes are never
        // skipped this way. With 100-pixel branches and pageScroll 150, node 0 (its branch ends at
        // 100) is dropped and node 1 is taken at x -50.
        if (i + 2 < n && start < pageScroll)
            continue; // the page starts in a later branch
        nodes.push_back({x, branch, &headerTexts_[static_cast<std::size_t>(i) + 1]});
        if (x >= width)
            break;
    }
    return nodes;
}

NodeTableRows TPaint::PrintedTableRows(int textHeight) const
{
    const int n = NodeCount();
    std::vector<TableNode> nodes;
    // All the way's nodes are used, not one page's, so every page gets the same row heights; their
    // x does not matter to RowsFor.
    if (headerTexts_.size() == static_cast<std::size_t>(n) + 1) {
        for (int i = 0; i < n; ++i)
            nodes.push_back({0, i + 1 < n ? BranchPixels(i) : -1, &headerTexts_[static_cast<std::size_t>(i) + 1]});
    }
    return RowsFor(nodes, NodeTableGapsFor(textHeight));
}

int TPaint::PrintedTableSpace(int textHeight) const
{
    // Adds the half text height and 10 pixels that DrawNodeTable leaves between the graph and the
    // table to the table's height.
    return textHeight / 2 + 10 + NodeTableHeight(PrintedTableRows(textHeight), NodeTableGapsFor(textHeight));
}

int TPaint::PaperRight() const
{
    // The node table runs on to the paper's right edge, past the graph's area.
    return (pageWidth > 0 ? pageWidth : leftOffset + width) - leftOffset;
}

// Page 0 starts at scroll 0. Each next page starts a full width later, unless a node right of the
// page's left edge has no column or its texts do not fit. Then the next page starts at the first
// such node's line, so its column shows whole. Width 500 and a cut node at x 420 give scroll +
// 420. Only nodes at x > 0 can set next, so each start exceeds the last. Pages stop once a start
// passes the way's pixel length.
std::vector<int> TPaint::PrintPageScrolls(int textHeight) const
{
    const NodeTableGaps gaps = NodeTableGapsFor(textHeight);
    const int length = LengthToPixels(way_.Length());
    std::vector<int> scrolls{0};
    if (width <= 0 || headerTexts_.size() != static_cast<std::size_t>(NodeCount()) + 1)
        return scrolls;
    for (int scroll = 0;;) {
        const std::vector<TableNode> nodes = PageTableNodes(scroll);
        const std::vector<NodeColumn> columns = LayOutNodeColumns(nodes, PaperRight(), gaps);
        int next = scroll + width;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            // A node at the page's left edge (or left of it) could start no later page.
            if (nodes[k].x <= 0)
                continue;
            const auto column =
                std::find_if(columns.begin(), columns.end(), [k](const NodeColumn& c) { return c.node == k; });
            if (column == columns.end() || !column->textsShown) {
                next = std::min(next, scroll + nodes[k].x);
                break;
            }
        }
        if (next > length)
            return scrolls;
        scrolls.push_back(next);
        scroll = next;
    }
}

void TPaint::DrawPrintPage(float staticLevel)
{
    Paint(staticLevel);
    DrawNodeTable();
}

void TPaint::DrawNodeTable()
{
    if (headerTexts_.size() != static_cast<std::size_t>(NodeCount()) + 1)
        BuildHeaderTexts(*canvas);
    canvas->SetFont(false);
    canvas->SetPen(kBlack, 1);
    const int th = canvas->TextHeight("W");
    const NodeTableGaps gaps = NodeTableGapsFor(th);
    const NodeTableRows rows = PrintedTableRows(th);
    const int graphBottom = topOffset + height;
    // The table starts half a text height and 10 pixels below the graph, which is the space
    // PrintedTableSpace reserves.
    const int top = graphBottom + th / 2 + 10;
    const int bottom = top + NodeTableHeight(rows, gaps);

    // A text across its row, or upright, in the middle of its row.
    const auto write = [&](int left, std::size_t row, const NodeTableTexts& texts, bool upright) {
        const std::string& text = texts.rows[row];
        if (BlankText(text))
            return;
        // Each text is centred in its row: an upright one by its width, which is its length down
        // the row, and one written across by the text height.
        const int rowTop = top + NodeTableRowTop(rows, gaps, row) + gaps.inset;
        if (upright)
            canvas->UprightText(left + gaps.inset, rowTop + (rows[row] - texts.widths[row]) / 2, text);
        else
            canvas->Text(left + gaps.inset, rowTop + (rows[row] - th) / 2, text);
    };

    const NodeTableTexts& captions = headerTexts_[0];
    const int captionLeft = leftOffset - NodeTableCaptionWidth(captions.longest, th);
    canvas->Frame(captionLeft, top, leftOffset, bottom);
    for (std::size_t row = 0; row < rows.size(); ++row)
        write(captionLeft, row, captions, false);

    const std::vector<TableNode> nodes = PageTableNodes(scroll);
    const std::vector<NodeColumn> columns = LayOutNodeColumns(nodes, PaperRight(), gaps);
    // The lines between the rows, from the captions to the last column.
    const int right = columns.empty() ? leftOffset : leftOffset + columns.back().right;
    // Row lines run from the captions to the last column's right line, or stop at the graph's left
    // edge when no column shows.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const int y = top + NodeTableRowTop(rows, gaps, row);
        canvas->Line(captionLeft, y, right - 1, y);
    }
    for (const NodeColumn& column : columns) {
        const TableNode& node = nodes[column.node];
        const int left = leftOffset + column.left;
        canvas->Frame(left, top, leftOffset + column.right, bottom);
        // A column moved right of its node's line is joined to it across the space above the table.
        if (column.left != node.x && node.x >= 0)
            canvas->Line(leftOffset + node.x, graphBottom, left, top);
        // Texts go only into columns where they fit whole; columns that are cut are framed but
        // left empty.
        if (column.textsShown) {
            for (std::size_t row = 0; row < rows.size(); ++row)
                write(left, row, *node.texts, column.upright);
        }
    }
}

} // namespace viewer
