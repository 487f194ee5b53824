// The piezometric graph (see PaintPressure.h).
#include "PaintPressure.h"

#include "viewer/network/NumberText.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// Both consumer kinds get a building line, building height labels and the consumer checks.
bool IsConsumer(NodeKindCode kind)
{
    return kind == NodeKindCode::Consumer || kind == NodeKindCode::GeneralConsumer;
}

// Where the orifice and the local resistances sit along a pipe.
constexpr float kOrificeShare = 0.01f;
// The three shares add up to 1, so the fifth head of a profile is the head at the pipe's far end
// after its whole friction loss.
constexpr float kFirstFrictionShare = 0.49f;
constexpr float kLocalShare = 0.5f;

// The five heads along a pipe from head h: friction to 1 %, the orifice,
// friction to the middle, the local resistances, friction to the end.
std::array<float, 5> PipeHeads(float h, float specificLoss, float length, float orificeLoss, float localLoss)
{
    // Each head is the one before minus a loss, so the drops add up. Example: h 100, specific loss
    // 0.02, length 200, orifice loss 3, local loss 2 gives 99.96, 96.96, 95.00, 93.00 and 91.00:
    // friction of 4 spread over 1 %, 49 % and 50 % of the length, with the two fixed losses
    // between.
    std::array<float, 5> heads{};
    heads[0] = h - specificLoss * length * kOrificeShare;
    heads[1] = heads[0] - orificeLoss;
    heads[2] = heads[1] - specificLoss * length * kFirstFrictionShare;
    heads[3] = heads[2] - localLoss;
    heads[4] = heads[3] - specificLoss * length * kLocalShare;
    return heads;
}

