// The speed graph (see PaintSpeed.h).
#include "PaintSpeed.h"

#include "viewer/network/NumberText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace viewer {

namespace {

// Draws the speed graph of a way. Each branch gets its supply and return speeds as level lines,
// set against level limit lines for the largest and smallest admissible speed of its pipe
// diameter. Each limit is looked up in a step table by the first entry whose upper diameter
// reaches the pipe's. ComputeRange sizes the axis to hold both the speeds and the limits.
// CheckBranch collects the branches whose speed row lies outside their limit rows, and DrawMarks
// draws those branches' lines again.
struct SpeedStep {
    float upTo; // diameter, mm
    float speed;
};

// Steps are read in order, so each entry covers diameters above the previous entry's upTo up to
// its own; the entries have to stay sorted by upTo for that to hold.
constexpr SpeedStep kLargest[] = {
    {40, 1.5f},  {50, 2.2f},  {70, 1.6f},  {80, 1.7f},  {100, 1.5f},  {125, 1.7f},  {150, 2.5f},
    {175, 2.2f}, {200, 2.6f}, {250, 2.9f}, {300, 3.9f}, {350, 2.9f},  {400, 3.3f},  {450, 3.4f},
    {600, 4.0f}, {650, 4.0f}, {800, 3.7f}, {900, 4.0f}, {1000, 4.5f}, {1200, 3.7f},
};
// Taken for diameters above 1200 mm and for a diameter of zero or below.
constexpr float kLargestOther = 3.9f;

constexpr SpeedStep kSmallest[] = {
    {50, 0.1f}, {100, 0.2f}, {125, 0.1f}, {200, 0.2f}, {300, 0.3f}, {350, 0.4f}, {500, 0.3f}, {1400, 0.4f},
};
constexpr float kSmallestOther = 0.4f;

// Example: 60 mm passes the 40 and 50 steps and stops at 70, giving 1.6 from kLargest; 1300 mm
// passes every step and gets the fallback value.
template <std::size_t N>
float Lookup(const SpeedStep (&table)[N], float other, float diameter)
{
    // A non-positive diameter would otherwise match the first step, so it takes the fallback value
    // instead.
    if (diameter <= 0)
        return other;
    for (const SpeedStep& s : table) {
        if (diameter <= s.upTo)
            return s.speed;
    }
    return other;
}

} // namespace

float LargestAdmissibleSpeed(float diameter)
{
    return Lookup(kLargest, kLargestOther, diameter);
}
float SmallestAdmissibleSpeed(float diameter)
{
    return Lookup(kSmallest, kSmallestOther, diameter);
}

TPaintSpeed::TPaintSpeed(const TStructure& network, const TWay& way) : TPaint(network, way) {}

void TPaintSpeed::ComputeRange()
{
    const int n = NodeCount();
    if (n < 2) {
        SetAxis(0, 0);
        return;
    }
    // Seeded from branch 0 rather than a sentinel, so the minimum and maximum start on a real
    // speed.
    float slowest = Section(0, WaySectionValue::SupplySpeed), fastest = slowest;
    for (int i = 0; i + 1 < n; ++i) {
        for (float v : {Section(i, WaySectionValue::SupplySpeed), Section(i, WaySectionValue::ReturnSpeed)}) {
            slowest = std::min(slowest, v);
            fastest = std::max(fastest, v);
        }
    }
    // The axis is widened to the admissible limits of every supply and return diameter so the
    // limit lines fit, while slowest and fastest keep only the measured speeds for the label
    // widening.
    float low = slowest, high = fastest;
    for (int i = 0; i + 1 < n; ++i) {
        for (float d : {Section(i, WaySectionValue::SupplyDiameter), Section(i, WaySectionValue::ReturnDiameter)}) {
            low = std::min(low, SmallestAdmissibleSpeed(d));
            high = std::max(high, LargestAdmissibleSpeed(d));
        }
    }
    SetAxis(low, high);
    WidenForLabels(low, high, slowest, fastest);
}

