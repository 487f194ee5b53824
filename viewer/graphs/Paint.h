// TPaint: what the pressure, temperature and speed graphs share. The graph
// runs along a way: x is the distance from the way's start at the chosen
// scale and resolution, y the graph's value. The base lays the way out
// horizontally for the scroll position, keeps the value axis, draws the
// frame, node lines, grid and value scale, clips lines to the drawing area
// and makes the node table under the graph (texts for the screen's header
// control, a drawn table on paper). Descendants add the value range, the
// curves, labels and violation checks.
#pragma once

#include "AxisStep.h"
#include "NodeTable.h"
#include "viewer/interfaces/GraphCanvas.h"
#include "viewer/network/Way.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace viewer {

inline constexpr int kScaleCount = 11;
// Scale index -> divisor of the scales "1 : 100" ... "1 : 30000".
inline constexpr std::array<int, kScaleCount> kScaleDivisors{1, 2, 5, 10, 25, 50, 100, 150, 200, 250, 300};
// The menu captions of the scales, by index.
extern const std::array<const char*, kScaleCount> kScaleCaptions;

// The tick: pen width of the curves and the gap between a point and its
// label. The printing code sets it from the printer font.
inline constexpr int kScreenTick = 3;
inline constexpr int kCaptionSectionWidth = 48;

// The row captions of the node table.
extern const std::array<const char*, 4> kNodeTableCaptions;

class TPaint {
public:
    TPaint(const TStructure& network, const TWay& way);
    virtual ~TPaint() = default;
    TPaint(const TPaint&) = delete;
    TPaint& operator=(const TPaint&) = delete;

    // --- where the drawing goes -------------------------------------------
    // The canvas of the drawing area (the off-screen bitmap, a printer or a
    // preview page) and the area's place and size on it.
    GraphCanvas* canvas = nullptr;
    int leftOffset = 0, topOffset = 0;
    int width = 0, height = 0;
    // Right edge of a printed page: node table columns stop there.
    int pageWidth = 0;
    // On screen the value scale is written on the window left of the paint
    // box: that canvas and the paint box's place on it.
    GraphCanvas* windowCanvas = nullptr;
    int paintBoxLeft = 0, paintBoxTop = 0;

    // --- state the graph window drives ------------------------------------
    int scaleIndex = 3;
    std::uint16_t dotsPerInch = 1000;
    float pixelsPerMm = 40;
    GraphPalette palette = kScreenPalette;
    bool printing = false;
    int tick = kScreenTick;
    int scroll = 0;
    bool supplySwitch = true, returnSwitch = true;
    bool supplyLimitSwitch = false, returnLimitSwitch = false;
    bool violationsSwitch = false;

    // Indices found in violation at the last screen drawing.
    std::vector<int> supplyMarks, returnMarks, consumerMarks;

    // --- the drawing --------------------------------------------------------
    // The whole graph of the current scroll position. The base fills the
    // area white and draws the frame; the graphs draw everything.
    virtual void Paint(float staticLevel);
    // A printed page: the graph and the node table under it.
    void DrawPrintPage(float staticLevel);
    // Redraws the marked items in the current palette (the blinking).
    virtual void DrawMarks() {}
    // Empties the marks and checks every visible branch (the branch before
    // the first node when the view holds a single node).
    void RunViolationChecks();

    // --- layout -------------------------------------------------------------
    const TWay& Way() const { return way_; }
    const TStructure& Network() const { return network_; }
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const NodeRecord& Node(int i) const { return nodes_.at(static_cast<std::size_t>(i))->record; }
    // The branch from node i to node i + 1, nullptr at the last node.
    const TBranch* BranchAt(int i) const;
    // A section value of branch i (0 at the last node), as the way gives it.
    float Section(int i, WaySectionValue value) const;

    double PixelsPerMetre() const;
    int LengthToPixels(double meters) const;
    int ValueToY(float value) const;
    // Pixels of branch i (its length at the current scale).
    int BranchPixels(int i) const;

    // Total length of the way (m) and its width in pixels + 150.
    void Measure();
    std::int32_t TotalLength() const { return totalLength_; }
    int TotalWidth() const { return totalWidth_; }
    // First and last visible node, the first one's x and every visible
    // node's x for the current scroll and width.
    void VisibleRange();
    int FirstVisible() const { return firstVisible_; }
    int LastVisible() const { return lastVisible_; }
    int FirstX() const { return firstX_; }
    std::int32_t LengthBeforeFirst() const { return lengthBeforeFirst_; }
    // The x of a node relative to the left offset (valid after layout for
    // the visible nodes).
    int NodeX(int i) const { return nodeX_.at(static_cast<std::size_t>(i)); }

    const AxisRange& Axis() const { return axis_; }
    // Sets the value axis and the raw range it was made from.
    void SetAxis(float rawLow, float rawHigh);

    // The node table texts (section 0 the row captions, section i node
    // i - 1), measured on the given canvas.
    void BuildHeaderTexts(GraphCanvas& metrics);
    const std::vector<NodeTableTexts>& HeaderTexts() const { return headerTexts_; }
    // Widths of the screen's header sections for the current layout.
    std::vector<int> SectionWidths() const;

