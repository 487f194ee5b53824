// The views the numbering and hydraulic modules work on: the branch table of
// one pass (branch ends in the current numbering, resistances, pump and
// regulator rows, exclusion flags, flows), the pump and regulator rows, and
// the numbering maps. All arrays are 1-based in meaning: row k is element
// k - 1 of its span. The closure branch is the last regular branch; consumer
// branches follow it.
#pragma once

#include <cstdint>
#include <span>

namespace netcalc {

struct PumpRowsView {
    std::span<float> S;
    std::span<float> H0;
    std::span<int16_t> suction;   // begin nodes
    std::span<int16_t> discharge; // end nodes
};

struct RegulatorRowsView {
    std::span<float> setHead;
    std::span<float> zone;
    std::span<float> maxDrop;  // `MAX_PR_`x
    std::span<int16_t> nodeA;  // begin node of the row
    std::span<int16_t> nodeB;  // end node of the row
    std::span<int16_t> link;   // coupled booster pump row, 0 = none
    std::span<float> throttle; // R during a regulator step, then the throttle loss
    std::span<float> reportedThrottle;
};

// A regular branch's exclusion flag in a pass: in the matrix, folded away
// with a tree part (`SKRUT`), or taken out as a known head difference
// (hydraulics/known_head_pumps.h).
namespace branch_flag {
inline constexpr int16_t kInMatrix = 0;
inline constexpr int16_t kFolded = 1;
inline constexpr int16_t kKnownHead = 2;
} // namespace branch_flag

struct PassNetwork {
    std::span<int16_t> begin; // every branch of the pass
    std::span<int16_t> end;
    int16_t regular = 0;                               // regular branches with the closure branch
    int16_t total = 0;                                 // with the consumer branches
    std::span<float> S;                                // C1 of the regular branches
    std::span<int16_t> element, pumpRow, regulatorRow; // regular branches
    std::span<int16_t> excluded;                       // every branch
    std::span<float> flow;                             // regular branches
    PumpRowsView pumps;
    RegulatorRowsView regulators;

    // Read through a const network, written only through a non-const one: a
    // module that changes branch ends, flags or flows takes the network as
    // `PassNetwork&`.
    int16_t closure() const { return regular; }
    int16_t B(int k) const { return begin[static_cast<size_t>(k - 1)]; }
    int16_t& B(int k) { return begin[static_cast<size_t>(k - 1)]; }
    int16_t E(int k) const { return end[static_cast<size_t>(k - 1)]; }
    int16_t& E(int k) { return end[static_cast<size_t>(k - 1)]; }
    int16_t excludedFlag(int k) const { return excluded[static_cast<size_t>(k - 1)]; }
    int16_t& excludedFlag(int k) { return excluded[static_cast<size_t>(k - 1)]; }
    // Whether regular branch k takes part in the numbering and the matrix:
    // neither the closure branch nor one taken out.
    bool inMatrix(int k) const { return k != closure() && excludedFlag(k) == branch_flag::kInMatrix; }
    int16_t pumpOf(int k) const { return pumpRow.empty() ? int16_t{0} : pumpRow[static_cast<size_t>(k - 1)]; }
    int16_t regulatorOf(int k) const
    {
        return regulatorRow.empty() ? int16_t{0} : regulatorRow[static_cast<size_t>(k - 1)];
    }
    float G(int k) const { return flow[static_cast<size_t>(k - 1)]; }
    float& G(int k) { return flow[static_cast<size_t>(k - 1)]; }
    float resistance(int k) const { return S[static_cast<size_t>(k - 1)]; }
};

// A numbering: for every old node its new number (0 = dropped) and for
// every new number its old node.
struct NodeMap {
    std::span<int16_t> newOf;
    std::span<int16_t> oldOf;
    int16_t newNumber(int old) const { return newOf[static_cast<size_t>(old - 1)]; }
    int16_t oldNumber(int fresh) const { return oldOf[static_cast<size_t>(fresh - 1)]; }
};

// 1-based element of a span.
template <typename T>
T& at1(std::span<T> values, int64_t k)
{
    return values[static_cast<size_t>(k - 1)];
}

} // namespace netcalc
