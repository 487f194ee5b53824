// TPaintTemperature: the supply and return water temperatures along a way,
// with the cooling along each pipe and the mixing at the nodes.
#pragma once

#include "Paint.h"

namespace viewer {

class TPaintTemperature : public TPaint {
public:
    TPaintTemperature(const TStructure& network, const TWay& way);

    void Paint(float staticLevel) override;

protected:
    void ComputeRange() override;

private:
    void DrawBranch(int i) override;
    void DrawLabels() override;
};

// Temperatures closer than this at a pipe's end and the next node are drawn
// as one straight line (no mixing step).
inline constexpr float kMixingTolerance = 0.105f;

} // namespace viewer
