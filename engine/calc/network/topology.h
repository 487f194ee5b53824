// Which part of the network belongs to a subscheme: the cut-off by closed
// valves (`ZADVIG`), the check for a second main source (`CHK_ISTOCH`), the
// working state of the consumers (`AB_RAB`), the removal of dead ends
// without load (`TUPIC`, which stops the run when nothing carries load) and
// the count of regulator branches (`KOLREG`).
#pragma once

#include "engine/calc/network/run_records.h"

#include <cstdint>
#include <span>
#include <string>

namespace netcalc {

// `NODE_STATE` values.
namespace node_state {
inline constexpr int16_t kCalculated = 0;
inline constexpr int16_t kNotConnected = 1;
inline constexpr int16_t kDeadEnd = 2; // or at a branch with a head difference of exactly 0
} // namespace node_state

// The branch arrays a topology module changes: ends of every branch (begin
// half and end half), per regular branch its element, pump and regulator
// row numbers and three reals; the closed flags stay at the reading
// positions.
struct TopologyBranches {
    std::span<int16_t> begin, end;
    int16_t regular = 0; // with the closure branch, which is the last one
    int16_t total = 0;   // with the consumer branches
    std::span<int16_t> element, pumpRow, regulatorRow;
    std::span<float> C1, C2, C3;
    std::span<const int16_t> closed;
};

struct Removal {
    int16_t regular = 0; // removed regular branches
    int16_t total = 0;   // removed branches in all
};

// Cuts off what closed valves separate from source `isrc`; sets `NODE_STATE`
// 0 or 1 for nodes 1..nodeCount and closes up the kept branches.
// The work of `ZADVIG`.
Removal cutOffByValves(const TopologyBranches& branches, int16_t nodeCount, int16_t isrc,
                       std::span<int16_t> NODE_STATE);

struct SecondSource {
    bool found = false;
    int16_t source = 0; // its place in the source list
};

// The first regular branch (closure excepted) that touches a node of another
// main source.
// The work of `CHK_ISTOCH`.
SecondSource findSecondMainSource(const TopologyBranches& branches, int16_t isrc, int16_t npos,
                                  std::span<const SourceRecord> ist);

struct ConsumerNodes {
    int16_t firstSupplyNode = 0; // supply node of consumer 1; consumer c has +2 (c - 1)
    int16_t consumers = 0;       // npot + nobp
    int16_t heatingFlag = 0;
};

// Working flags of the consumers and their starting flows.
// The work of `AB_RAB`.
void markWorkingConsumers(const ConsumerNodes& consumers, std::span<const int16_t> NODE_STATE,
                          std::span<ConsumerRecord> pab, std::span<const HotWaterRecord> infgvs,
                          std::span<const OpenHotWaterRecord> gvso, std::span<float> G_OT, std::span<float> G_GVS,
                          std::span<float> G_VEN);

// Removes dead ends without load (never the source's own two nodes); throws
// RunStop with "Отсутствует нагрузка в сети" when the source's return node is
// left joined to a node that has no other branch (the source's bare pump
// groups when the network has no load).
// The work of `TUPIC`.
Removal removeDeadEnds(const TopologyBranches& branches, int16_t nodeCount, int16_t isrc, std::span<const float> NODE_Q,
                       std::span<int16_t> NODE_STATE);

// The work of `KOLREG`.
int16_t countRegulatorBranches(const TopologyBranches& branches);

} // namespace netcalc