float SignOf(float v)
{
    // NaN fails both comparisons and also gives 0.
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

TPaintPressure::TPaintPressure(const TStructure& network, const TWay& way) : TPaint(network, way) {}

bool TPaintPressure::IsNodeName(int index, const std::string& name) const
{
    // An index outside the way never matches, so callers may ask about i - 1 and i + 1 at the
    // way's ends without a check.
    return index >= 0 && index < NodeCount() && SameName(Node(index).name, name);
}

float TPaintPressure::SupplyStartHead(int i) const
{
    // A booster station whose supply side names the next node adds its pump head. A pressure
    // regulator whose supply side names it subtracts its head loss. Any other node starts the pipe
    // at its own supply head.
    const NodeRecord& r = Node(i);
    if (r.kind == NodeKindCode::BoosterStation && IsNodeName(i + 1, r.booster.supplyNodeName)) {
        return r.supplyHead + r.booster.supplyPumpHead;
    }
    if (r.kind == NodeKindCode::PressureRegulator && IsNodeName(i + 1, r.regulator.supplyNodeName)) {
        return r.supplyHead - r.regulator.supplyHeadLoss;
    }
    return r.supplyHead;
}

float TPaintPressure::ReturnStartHead(int i) const
{
    // The return pipe runs against the way, from node i toward node i - 1, so the booster and
    // regulator are matched against the previous node's name here.
    const NodeRecord& r = Node(i);
    if (r.kind == NodeKindCode::BoosterStation && IsNodeName(i - 1, r.booster.returnNodeName)) {
        return r.returnHead + r.booster.returnPumpHead;
    }
    if (r.kind == NodeKindCode::PressureRegulator && IsNodeName(i - 1, r.regulator.returnNodeName)) {
        return r.returnHead - r.regulator.returnHeadLoss;
    }
    return r.returnHead;
}

void TPaintPressure::ComputeLossProfiles()
{
    // Each node's profile holds ten heads. Entries 0 to 4 lie along the supply pipe leaving it
    // toward i + 1. Entries 5 to 9 lie along the return pipe leaving it toward i - 1, which uses
    // branch i - 1's section values. The last node has no supply part and the first no return
    // part; those entries stay as LossProfile{} leaves them.
    const int n = NodeCount();
    profiles_.assign(static_cast<std::size_t>(n), LossProfile{});
    for (int i = 0; i < n; ++i) {
        LossProfile& p = profiles_[static_cast<std::size_t>(i)];
        if (i + 1 < n) {
            const auto heads =
                PipeHeads(SupplyStartHead(i), Section(i, WaySectionValue::SupplySpecificLoss),
                          Section(i, WaySectionValue::BranchLength), Section(i, WaySectionValue::SupplyOrificeLoss),
                          Section(i, WaySectionValue::SupplyLocalLoss));
            std::copy(heads.begin(), heads.end(), p.begin());
        }
        if (i > 0) {
            const auto heads = PipeHeads(ReturnStartHead(i), Section(i - 1, WaySectionValue::ReturnSpecificLoss),
                                         Section(i - 1, WaySectionValue::BranchLength),
                                         Section(i - 1, WaySectionValue::ReturnOrificeLoss),
                                         Section(i - 1, WaySectionValue::ReturnLocalLoss));
            std::copy(heads.begin(), heads.end(), p.begin() + 5);
        }
    }
}

// The ground level at `share` of the branch from node `from` toward node `to`; the return side
// passes the later node first, so its shares count from that end. Example: levels 10 and 20 give
// 10.1 at the orifice share and 15 at the local share.
float TPaintPressure::GroundAt(int from, int to, float share) const
{
    // Linear between the two ground levels, also where they are negative.
    const float a = Node(from).groundLevel;
    const float b = Node(to).groundLevel;
    return a + (b - a) * share;
}

bool TPaintPressure::LossLabelsDiffer(float before, float after, float ground) const
{
    // Labels show heads above the ground as whole numbers, so a loss counts only when its two
    // rounded texts differ. Example: heads 95.4 and 94.6 over ground 10 both give 85, so that loss
    // is neither labelled nor given room in the range.
    return IntegerText(std::max(before, after) - ground) != IntegerText(std::min(before, after) - ground);
}

void TPaintPressure::ComputeRange()
{
    const int n = NodeCount();
    // The profiles are remade only when their count differs from the node count.
    if (profiles_.size() != static_cast<std::size_t>(n))
        ComputeLossProfiles();
    if (n == 0) {
        SetAxis(0, 0);
        return;
    }
    float low = Node(0).returnHead, high = low;
    for (int i = 0; i < n; ++i) {
        low = std::min(low, Node(i).returnHead);
        high = std::max(high, Node(i).returnHead);
    }
    // smallestLabelled starts at the smallest return head and highestStep2 at the largest; both
    // feed only the label room in WidenForLabels.
    float smallestLabelled = low; // the smallest B or labelled head
    float highestStep2 = high;
    // takeIn widens the range and the largest labelled value together, while a head written
    // straight into `low` widens the range without asking for label room.
    auto takeIn = [&](float v) {
        low = std::min(low, v);
        high = std::max(high, v);
        highestStep2 = std::max(highestStep2, v);
    };
    auto takeInLoss = [&](float before, float after, float ground) {
        // A loss whose two labels read the same adds nothing; otherwise both heads widen the range
        // and the lower one may lower smallestLabelled.
        if (!LossLabelsDiffer(before, after, ground))
            return;
        takeIn(before);
        takeIn(after);
        smallestLabelled = std::min(smallestLabelled, std::min(before, after));
    };

    for (int i = 0; i < n; ++i) {
        const NodeRecord& r = Node(i);
        const LossProfile& p = profiles_[static_cast<std::size_t>(i)];
        if (i + 1 < n) {
            // Every supply profile head can lower the range, but only the heads of labelled losses
            // can raise it.
            for (int k = 0; k < 5; ++k)
                low = std::min(low, p[static_cast<std::size_t>(k)]);
            takeInLoss(p[0], p[1], GroundAt(i, i + 1, kOrificeShare));
            takeInLoss(p[2], p[3], GroundAt(i, i + 1, kLocalShare));
        }
        if (i > 0) {
            for (int k = 5; k < 10; ++k)
                low = std::min(low, p[static_cast<std::size_t>(k)]);
            takeInLoss(p[5], p[6], GroundAt(i, i - 1, kOrificeShare));
            takeInLoss(p[7], p[8], GroundAt(i, i - 1, kLocalShare));
        }
        // Each node's ground, supply head, consumer building top and pump or regulator heads are
        // kept in view.
        takeIn(r.groundLevel);
        takeIn(r.supplyHead);
        if (IsConsumer(r.kind))
            takeIn(r.groundLevel + static_cast<float>(r.consumer.buildingHeight));
        if (r.kind == NodeKindCode::BoosterStation) {
            if (IsNodeName(i + 1, r.booster.supplyNodeName))
                takeIn(r.supplyHead + r.booster.supplyPumpHead);
            if (IsNodeName(i - 1, r.booster.returnNodeName))
                takeIn(r.returnHead + r.booster.returnPumpHead);
        }
        if (r.kind == NodeKindCode::PressureRegulator &&
            (IsNodeName(i - 1, r.regulator.supplyNodeName) || IsNodeName(i + 1, r.regulator.supplyNodeName))) {
            takeIn(r.supplyHead - r.regulator.supplyHeadLoss);
            takeIn(r.returnHead - r.regulator.returnHeadLoss);
        }
    }
    // Each node's strength line (ground + StrengthHead()) is in the range but not among the
    // labelled values, so it gets no label room.
    for (int i = 0; i < n; ++i) {
        const float strength = Node(i).groundLevel + static_cast<float>(StrengthHead());
        low = std::min(low, strength);
        high = std::max(high, strength);
    }
    // SetAxis comes first because WidenForLabels works on the axis it has made.
    SetAxis(low, high);
    // Room for the labels above the highest and below the lowest point.
    WidenForLabels(low, high, smallestLabelled, highestStep2);
}

void TPaintPressure::Paint(float staticLevel)
{
    if (!BeginDrawing())
        return;
    // The layers go bottom to top: node lines, value scale, grid, hatched ground and dashed static
    // level, then curves and labels, which therefore lie over the ground.
    DrawNodeLines();
    DrawValueScale(0, tick);
    DrawGrid();
    DrawGround();
    DrawStaticLevel(staticLevel);
    DrawBranchesAndLabels();
}

void TPaintPressure::DrawGround()
{
    const int n = NodeCount();
    const int bottom = topOffset + height;
    ForEachVisibleNode([&](int i) {
        // Node i stands for the ground from it to node i + 1. Indices without a next node are
        // skipped, and so is the last visible node while the view holds more than one.
        if (i < 0 || i + 1 >= n || (i >= LastVisible() && FirstVisible() != LastVisible()))
            return;
        int x1 = NodeX(i), x2 = NodeX(i + 1);
        double y1 = ValueToY(Node(i).groundLevel), y2 = ValueToY(Node(i + 1).groundLevel);
        // A segment wholly left or right of the area draws nothing.
        if ((x1 < 0 && x2 < 0) || (x1 > width && x2 > width))
            return;
        // Clip the ground line at the area's edges.
        auto at = [&](int x) { return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1); };
        // Both ends are clamped to the area and their y read off the line. Example: x1 -20, x2 80,
        // y1 100, y2 200 gives cx1 0 and cy1 120; a vertical segment keeps y1.
        int cx1 = std::max(x1, 0), cx2 = std::min(x2, width);
        const int cy1 = static_cast<int>(std::nearbyint(at(cx1)));
        const int cy2 = static_cast<int>(std::nearbyint(at(cx2)));
        // The polygon closes down to the area's bottom and is hatched in the ground colour, with
        // `printing` passed on to the canvas.
        canvas->HatchedPolygon({{{cx1 + leftOffset, bottom},
                                 {cx1 + leftOffset, cy1},
                                 {cx2 + leftOffset, cy2},
                                 {cx2 + leftOffset, bottom}}},
                               palette[kGroundColour], printing);
    });
}

