// The hydraulic solution of a pass: SKRUT, FORM_Y0, FORM_YK, the regulator
// throttle rule and RASKRU.
#include "engine/calc/hydraulics/hydraulic_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace netcalc {
namespace {

float squared(float value)
{
    return value * value;
}

// Resistance, head and direction of one branch in the matrix: u the lower
// and v the higher numbered end; the pump head counts from v to u.
struct BranchTerms {
    int16_t u = 0, v = 0;
    float Sb = 0;
    float H = 0;
};

BranchTerms branchTerms(const PassNetwork& net, int k)
{
    BranchTerms t;
    t.u = std::min(net.B(k), net.E(k));
    t.v = std::max(net.B(k), net.E(k));
    t.Sb = net.resistance(k);
    if (const int16_t p = net.pumpOf(k); p != 0) {
        t.H = at1(net.pumps.H0, p);
        if (at1(net.pumps.suction, p) != t.v)
            t.H = -t.H;
    }
    return t;
}

// The head an end on a merged node adds to the branch's difference, from
// v to u like the pump head.
double liftOf(const PassNetwork& net, const NodalSystem& s, int k, int16_t v)
{
    if (s.lift.empty())
        return 0.0;
    const double lift = s.lift[static_cast<size_t>(k)];
    return v == net.E(k) ? lift : -lift;
}

bool withinUnknown(const NodalSystem& s, int k)
{
    return !s.withinUnknown.empty() && s.withinUnknown[static_cast<size_t>(k)] != 0;
}

void addConductance(const BandMatrix& Y, int16_t u, int16_t v, double term)
{
    Y.element(u, u) += term;
    Y.element(v, v) += term;
    Y.element(v, u) -= term;
}

} // namespace

float relaxationFactor(int k)
{
    if (k < 5)
        return 0.5f;
    if (k < 8)
        return 0.7f;
    if (k < 10)
        return 0.9f;
    if (k < 13)
        return 1.0f;
    return 0.5f;
}

int16_t foldTreeBranches(PassNetwork& net, const SkrutInput& in, std::span<float> NODE_Q, std::span<int16_t> degrees,
                         std::span<float> q, std::span<int16_t> reducedFlags)
{
    const int16_t source = in.sourceReturnCompact;
    float sum = 0;
    for (int j = 1; j <= in.compactNodes; ++j) {
        const int16_t initial = at1(in.compactToInitial, j);
        if (initial != in.sourceReturnInitial)
            sum += at1(NODE_Q, initial);
    }
    at1(NODE_Q, in.sourceReturnInitial) = -sum + kClosureFlow;
    for (int j = 1; j <= in.compactNodes; ++j)
        at1(q, j) = at1(NODE_Q, at1(in.compactToInitial, j));

    auto fold = [&](int k, int16_t leaf, int16_t root, float flow) {
        --at1(degrees, leaf);
        --at1(degrees, root);
        at1(reducedFlags, leaf) = 1;
        net.excludedFlag(k) = branch_flag::kFolded;
        net.G(k) = flow;
        at1(q, root) += at1(q, leaf);
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 1; k < net.regular; ++k) {
            if (!net.inMatrix(k))
                continue;
            const int16_t b = net.B(k), e = net.E(k);
            if (at1(degrees, b) == 1 && b != source) {
                fold(k, b, e, -at1(q, b));
                changed = true;
            } else if (at1(degrees, e) == 1 && e != source) {
                fold(k, e, b, at1(q, e));
                changed = true;
            }
        }
    }
    if (source >= 1 && at1(degrees, source) == 0)
        at1(reducedFlags, source) = 1;
    int16_t reduced = 0;
    for (int j = 1; j <= in.compactNodes; ++j)
        reduced = static_cast<int16_t>(reduced + (at1(reducedFlags, j) != 0 ? 1 : 0));
    return reduced;
}

int16_t NumberingChain::compactOf(int16_t bandNode) const
{
    return at1(reducedToCompact, at1(bandToReduced, bandNode));
}

int16_t NumberingChain::initialOf(int16_t bandNode) const
{
    return at1(compactToInitial, compactOf(bandNode));
}

