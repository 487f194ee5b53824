// TPaintSpeed: the water speed in each pipe along a way against the
// admissible speeds for the pipe's diameter, with violation marks.
#pragma once

#include "Paint.h"

namespace viewer {

// Admissible speeds (m/s) by pipe diameter (mm); each interval is open
// below and closed above, diameters outside the tables take the last value.
float LargestAdmissibleSpeed(float diameter);
float SmallestAdmissibleSpeed(float diameter);

class TPaintSpeed : public TPaint {
public:
    TPaintSpeed(const TStructure& network, const TWay& way);

    void Paint(float staticLevel) override;
    void DrawMarks() override;

protected:
    void ComputeRange() override;

private:
    void DrawBranch(int i) override;
    void DrawSupplySpeed(int i);
    void DrawReturnSpeed(int i);
    void DrawLabels() override;
    void CheckBranch(int i) override;
};

} // namespace viewer