void TPaintPressure::DrawStaticLevel(float staticLevel)
{
    canvas->SetPen(kSilver, tick, PenStyle::Dash);
    const int y = ValueToY(staticLevel);
    // Branch 0 makes ClippedLine move ends outside the area onto its edge, not merely drop the
    // line.
    ClippedLine(0, 0, y, NodeX(LastVisible()), y);
}

void TPaintPressure::DrawBranch(int i)
{
    // A negative index has no node to draw.
    if (i < 0)
        return;
    const int n = NodeCount();
    // Curves and limit lines need a next node, and the last visible node's branch is not drawn
    // from here.
    if (i + 1 < n && (i < LastVisible())) {
        DrawLimitLines(i);
        DrawSupplyCurve(i, true);
        DrawReturnCurve(i, true);
    }
    // In a single-node view the call is for the node before it, so the visible node's building is
    // drawn as i + 1.
    DrawBuilding(i);
    if (FirstVisible() == LastVisible() && i + 1 == FirstVisible())
        DrawBuilding(i + 1);
}

void TPaintPressure::DrawLimitLines(int i)
{
    const NodeRecord& a = Node(i);
    const NodeRecord& b = Node(i + 1);
    const LimitSpan supply[] = {{a.supplyLimitHead, b.supplyLimitHead}};
    const LimitSpan returning[] = {{a.returnLimitHead, b.returnLimitHead}};
    DrawLimitSpans(i, supply, returning);
    // The pipes' strength and the airlock level, on the same pen.
    const int x1 = NodeX(i), x2 = NodeX(i + 1);
    const float strength = static_cast<float>(StrengthHead());
    if (strengthSwitch)
        ClippedValueLine(i, x1, a.groundLevel + strength, x2, b.groundLevel + strength);
    if (airlockSwitch)
        ClippedValueLine(i, x1, a.groundLevel + 5, x2, b.groundLevel + 5);
}