void formStartingSystem(const PassNetwork& net, const NodalSystem& s)
{
    std::fill(s.Y.values.begin(), s.Y.values.end(), 0.0);
    for (int i = 1; i <= s.Y.n; ++i)
        at1(s.b, i) = 0.5 * at1(s.q, i);
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k) || withinUnknown(s, k))
            continue;
        const BranchTerms t = branchTerms(net, k);
        const float c = std::sqrt(1.0f / t.Sb);
        addConductance(s.Y, t.u, t.v, c);
        const double lift = liftOf(net, s, k, t.v);
        if (net.pumpOf(k) != 0 || lift != 0) {
            at1(s.b, t.u) += (double{t.H} + lift) * c;
            at1(s.b, t.v) -= (double{t.H} + lift) * c;
        }
    }
    const int16_t sNode = net.B(net.closure());
    const float c = std::sqrt(1.0f / net.resistance(net.closure()));
    s.Y.element(sNode, sNode) += c;
    at1(s.b, sNode) += double{c} * s.sourceHead;
}

void undampSystem(const NodalSystem& s, int k)
{
    const double lift = 1.0 - double{relaxationFactor(k)};
    for (int i = 1; i <= s.Y.n; ++i)
        at1(s.b, i) += lift * at1(s.residual, i);
}

float regulatorTarget(const PassNetwork& net, int16_t row, float flow)
{
    const RegulatorRowsView& r = net.regulators;
    float target = at1(r.setHead, row);
    const int16_t pump = r.link.empty() ? int16_t{0} : at1(r.link, row);
    if (pump == 0)
        return target;
    target = target + at1(net.pumps.H0, pump) - squared(flow) * at1(net.pumps.S, pump);
    const int16_t a = at1(r.nodeA, row), b = at1(r.nodeB, row);
    for (int k = 1; k < net.regular; ++k) {
        if (k == net.closure())
            continue;
        const int16_t p = net.B(k), e = net.E(k);
        const bool touchesB = p == b || e == b;
        const bool joinsBtoA = (p == a && e == b) || (p == b && e == a);
        if (touchesB && !joinsBtoA) {
            target -= squared(flow) * net.resistance(k);
            break;
        }
    }
    return target;
}

float throttleResistance(const PassNetwork& net, int16_t row, std::span<const double> h, float savedFlow)
{
    const RegulatorRowsView& r = net.regulators;
    const float target = regulatorTarget(net, row, savedFlow);
    const double headA = at1(h, at1(r.nodeA, row));
    const double headB = at1(h, at1(r.nodeB, row));
    const double excess = headA - target;
    // Without a flow there is nothing to size the throttle from.
    if (savedFlow == 0.0f)
        return 0.0f;
    const double flowSquared = double{savedFlow} * savedFlow;
    if (headB <= headA)
        return excess > 0 ? static_cast<float>(excess / flowSquared) : 0.0f;
    return excess < 0 ? static_cast<float>(std::fabs(excess) / flowSquared) : 0.0f;
}

namespace {

struct FlowLaw {
    double G = 0;      // flow from the higher to the lower... signed by the head difference
    double newton = 0; // derivative of G by the head difference; 0 when it is 0
};

// G = sign(d) c |d|^0.5 and its Newton term 0.5 c |d|^0.5 / |d|.
FlowLaw flowLaw(double d, float c)
{
    const double sigma = d > 0 ? 1.0 : -1.0;
    const double root = std::sqrt(std::fabs(d));
    FlowLaw law;
    law.G = sigma * c * root;
    law.newton = d == 0 ? 0.0 : 0.5 * c * root / std::fabs(d);
    return law;
}

// The Newton term of a branch at the smallest head difference that heads
// near h(u) and h(v) can show (1 m at least as their size).
double newtonAtHeadSpacing(float c, double hu, double hv)
{
    const double size = std::max({std::fabs(hu), std::fabs(hv), 1.0});
    return 0.5 * c / std::sqrt(size * std::numeric_limits<double>::epsilon());
}

void markZeroDifference(const NumberingChain& chain, std::span<int16_t> NODE_STATE, int16_t bandNode)
{
    at1(NODE_STATE, chain.initialOf(bandNode)) = 2;
}

// A branch with both ends on one unknown: its head difference is fixed by
// the pump heads that joined them, so its law gives its flow outright. Its
// flow leaves and enters the same unknown and adds nothing to the matrix.
void flowWithinUnknown(PassNetwork& net, const NodalSystem& s, int k, const NumberingChain& chain,
                       std::span<int16_t> NODE_STATE)
{
    float Sb = net.resistance(k);
    if (const int16_t p = net.pumpOf(k); p != 0)
        Sb = net.resistance(k) + std::fabs(at1(net.pumps.S, p));
    const double d = s.lift[static_cast<size_t>(k)];
    net.G(k) = static_cast<float>(flowLaw(d, 1.0f / std::sqrt(Sb)).G);
    if (d == 0)
        markZeroDifference(chain, NODE_STATE, net.B(k));
}

} // namespace

