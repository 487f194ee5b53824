// Rounding of a graph's value axis: a step of 1, 2 or 5 times a power of
// ten and the bounds on whole steps around the value range.
#pragma once

namespace viewer {

struct AxisRange {
    float low = 0;
    float high = 0;
    float step = 0;
};

// An empty range (min = max) becomes v - |v|/2 .. v + |v|/2, or -0.5 .. 0.5
// around 0.
void WidenEmptyRange(float& min, float& max);

// The axis for values from min to max: low is a whole step at or below min
// (stepping up while one more step stays below min) and high the first
// whole step above max.
AxisRange CalcAxisStep(float min, float max);

} // namespace viewer