void TPaintPressure::DrawSupplyCurve(int i, bool withLabels)
{
    const NodeRecord& r = Node(i);
    const int x = NodeX(i);
    canvas->SetPen(palette[kSupplyColour], tick);
    float start = SupplyStartHead(i);
    switch (r.kind) {
    case NodeKindCode::HeatSource:
        // A heat source joins its return head to its supply head at the node's x.
        ClippedValueLine(i, x, r.returnHead, x, r.supplyHead);
        break;
    case NodeKindCode::MixingStation:
    case NodeKindCode::PumpPoint:
        // A mixing station or pump point draws this only while its pumps run, in the return colour
        // when flow is present. The pen then goes back to the supply colour for the pipe.
        if (r.mixing.pumpsRunning) {
            canvas->SetPen(palette[r.mixing.flowPresent ? kReturnColour : kSupplyColour], tick);
            ClippedValueLine(i, x, r.returnHead, x, r.supplyHead);
            canvas->SetPen(palette[kSupplyColour], tick);
        }
        break;
    case NodeKindCode::JumperPoint:
        if (r.jumper.valveOpen)
            ClippedValueLine(i, x, r.returnHead, x, r.supplyHead);
        break;
    case NodeKindCode::BoosterStation:
        if (IsNodeName(i + 1, r.booster.supplyNodeName)) {
            ClippedValueLine(i, x, r.supplyHead, x, r.supplyHead + r.booster.supplyPumpHead);
        }
        break;
    case NodeKindCode::PressureRegulator:
        if (IsNodeName(i - 1, r.regulator.supplyNodeName)) {
            ClippedValueLine(i, x, r.supplyHead, x, r.supplyHead - r.regulator.supplyHeadLoss);
            // With the regulator's supply side on the previous node, the drop stands at the node
            // and the pipe leaves from the node's supply head.
            start = r.supplyHead;
        } else if (IsNodeName(i + 1, r.regulator.supplyNodeName)) {
            ClippedValueLine(i, x, r.supplyHead - r.regulator.supplyHeadLoss, x, r.supplyHead);
        }
        break;
    default:
        break;
    }

    const float length = Section(i, WaySectionValue::SupplyLength);
    const auto h =
        PipeHeads(start, Section(i, WaySectionValue::SupplySpecificLoss), length,
                  Section(i, WaySectionValue::SupplyOrificeLoss), Section(i, WaySectionValue::SupplyLocalLoss));
    const int p = LengthToPixels(length);
    // Each piece's width is rounded on its own, so xc can miss x + p by a pixel. Example: p 150
    // gives 1.5 → 2 and 73.5 → 74 (halves go to even by default) plus 75, so xc is x + 151.
    const int xa = x + static_cast<int>(std::nearbyint(p * kOrificeShare));
    const int xb = xa + static_cast<int>(std::nearbyint(p * kFirstFrictionShare));
    const int xc = xb + static_cast<int>(std::nearbyint(p * kLocalShare));
    // The pieces are sloped friction to xa, the vertical orifice drop, friction to xb, the
    // vertical local drop and friction to xc.
    ClippedValueLine(i, x, start, xa, h[0]);
    ClippedValueLine(i, xa, h[0], xa, h[1]);
    ClippedValueLine(i, xa, h[1], xb, h[2]);
    ClippedValueLine(i, xb, h[2], xb, h[3]);
    ClippedValueLine(i, xb, h[3], xc, h[4]);

    // Marks are redrawn without labels.
    if (!withLabels)
        return;
    // The orifice drop is labelled under orificeLabelsSwitch and the local drop under
    // supplySwitch, each over the ground at its place along the branch.
    if (orificeLabelsSwitch)
        DrawLossLabels(xa, h[0], h[1], GroundAt(i, i + 1, kOrificeShare));
    if (supplySwitch)
        DrawLossLabels(xb, h[2], h[3], GroundAt(i, i + 1, kLocalShare));
}

