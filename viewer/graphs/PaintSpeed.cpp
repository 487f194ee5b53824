// The speed graph (see PaintSpeed.h).
#include "PaintSpeed.h"

#include "viewer/network/NumberText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace viewer {

namespace {

struct SpeedStep {
    float upTo; // diameter, mm
    float speed;
};

constexpr SpeedStep kLargest[] = {
    {40, 1.5f},  {50, 2.2f},  {70, 1.6f},  {80, 1.7f},  {100, 1.5f},  {125, 1.7f},  {150, 2.5f},
    {175, 2.2f}, {200, 2.6f}, {250, 2.9f}, {300, 3.9f}, {350, 2.9f},  {400, 3.3f},  {450, 3.4f},
    {600, 4.0f}, {650, 4.0f}, {800, 3.7f}, {900, 4.0f}, {1000, 4.5f}, {1200, 3.7f},
};
constexpr float kLargestOther = 3.9f;

constexpr SpeedStep kSmallest[] = {
    {50, 0.1f}, {100, 0.2f}, {125, 0.1f}, {200, 0.2f}, {300, 0.3f}, {350, 0.4f}, {500, 0.3f}, {1400, 0.4f},
};
constexpr float kSmallestOther = 0.4f;

template <std::size_t N>
float Lookup(const SpeedStep (&table)[N], float other, float diameter)
{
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
    float slowest = Section(0, WaySectionValue::SupplySpeed), fastest = slowest;
    for (int i = 0; i + 1 < n; ++i) {
        for (float v : {Section(i, WaySectionValue::SupplySpeed), Section(i, WaySectionValue::ReturnSpeed)}) {
            slowest = std::min(slowest, v);
            fastest = std::max(fastest, v);
        }
    }
    float low = slowest, high = fastest;
    for (int i = 0; i + 1 < n; ++i) {
        for (float d : {Section(i, WaySectionValue::SupplyDiameter), Section(i, WaySectionValue::ReturnDiameter)}) {
            low = std::min(low, SmallestAdmissibleSpeed(d));
            high = std::max(high, LargestAdmissibleSpeed(d));
        }
    }
    SetAxis(low, high);
    if (height <= 0)
        return;
    const float margin =
        static_cast<float>(BoldTextHeight() + tick - 1) * (Axis().high - Axis().low) / static_cast<float>(height);
    if (fastest + margin > Axis().high || slowest - margin < Axis().low) {
        SetAxis(std::min(low, slowest - margin), std::max(high, fastest + margin));
    }
}

void TPaintSpeed::Paint(float)
{
    Measure();
    ComputeRange();
    VisibleRange();
    FillAndFrame();
    if (NodeCount() == 0)
        return;
    DrawNodeLines();
    DrawGrid();
    DrawValueScale(1, 2);
    ForEachVisibleNode([this](int i) { DrawBranch(i); });
    DrawLabels();
    if (!printing && violationsSwitch)
        RunViolationChecks();
}

void TPaintSpeed::DrawBranch(int i)
{
    const int n = NodeCount();
    if (i < 0 || i + 1 >= n || i >= LastVisible())
        return;
    // The admissible speeds of the pipe's diameter, level along the branch.
    const auto admissible = [](float diameter) {
        const float largest = LargestAdmissibleSpeed(diameter), smallest = SmallestAdmissibleSpeed(diameter);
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
    ClippedValueLine(i, x, v, x + LengthToPixels(Section(i, WaySectionValue::SupplyLength)), v);
}

void TPaintSpeed::DrawReturnSpeed(int i)
{
    const TBranch* branch = BranchAt(i);
    if (branch == nullptr || branch->section.returnNumber != 1)
        return;
    const float v = Section(i, WaySectionValue::ReturnSpeed);
    const int x = NodeX(i + 1);
    canvas->SetPen(palette[kReturnColour], tick);
    ClippedValueLine(i, x - LengthToPixels(Section(i, WaySectionValue::ReturnLength)), v, x, v);
}

void TPaintSpeed::DrawLabels()
{
    const int n = NodeCount();
    canvas->SetFont(true);
    for (int i = FirstVisible(); i <= LastVisible() && i + 1 < n; ++i) {
        if (i < 0)
            continue;
        const int x = NodeX(i);
        if (!LabelFits(x))
            continue;
        if (supplySwitch) {
            const float v = Section(i, WaySectionValue::SupplySpeed);
            TextAbove(x + 2, ValueToY(v), FloatToStrWidth(0, 1, v));
        }
        if (returnSwitch) {
            const float v = Section(i, WaySectionValue::ReturnSpeed);
            TextBelow(x + 2, ValueToY(v), FloatToStrWidth(0, 1, v));
        }
    }
    canvas->SetFont(false);
}

void TPaintSpeed::CheckBranch(int i)
{
    if (i < 0 || i + 1 >= NodeCount())
        return;
    // Compared as the rows they are drawn on: a speed that rounds onto the
    // limit line is not marked.
    auto outside = [this](float speed, float diameter) {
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

void TPaintSpeed::RunViolationChecks()
{
    supplyMarks.clear();
    returnMarks.clear();
    consumerMarks.clear();
    if (FirstVisible() == LastVisible()) {
        CheckBranch(FirstVisible() - 1);
        return;
    }
    for (int i = FirstVisible(); i < LastVisible(); ++i)
        CheckBranch(i);
}

void TPaintSpeed::DrawMarks()
{
    for (int i : supplyMarks)
        DrawSupplySpeed(i);
    for (int i : returnMarks)
        DrawReturnSpeed(i);
}

} // namespace viewer
