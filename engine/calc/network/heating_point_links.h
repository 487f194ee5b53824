// Heating-point links of a subscheme: the serving node of every object once
// the dead-end trees of the supply line are folded into their roots, never
// through a central heating point (`Sub_Abon`); the central point that serves
// each individual point; the sequential-scheme flags (`Ab_POSL_SH`,
// `AB_POSL`); and the loads behind a central point (`AB_SUMQ`).
#pragma once

#include "engine/calc/network/run_records.h"

#include <cstdint>
#include <span>

namespace netcalc {

struct ConsumerObjects {
    int16_t firstObject = 0; // f: object number of consumer 1
    int16_t npot = 0;
};

// `SERV_NODE` gets one entry per object (nodeCount / 2); branch ends in the
// initial numbering. (The file "childs" that `Sub_Abon` opens is its step's,
// run_files.h.)
// The work of `Sub_Abon`.
void findServingNodes(int16_t nodeCount, std::span<const int16_t> begin, std::span<const int16_t> end,
                      const ConsumerObjects& consumers, std::span<int16_t> SERV_NODE, std::span<ConsumerRecord> pab);

bool AB_POSL(const ConsumerObjects& consumers, int16_t k, std::span<const ConsumerRecord> pab,
             std::span<const int16_t> SERV_NODE, std::span<const HotWaterRecord> infgvs);

// The work of `Ab_POSL_SH`.
void markSequentialSchemes(const ConsumerObjects& consumers, std::span<ConsumerRecord> pab,
                           std::span<const int16_t> SERV_NODE, std::span<const HotWaterRecord> infgvs);

struct ServedLoad {
    int16_t count = 0;
    float load = 0;
};

// Working consumers with a heating and ventilation load served through node n.
ServedLoad AB_SUMQ(const ConsumerObjects& consumers, int16_t node, std::span<const int16_t> SERV_NODE,
                   std::span<const ConsumerRecord> pab);

} // namespace netcalc