void TPaintSpeed::Paint(float)
{
    if (!BeginDrawing())
        return;
    DrawNodeLines();
    DrawGrid();
    DrawValueScale(1, 2);
    DrawBranchesAndLabels();
}

void TPaintSpeed::DrawBranch(int i)
{
    const int n = NodeCount();
    // Branches from LastVisible on lie outside the drawn part of the way.
    if (i < 0 || i + 1 >= n || i >= LastVisible())
        return;
    // The admissible speeds of the pipe's diameter, level along the branch.
    const auto admissible = [](float diameter) {
        const float largest = LargestAdmissibleSpeed(diameter), smallest = SmallestAdmissibleSpeed(diameter);
        // Each span has the same start and end value, so a limit is a level line across the
        // branch.
        return std::array<LimitSpan, 2>{{{largest, largest}, {smallest, smallest}}};
    };
    const auto supply = admissible(Section(i, WaySectionValue::SupplyDiameter));
    const auto returning = admissible(Section(i, WaySectionValue::ReturnDiameter));
    DrawLimitSpans(i, supply, returning);
    DrawSupplySpeed(i);
    DrawReturnSpeed(i);
}

void TPaintSpeed::DrawSupplySpeed(int i)
{
    const float v = Section(i, WaySectionValue::SupplySpeed);
    const int x = NodeX(i);
    canvas->SetPen(palette[kSupplyColour], tick);
    // The supply line starts at node i and runs right for the supply pipe's length, which may end
    // short of node i + 1.
    ClippedValueLine(i, x, v, x + LengthToPixels(Section(i, WaySectionValue::SupplyLength)), v);
}

void TPaintSpeed::DrawReturnSpeed(int i)
{
    if (!ReturnPipeCalculated(i))
        return;
    const float v = Section(i, WaySectionValue::ReturnSpeed);
    const int x = NodeX(i + 1);
    canvas->SetPen(palette[kReturnColour], tick);
    // The return line is anchored at node i + 1 and runs back by the return pipe's length.
    ClippedValueLine(i, x - LengthToPixels(Section(i, WaySectionValue::ReturnLength)), v, x, v);
}

void TPaintSpeed::DrawLabels()
{
    // One label pair per branch: the last node has none.
    ForEachLabelledNode(NodeCount() - 1, [this](int i, int lx) {
        if (supplySwitch) {
            const float v = Section(i, WaySectionValue::SupplySpeed);
            TextAbove(lx, ValueToY(v), FloatToStrWidth(0, 1, v));
        }
        if (returnSwitch) {
            const float v = Section(i, WaySectionValue::ReturnSpeed);
            TextBelow(lx, ValueToY(v), FloatToStrWidth(0, 1, v));
        }
    });
}

void TPaintSpeed::CheckBranch(int i)
{
    if (i < 0 || i + 1 >= NodeCount())
        return;
    // Compared as the rows they are drawn on: a speed that rounds onto the
    // limit line is not marked.
    auto outside = [this](float speed, float diameter) {
        // A smaller y counts as higher here: a row above the largest limit's row or below the
        // smallest limit's row is outside.
        const int y = ValueToY(speed);
        return y < ValueToY(LargestAdmissibleSpeed(diameter)) || y > ValueToY(SmallestAdmissibleSpeed(diameter));
    };
    if (outside(Section(i, WaySectionValue::SupplySpeed), Section(i, WaySectionValue::SupplyDiameter))) {
        supplyMarks.push_back(i);
    }
    if (outside(Section(i, WaySectionValue::ReturnSpeed), Section(i, WaySectionValue::ReturnDiameter))) {
        returnMarks.push_back(i);
    }
}

void TPaintSpeed::DrawMarks()
{
    // The marked branches' lines are drawn again over the finished graph; a return mark still
    // draws nothing when its return pipe was not calculated.
    for (int i : supplyMarks)
        DrawSupplySpeed(i);
    for (int i : returnMarks)
        DrawReturnSpeed(i);
}

} // namespace viewer