FormYkResult formIterationSystem(PassNetwork& net, const NodalSystem& s, int k, const RegulatorStepState& regulators,
                                 const NumberingChain& chain, std::span<int16_t> NODE_STATE)
{
    std::fill(s.Y.values.begin(), s.Y.values.end(), 0.0);
    const float f = relaxationFactor(k);
    for (int i = 1; i <= s.Y.n; ++i) {
        at1(s.b, i) = double{f} * at1(s.q, i);
        at1(s.residual, i) = at1(s.q, i);
    }
    auto h = [&](int16_t node) { return at1(s.h, node); };
    for (int j = 1; j < net.regular; ++j) {
        if (!net.inMatrix(j))
            continue;
        if (withinUnknown(s, j)) {
            flowWithinUnknown(net, s, j, chain, NODE_STATE);
            continue;
        }
        BranchTerms t = branchTerms(net, j);
        if (const int16_t p = net.pumpOf(j); p != 0)
            t.Sb = net.resistance(j) + std::fabs(at1(net.pumps.S, p));
        if (const int16_t q = net.regulatorOf(j); q != 0 && regulators.stepsDone != 0) {
            float& R = at1(net.regulators.throttle, q);
            if (k == 1) {
                const float saved = at1(regulators.savedByElement, at1(net.element, j));
                R = throttleResistance(net, q, s.h, saved);
                at1(net.regulators.reportedThrottle, q) = R;
            }
            t.Sb = net.resistance(j) + R;
        }
        const double H = double{t.H} + liftOf(net, s, j, t.v);
        const double d = h(t.v) + H - h(t.u);
        const float c = 1.0f / std::sqrt(t.Sb);
        FlowLaw law = flowLaw(d, c);
        // A pump branch at a source without a nominal point has so small a
        // resistance (1e-15) that its head difference S G^2 lies below the
        // spacing of the heads and often comes out exactly 0 while water runs
        // through it. Left out, it would cut the supply line from the return
        // line and the source head (consumers are no branches of the matrix),
        // leaving Y singular, and its nodes would be reported like dead ends.
        // So a pump branch at 0 stays in, linearised at the smallest head
        // difference the heads can show, with its pump head on the right-hand
        // side; only a branch without a pump is left out at 0.
        const bool pumpAtZero = d == 0 && net.pumpOf(j) != 0;
        if (pumpAtZero) {
            law.newton = newtonAtHeadSpacing(c, h(t.u), h(t.v));
        } else if (d == 0) {
            markZeroDifference(chain, NODE_STATE, t.u);
            markZeroDifference(chain, NODE_STATE, t.v);
        }
        net.G(j) = static_cast<float>(t.u == net.B(j) ? law.G : -law.G);
        at1(s.residual, t.u) = static_cast<float>(at1(s.residual, t.u) + law.G);
        at1(s.residual, t.v) = static_cast<float>(at1(s.residual, t.v) - law.G);
        addConductance(s.Y, t.u, t.v, law.newton);
        if (law.G != 0) {
            const double delta = (f - 0.5 * (h(t.v) - h(t.u)) / d) * law.G;
            at1(s.b, t.u) += delta;
            at1(s.b, t.v) -= delta;
        } else if (pumpAtZero) {
            at1(s.b, t.u) += law.newton * H;
            at1(s.b, t.v) -= law.newton * H;
        }
    }
    const int16_t sNode = net.B(net.closure());
    const float c = 1.0f / std::sqrt(net.resistance(net.closure()));
    const double d = s.sourceHead - h(sNode);
    const FlowLaw law = flowLaw(d, c);
    at1(s.residual, sNode) = static_cast<float>(at1(s.residual, sNode) + law.G);
    net.G(net.closure()) = static_cast<float>(-law.G);
    if (d == 0) {
        // No Newton term and no division by the zero difference.
        markZeroDifference(chain, NODE_STATE, sNode);
    } else {
        const double root = std::sqrt(std::fabs(d));
        s.Y.element(sNode, sNode) += law.newton;
        const double sigma = d > 0 ? 1.0 : -1.0;
        at1(s.b, sNode) += (sigma * f + 0.5 * h(sNode) / std::fabs(d)) * c * root;
    }

    FormYkResult result;
    for (int16_t i = 1; i <= s.Y.n; ++i) {
        const float r = std::fabs(at1(s.residual, i));
        if (!(r > kBalanceTolerance)) {
            ++result.balanced;
        } else if (r > std::fabs(result.worstResidual)) {
            result.worstNode = i;
            result.worstResidual = at1(s.residual, i);
        }
    }
    return result;
}