    // The scroll of each printed page, for the paper's layout and the header texts measured in
    // the table's font on the paper (`textHeight` pixels high): a page starts a printed width
    // after the one before, or at the first node whose texts in the node table that page could
    // not show whole, so that every node's column is printed whole on some page. Pages follow
    // while one would start within the way.
    std::vector<int> PrintPageScrolls(int textHeight) const;
    // The printed node table's rows for the header texts measured on the paper, and the room it
    // takes under the graph: half a text and 10 pixels of space, then the table.
    NodeTableRows PrintedTableRows(int textHeight) const;
    int PrintedTableSpace(int textHeight) const;

    // Calls the action for every visible node index; when the view holds a
    // single node, once for the node before it.
    void ForEachVisibleNode(const std::function<void(int)>& action) const;

protected:
    // The value range of the graph (sets the axis).
    virtual void ComputeRange() {}
    // What each graph draws along branch i, its value labels and its check
    // of branch i (which adds to the marks).
    virtual void DrawBranch(int) {}
    virtual void DrawLabels() {}
    virtual void CheckBranch(int) {}

    // The start of every graph's drawing: measure, value range, visible
    // range, white area and frame. False when the way has no nodes, so that
    // nothing more is drawn.
    bool BeginDrawing();
    // The end of every graph's drawing: the branch drawing for each visible
    // node index, the labels and, on screen with the violations switch on,
    // the violation checks.
    void DrawBranchesAndLabels();

    // The room a bold label takes above or below its point, in values of
    // the axis (the height must be positive).
    float LabelMargin();
    // After SetAxis(low, high): when the largest labelled value plus the
    // label margin lies above the axis, or the smallest minus it below, the
    // range is widened to them and the axis made again.
    void WidenForLabels(float low, float high, float smallestLabelled, float largestLabelled);
    // Calls label(i, x) for every visible node index below `end` whose
    // label may be written (x = the node's x + 2), with the bold font set
    // meanwhile.
    void ForEachLabelledNode(int end, const std::function<void(int, int)>& label);
    // Whether branch i's return pipe takes part in the calculation (a pipe
    // left out is not drawn).
    bool ReturnPipeCalculated(int i) const;

    // A line in area coordinates. With a branch index the ends outside the
    // area are moved onto its edge (y interpolated); with -1 the line is
    // only dropped when it lies wholly left or right of the area.
    void ClippedLine(int branch, int x1, int y1, int x2, int y2);
    void ClippedValueLine(int branch, int x1, float v1, int x2, float v2)
    {
        ClippedLine(branch, x1, ValueToY(v1), x2, ValueToY(v2));
    }
    // A limit line along one branch: its value at the branch's first node
    // and at its second.
    struct LimitSpan {
        float atStart = 0, atEnd = 0;
    };
    // The limit lines along branch `branch` in the limit colour, one pixel
    // wide: the supply side's spans while supplyLimitSwitch is on, then the
    // return side's while returnLimitSwitch is on. The graphs differ only
    // in where their limits come from. The limit pen stays set.
    void DrawLimitSpans(int branch, std::span<const LimitSpan> supply, std::span<const LimitSpan> returning);
    void FillAndFrame();
    void DrawNodeLines();
    void DrawGrid();
    // Axis values as texts, `decimals` after the point; on screen the texts
    // end `screenGap` pixels left of the paint box.
    void DrawValueScale(int decimals, int screenGap);
    void DrawNodeTable();
    // The nodes a printed page's node table shows at scroll `pageScroll`, from the node whose
    // branch the page starts in to the first at or beyond the area's right edge.
    std::vector<TableNode> PageTableNodes(int pageScroll) const;
    // Where the node table ends on the paper, from the area's left edge.
    int PaperRight() const;
    // Whether a label at node x + 2 may be written.
    bool LabelFits(int nodeX) const;
    // Texts above and below a point, `tick - 1` pixels away.
    void TextAbove(int x, int y, const std::string& text);
    void TextBelow(int x, int y, const std::string& text);
    // Height of a bold text, for the label margin of the value range.
    int BoldTextHeight();

    const TStructure& network_;
    const TWay& way_;

private:
    // The way's nodes and branches, taken once: the graphs look at
    // neighbouring nodes back and forth many times per drawing.
    std::vector<const TNode*> nodes_;
    std::vector<const TBranch*> branches_;
    static constexpr std::size_t kSectionValueCount = static_cast<std::size_t>(WaySectionValue::ReturnLocalLoss) + 1;
    std::vector<std::array<float, kSectionValueCount>> sections_;

private:
    std::int32_t totalLength_ = 0;
    int totalWidth_ = 0;
    int firstVisible_ = 0, lastVisible_ = 0;
    int firstX_ = 0;
    std::int32_t lengthBeforeFirst_ = 0;
    std::vector<int> nodeX_;
    AxisRange axis_{0, 1, 0.1f};
    std::vector<NodeTableTexts> headerTexts_;
};

// A value as a whole-number text (halves to even).
std::string IntegerText(double value);
// A node name (code page 1251 bytes) as UTF-8.
std::string NameText(const std::string& ansiName);
// Names as the tables hold them: equal when their first 10 characters,
// without trailing blanks, are equal.
bool SameName(const std::string& a, const std::string& b);

} // namespace viewer