void TPaintPressure::DrawReturnCurve(int i, bool withLabels)
{
    // A return pipe left out of the calculation is not drawn, not even as a mark.
    if (!ReturnPipeCalculated(i))
        return;
    const int end = i + 1;
    // Branch i's return pipe starts at node i + 1 and runs left toward node i, so node i + 1's
    // booster and regulator are drawn here and the piece ends lie left of x.
    const NodeRecord& r = Node(end);
    const int x = NodeX(end);
    canvas->SetPen(palette[kReturnColour], tick);
    if (r.kind == NodeKindCode::BoosterStation && IsNodeName(i, r.booster.returnNodeName)) {
        ClippedValueLine(i, x, r.returnHead, x, r.returnHead + r.booster.returnPumpHead);
    }
    if (r.kind == NodeKindCode::PressureRegulator) {
        // The regulator's step rises from the lower head when its return side names the node after
        // it, and falls when it names node i.
        if (IsNodeName(end + 1, r.regulator.returnNodeName)) {
            ClippedValueLine(i, x, r.returnHead - r.regulator.returnHeadLoss, x, r.returnHead);
        } else if (IsNodeName(i, r.regulator.returnNodeName)) {
            ClippedValueLine(i, x, r.returnHead, x, r.returnHead - r.regulator.returnHeadLoss);
        }
    }

    const float start = ReturnStartHead(end);
    const float length = Section(i, WaySectionValue::ReturnLength);
    const float specific = Section(i, WaySectionValue::ReturnSpecificLoss);
    // The local resistance loss is taken in the direction the friction
    // runs; without friction there is no drop.
    const float local = SignOf(specific) * Section(i, WaySectionValue::ReturnLocalLoss);
    // Example: a specific loss of -0.01 turns a local loss of 2 into -2, so the head rises at that
    // point as it does along the friction.
    const auto h = PipeHeads(start, specific, length, Section(i, WaySectionValue::ReturnOrificeLoss), local);
    const int p = LengthToPixels(length);
    const int xa = x - static_cast<int>(std::nearbyint(p * kOrificeShare));
    const int xb = xa - static_cast<int>(std::nearbyint(p * kFirstFrictionShare));
    const int xc = xb - static_cast<int>(std::nearbyint(p * kLocalShare));
    ClippedValueLine(i, x, start, xa, h[0]);
    ClippedValueLine(i, xa, h[0], xa, h[1]);
    ClippedValueLine(i, xa, h[1], xb, h[2]);
    ClippedValueLine(i, xb, h[2], xb, h[3]);
    ClippedValueLine(i, xb, h[3], xc, h[4]);

    if (!withLabels)
        return;
    // The grounds are taken from node i + 1 toward node i, matching where the pieces lie.
    if (orificeLabelsSwitch)
        DrawLossLabels(xa, h[0], h[1], GroundAt(end, i, kOrificeShare));
    if (returnSwitch)
        DrawLossLabels(xb, h[2], h[3], GroundAt(end, i, kLocalShare));
}

void TPaintPressure::DrawBuilding(int i)
{
    // An out-of-range index is ignored, so the i + 1 of DrawBranch and the stored marks need no
    // check.
    if (i < 0 || i >= NodeCount())
        return;
    const NodeRecord& r = Node(i);
    // Only a consumer with an open valve has a building.
    if (!IsConsumer(r.kind) || !r.consumer.valveOpen)
        return;
    const int x = NodeX(i);
    const int yTop = ValueToY(r.groundLevel + static_cast<float>(r.consumer.buildingHeight));
    canvas->SetPen(palette[kBuildingColour], tick);
    // Branch -1 drops the line only when it lies wholly left or right of the area; its ends are
    // never moved.
    ClippedLine(-1, x, ValueToY(r.groundLevel), x, yTop);
    // A cap 2 × tick wide marks the building's top.
    ClippedLine(-1, x - tick, yTop, x + tick, yTop);
}