namespace {

float signOf(float G)
{
    return G >= 0 ? 1.0f : -1.0f;
}

// Head of the unknown end of a folded branch; `known` is its begin or end.
void headAcrossBranch(PassNetwork& net, int k, bool beginKnown, std::span<double> heads)
{
    const int16_t b = net.B(k), e = net.E(k);
    const float G = net.G(k);
    float Sb = net.resistance(k);
    float H = 0;
    if (const int16_t p = net.pumpOf(k); p != 0) {
        Sb = net.resistance(k) + std::fabs(at1(net.pumps.S, p));
        H = at1(net.pumps.H0, p);
        if (e == at1(net.pumps.discharge, p))
            H = -H;
    }
    const double loss = double{Sb} * std::fabs(G) * G;
    const int16_t q = net.regulatorOf(k);
    const int16_t a = q != 0 ? at1(net.regulators.nodeA, q) : int16_t{0};
    if (q == 0 || (a != b && a != e)) {
        if (beginKnown)
            at1(heads, e) = at1(heads, b) - H + loss;
        else
            at1(heads, b) = at1(heads, e) + H - loss;
        return;
    }
    float& throttleLoss = at1(net.regulators.throttle, q);
    throttleLoss = 0;
    const float target = regulatorTarget(net, q, G);
    if (a == b && beginKnown) {
        at1(heads, e) = at1(heads, b) + loss;
        if ((target - at1(heads, e)) * signOf(G) > 0) {
            at1(heads, e) = target;
            throttleLoss = static_cast<float>(at1(heads, b) - target);
        }
    } else if (a == b) {
        at1(heads, b) = at1(heads, e) + loss;
    } else if (beginKnown) {
        at1(heads, e) = at1(heads, b) - loss;
    } else {
        const double trial = at1(heads, e) + loss;
        if ((trial - target) * signOf(G) > 0) {
            at1(heads, b) = target;
            throttleLoss = static_cast<float>(target - at1(heads, e));
        } else {
            at1(heads, b) = at1(heads, e) - loss;
        }
    }
}

} // namespace

bool unfoldHeads(PassNetwork& net, const RaskruInput& in, std::span<double> compactHeads)
{
    std::vector<char> known(static_cast<size_t>(in.compactNodes) + 1, 0);
    int16_t knownCount = 0;
    auto markKnown = [&](int16_t node) {
        if (!known[static_cast<size_t>(node)]) {
            known[static_cast<size_t>(node)] = 1;
            ++knownCount;
        }
    };
    if (in.reducedNodes == 0) {
        at1(compactHeads, in.sourceReturnCompact) = in.sourceHead;
        markKnown(in.sourceReturnCompact);
    }
    for (int16_t j = 1; j <= in.reducedNodes; ++j) {
        const int16_t compact = at1(in.reducedToCompact, at1(in.bandToReduced, j));
        at1(compactHeads, compact) = at1(in.h, j);
        markKnown(compact);
    }
    while (knownCount < in.compactNodes) {
        bool handled = false;
        for (int k = 1; k < net.regular; ++k) {
            if (net.inMatrix(k))
                continue;
            const int16_t b = net.B(k), e = net.E(k);
            const bool beginKnown = known[static_cast<size_t>(b)] != 0;
            const bool endKnown = known[static_cast<size_t>(e)] != 0;
            if (beginKnown == endKnown)
                continue;
            headAcrossBranch(net, k, beginKnown, compactHeads);
            net.excludedFlag(k) = branch_flag::kInMatrix;
            markKnown(beginKnown ? e : b);
            handled = true;
        }
        if (!handled)
            return false;
    }
    return true;
}

} // namespace netcalc
