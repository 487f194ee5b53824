// TPaintPressure: the piezometric graph along a way. Heads are absolute
// levels in metres: the ground profile (hatched), the supply and return
// heads with the losses along each pipe (orifice at 1 % of the pipe, local
// resistances at its middle, friction spread over the length), pumps and
// regulators as vertical steps, consumers' buildings, limit lines, the
// static level, value labels and the marks of violated conditions.
#pragma once

#include "Paint.h"

#include <array>
#include <vector>

namespace viewer {

// Heads along the pipes at one way node: values 0..4 the supply heads along
// the branch to the next node, 5..9 the return heads along the branch from
// the previous node walked back to it.
using LossProfile = std::array<float, 10>;

class TPaintPressure : public TPaint {
public:
    TPaintPressure(const TStructure& network, const TWay& way);

    // Menu switches of the pressure graph.
    bool groundSwitch = false;          // "Геодезические отметки"
    bool buildingHeightsSwitch = false; // "Высота зданий"
    bool strengthSwitch = false;        // "Прочность трубопровода"
    bool airlockSwitch = false;         // "Завоздушивание"
    bool orificeLabelsSwitch = false;   // "Потери в диафрагме"
    bool emptyingCheck = false;         // "Опорожнение СО"
    bool localStrengthCheck = false;    // "Прочность местных систем"
    bool availableHeadCheck = false;    // "Располагаемый напор"

    // Computed once, when the window is made.
    void ComputeLossProfiles();
    const std::vector<LossProfile>& Profiles() const { return profiles_; }

    // Head at the start of the supply pipe of node i (after its pump or
    // regulator when that acts on the way's next node).
    float SupplyStartHead(int i) const;
    // Head at the start of the return pipe of node i towards node i - 1.
    float ReturnStartHead(int i) const;

    void Paint(float staticLevel) override;
    void DrawMarks() override;

protected:
    void ComputeRange() override;

private:
    int StrengthHead() const { return network_.scheme.strengthHead; }
    bool IsNodeName(int index, const std::string& name) const;
    void DrawGround();
    void DrawStaticLevel(float staticLevel);
    void DrawBranch(int i) override;
    void DrawLimitLines(int i);
    void DrawSupplyCurve(int i, bool withLabels);
    void DrawReturnCurve(int i, bool withLabels); // the return pipe of branch i, ending at node i + 1
    void DrawBuilding(int i);
    void DrawLossLabels(int x, float before, float after, float ground);
    void DrawLabels() override;
    void CheckBranch(int i) override;
    bool ConsumerCheckFails(int i) const;
    // Ground level at a share of branch i's length, measured from node
    // `from` towards the other end of the branch.
    float GroundAt(int from, int to, float share) const;
    // Whether the two rounded labels of a loss differ.
    bool LossLabelsDiffer(float before, float after, float ground) const;

    std::vector<LossProfile> profiles_;
};

} // namespace viewer