void TPaintPressure::DrawLossLabels(int x, float before, float after, float ground)
{
    // This is the same rounding test ComputeRange uses, so labels appear only for losses that were
    // given room.
    if (!LossLabelsDiffer(before, after, ground))
        return;
    // The label's x must lie from 1 to width + 3.
    if (x < 1 || x > width + 3)
        return;
    const float high = std::max(before, after);
    const float low = std::min(before, after);
    canvas->SetFont(true);
    // The upper head is labelled above its point and the lower below, each as head over ground in
    // bold; the normal font is set back afterwards.
    TextAbove(x + 2, ValueToY(high), IntegerText(high - ground));
    TextBelow(x + 2, ValueToY(low), IntegerText(low - ground));
    canvas->SetFont(false);
}

void TPaintPressure::DrawLabels()
{
    ForEachLabelledNode(NodeCount(), [this](int i, int lx) {
        const NodeRecord& r = Node(i);
        const float g = r.groundLevel;
        if (groundSwitch)
            TextAbove(lx, ValueToY(g), FloatToStrTrimmed(2, g));

        bool supplyLabelBelow = false;
        bool supplyDone = false;
        bool returnDone = false;
        if (r.kind == NodeKindCode::BoosterStation) {
            const float head = r.booster.supplyPumpHead;
            // The supply pump label needs supplySwitch, a node that is not the last visible, a
            // pump head of at least 1 either way and the next node named as supply side. The plain
            // supply label then moves below its point so the two do not overlap.
            if (supplySwitch && i != LastVisible() && std::fabs(head) >= 1 &&
                IsNodeName(i + 1, r.booster.supplyNodeName)) {
                TextAbove(lx, ValueToY(r.supplyHead + head), IntegerText(r.supplyHead + head - g));
                supplyLabelBelow = true;
            }
            const float back = r.booster.returnPumpHead;
            // The return pump label is left out at the first visible node unless it is the only
            // one.
            if (returnSwitch && (i != FirstVisible() || FirstVisible() == LastVisible()) && std::fabs(back) >= 1 &&
                IsNodeName(i - 1, r.booster.returnNodeName)) {
                TextAbove(lx, ValueToY(r.returnHead + back), IntegerText(r.returnHead + back - g));
            }
        } else if (r.kind == NodeKindCode::PressureRegulator) {
            const float pod = r.regulator.supplyHeadLoss;
            const float obr = r.regulator.returnHeadLoss;
            const bool supplyAtNeighbour =
                IsNodeName(i - 1, r.regulator.supplyNodeName) || IsNodeName(i + 1, r.regulator.supplyNodeName);
            const bool returnAtNeighbour =
                IsNodeName(i - 1, r.regulator.returnNodeName) || IsNodeName(i + 1, r.regulator.returnNodeName);
            // A regulator writes its own supply and return labels and marks them done, so the
            // labels below are not written twice.
            if (supplySwitch) {
                if (std::fabs(pod) >= 1 && supplyAtNeighbour) {
                    TextAbove(lx, ValueToY(r.supplyHead - pod), IntegerText(r.supplyHead - pod - g));
                }
                TextAbove(lx, ValueToY(r.supplyHead), IntegerText(r.supplyHead - g));
                supplyDone = true;
            }
            if (returnSwitch) {
                TextBelow(lx, ValueToY(r.returnHead), IntegerText(r.returnHead - g));
                if (std::fabs(obr) >= 1 && returnAtNeighbour) {
                    TextAbove(lx, ValueToY(r.returnHead - obr), IntegerText(r.returnHead - obr - g));
                }
                returnDone = true;
            }
        } else if (IsConsumer(r.kind) && buildingHeightsSwitch) {
            const float top = g + static_cast<float>(r.consumer.buildingHeight);
            // The label is the building height itself, written at the building's top.
            TextAbove(lx, ValueToY(top), IntegerText(r.consumer.buildingHeight));
        }

        // Supply heads are labelled above their point, or below when a pump label went above;
        // return heads always below.
        if (supplySwitch && !supplyDone) {
            if (supplyLabelBelow) {
                TextBelow(lx, ValueToY(r.supplyHead), IntegerText(r.supplyHead - g));
            } else {
                TextAbove(lx, ValueToY(r.supplyHead), IntegerText(r.supplyHead - g));
            }
        }
        if (returnSwitch && !returnDone)
            TextBelow(lx, ValueToY(r.returnHead), IntegerText(r.returnHead - g));
    });
}

