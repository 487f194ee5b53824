// The temperature graph (see PaintTemperature.h).
#include "PaintTemperature.h"

#include <algorithm>
#include <cmath>

namespace viewer {

// Draws the temperature graph of a way: along each branch the supply temperature falls by its
// pipe's cooling from node i towards node i + 1, and the return falls from node i + 1 back towards
// node i. Where a pipe's end temperature differs from the next node's by more than
// kMixingTolerance, the drop is drawn as a sloped line followed by a vertical mixing step at that
// node. ComputeRange sizes the axis to every node and pipe-end temperature plus a label margin.
// DrawLabels writes, at each node, the temperatures arriving and leaving there.
TPaintTemperature::TPaintTemperature(const TStructure& network, const TWay& way) : TPaint(network, way) {}

void TPaintTemperature::ComputeRange()
{
    const int n = NodeCount();
    if (n == 0) {
        SetAxis(0, 0);
        return;
    }
    // Seeded with a real value so the minimum and maximum start inside the data.
    float low = Node(0).returnTemperature, high = low;
    auto takeIn = [&](float v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (int i = 0; i < n; ++i) {
        const NodeRecord& r = Node(i);
        takeIn(r.supplyTemperature);
        takeIn(r.returnTemperature);
        // Pipe-end temperatures can lie outside the node values, so they widen the range too; the
        // return end of branch i is taken only when node i + 1 exists.
        takeIn(r.supplyTemperature - Section(i, WaySectionValue::SupplyCooling));
        if (i + 1 < n)
            takeIn(Node(i + 1).returnTemperature - Section(i, WaySectionValue::ReturnCooling));
    }
    // The unwidened axis is set first and kept as it is when the graph has no height; otherwise it
    // is set again with the label margin added on both sides.
    SetAxis(low, high);
    if (height <= 0)
        return;
    // Room for the labels, always.
    const float margin = LabelMargin();
    SetAxis(low - margin, high + margin);
}

void TPaintTemperature::Paint(float)
{
    if (!BeginDrawing())
        return;
    DrawNodeLines();
    DrawGrid();
    DrawValueScale(0, tick);
    // The temperature graph checks nothing: its check of a branch is the
    // base's empty one.
    DrawBranchesAndLabels();
}

void TPaintTemperature::DrawBranch(int i)
{
    const int n = NodeCount();
    if (i < 0 || i + 1 >= n || i >= LastVisible())
        return;
    const NodeRecord& a = Node(i);
    const NodeRecord& b = Node(i + 1);
    const int x1 = NodeX(i), x2 = NodeX(i + 1);

    canvas->SetPen(palette[kSupplyColour], tick);
    const int pf = LengthToPixels(Section(i, WaySectionValue::SupplyLength));
    const float supplyEnd = a.supplyTemperature - Section(i, WaySectionValue::SupplyCooling);
    // Example: 130 at node i with a cooling of 2 ends at 128. Against 125 at node i + 1 the gap of
    // 3 exceeds the tolerance, so a slope from 130 to 128 and a vertical step from 128 to 125 at
    // node i + 1 are drawn. A gap of 0.1 would give one straight line to 125.
    if (std::fabs(supplyEnd - b.supplyTemperature) <= kMixingTolerance) {
        ClippedValueLine(i, x1, a.supplyTemperature, x1 + pf, b.supplyTemperature);
    } else {
        ClippedValueLine(i, x1, a.supplyTemperature, x1 + pf, supplyEnd);
        ClippedValueLine(i, x2, supplyEnd, x2, b.supplyTemperature);
    }

    // Return curves are drawn only for branches whose return pipe was calculated.
    if (!ReturnPipeCalculated(i))
        return;
    canvas->SetPen(palette[kReturnColour], tick);
    const int pb = LengthToPixels(Section(i, WaySectionValue::ReturnLength));
    // Return water flows from node i + 1 to node i, so its cooling is taken from node i + 1's
    // temperature and the mixing step lands on node i.
    const float returnEnd = b.returnTemperature - Section(i, WaySectionValue::ReturnCooling);
    if (std::fabs(returnEnd - a.returnTemperature) <= kMixingTolerance) {
        ClippedValueLine(i, x2 - pb, a.returnTemperature, x2, b.returnTemperature);
    } else {
        ClippedValueLine(i, x2 - pb, returnEnd, x2, b.returnTemperature);
        ClippedValueLine(i, x1, returnEnd, x1, a.returnTemperature);
    }
}

void TPaintTemperature::DrawLabels()
{
    const int n = NodeCount();
    ForEachLabelledNode(n, [this, n](int i, int lx) {
        const NodeRecord& r = Node(i);
        if (supplySwitch) {
            // The supply arriving at node i from the previous branch when that branch is visible;
            // otherwise the node's own value, which yields a single label.
            const float a = i > FirstVisible()
                                ? Node(i - 1).supplyTemperature - Section(i - 1, WaySectionValue::SupplyCooling)
                                : r.supplyTemperature;
            const float high = std::max(a, r.supplyTemperature);
            const float low = std::min(a, r.supplyTemperature);
            // Two values that give the same integer text get only one label.
            if (IntegerText(high) != IntegerText(low))
                TextBelow(lx, ValueToY(low), IntegerText(low));
            TextAbove(lx, ValueToY(high), IntegerText(high));
        }
        if (returnSwitch) {
            // The return arriving at node i from the pipe of node i + 1; the last visible node has
            // none and uses its own value.
            const float a = i < LastVisible() && i + 1 < n
                                ? Node(i + 1).returnTemperature - Section(i, WaySectionValue::ReturnCooling)
                                : r.returnTemperature;
            const float high = std::max(a, r.returnTemperature);
            const float low = std::min(a, r.returnTemperature);
            if (IntegerText(high) != IntegerText(low))
                TextAbove(lx, ValueToY(high), IntegerText(high));
            TextBelow(lx, ValueToY(low), IntegerText(low));
        }
    });
}

} // namespace viewer