bool TPaintPressure::ConsumerCheckFails(int i) const
{
    const NodeRecord& r = Node(i);
    const float g = r.groundLevel;
    // Example: ground 100, return head 130 and building height 26: 26 + 5 = 31 ≥ 30, so the
    // emptying check fails.
    if (emptyingCheck && static_cast<float>(r.consumer.buildingHeight) + 5 >= r.returnHead - g)
        return true;
    // The return head over ground is compared with consumer.strengthPercent as the field stands.
    if (localStrengthCheck && r.returnHead - g > static_cast<float>(r.consumer.strengthPercent))
        return true;
    if (availableHeadCheck && r.supplyHead - r.returnHead < r.consumer.headRequirement)
        return true;
    return false;
}

void TPaintPressure::CheckBranch(int i)
{
    const int n = NodeCount();
    // Node i + 1 is needed, so index -1 and the last node are ignored.
    if (i < 0 || i + 1 >= n)
        return;
    if (profiles_.size() != static_cast<std::size_t>(n))
        ComputeLossProfiles();
    const NodeRecord& a = Node(i);
    const NodeRecord& b = Node(i + 1);
    const LossProfile& pa = profiles_[static_cast<std::size_t>(i)];
    const LossProfile& pb = profiles_[static_cast<std::size_t>(i + 1)];
    const float strength = static_cast<float>(StrengthHead());
    // sS and rS are the pipes' start heads. sE is the supply profile's end at node i + 1 and rE
    // the return profile's end at node i.
    const float sS = SupplyStartHead(i), sE = pa[4];
    const float rS = ReturnStartHead(i + 1), rE = pb[9];
    // Example: supply ending at 50 at node i + 1 where the return starts at 52 counts as crossed.
    // That marks both sides and any consumer at i + 1.
    const bool crossed = sE < rS || sS < rE;

    // A side is faulted when a head falls below a limit or rises above ground + StrengthHead() at
    // either node. The loop tests the profile heads between and stops at the first fault.
    bool supply = sS < a.supplyLimitHead || sE < b.supplyLimitHead || sS > a.groundLevel + strength ||
                  sE > b.groundLevel + strength || crossed;
    for (int k = 0; k < 5 && !supply; ++k) {
        const float v = pa[static_cast<std::size_t>(k)];
        supply = v < a.supplyLimitHead || v < b.supplyLimitHead || v > a.groundLevel + strength ||
                 v > b.groundLevel + strength;
    }
    // A mixing station without flow always marks the supply side.
    if (a.kind == NodeKindCode::MixingStation && !a.mixing.flowPresent)
        supply = true;

    bool back = rS < b.returnLimitHead || rE < a.returnLimitHead || rS > b.groundLevel + strength ||
                rE > a.groundLevel + strength || crossed;
    for (int k = 5; k < 10 && !back; ++k) {
        const float v = pb[static_cast<std::size_t>(k)];
        back = v < a.returnLimitHead || v < b.returnLimitHead || v > a.groundLevel + strength ||
               v > b.groundLevel + strength;
    }

    // Supply marks hold the branch index and return marks the node the return pipe starts from,
    // which DrawMarks turns back into i.
    if (supply)
        supplyMarks.push_back(i);
    if (back)
        returnMarks.push_back(i + 1);
    if (IsConsumer(b.kind) && (crossed || ConsumerCheckFails(i + 1)))
        consumerMarks.push_back(i + 1);
    // Node i is checked here only at the first visible node; later nodes are checked as the i + 1
    // of the branch before them.
    if (i == FirstVisible() && IsConsumer(a.kind) && ConsumerCheckFails(i))
        consumerMarks.push_back(i);
}

void TPaintPressure::DrawMarks()
{
    // Each mark is drawn again without labels, in the palette current at the call.
    for (int i : supplyMarks)
        DrawSupplyCurve(i, false);
    for (int i : returnMarks)
        DrawReturnCurve(i - 1, false);
    for (int i : consumerMarks)
        DrawBuilding(i);
}

} // namespace viewer
