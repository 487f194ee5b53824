// Consumer flows at the start of every pass: each consumer takes water from
// its supply node and returns it to its return node (`NODE_Q`), and leaves
// the constant heat term of its return node (`NODE_HEAT`). `rash_ab` does it
// for the consumers of pot (heating, ventilation through the air heater,
// hot water), `AB_ZABOR` splits an open system's draw between the supply and
// the return pipe, `rash_obp` does it for the generalised consumers.
#pragma once

#include "engine/calc/network/heating_point_links.h"
#include "engine/calc/network/run_records.h"
#include "engine/tables/protocol_log.h"

#include <cstdint>
#include <span>
#include <vector>

namespace netcalc {

struct ConsumerFlowSettings {
    int pass = 0;
    int16_t heatingFlag = 0;
    ConsumerObjects objects; // first consumer object and npot
    int16_t nobp = 0;
    float T_NV = 0, R_T_NV = 0, R_T_GVS = 0, R_T_HV = 0;
    int16_t firstSupplyNode() const { return static_cast<int16_t>(2 * objects.firstObject - 1); }
};

struct ConsumerFlowArrays {
    std::span<float> NODE_HEAT, NODE_Q;  // per node
    std::span<float> G_GVS, G_OT, G_VEN; // per consumer
    std::span<const int16_t> SERV_NODE;
    std::span<ConsumerRecord> pab;
    std::span<HotWaterRecord> infgvs;
    std::span<OpenHotWaterRecord> gvso;
    std::span<CentralPointRecord> ctp_list;
    std::span<const InletRecord> tec;
    std::span<const HeatingRecord> infot;
    std::span<HotWaterHeaterRecord> podgvs; // the hot-water heaters, for their models
    Protocol* log = nullptr;                // the heater models log their consumer's findings
};

// What `rash_ab` could not compute, by consumer index, for the log.
struct ConsumerFlowFindings {
    std::vector<int16_t> airHeaterWithoutSize;  // design temperatures give the air heater no size
    std::vector<int16_t> airHeaterNotSettled;   // the throttling did not settle
    std::vector<int16_t> hotWaterHeaterPending; // a hot-water heater model is needed for the flow
};

// The work of `rash_ab`.
ConsumerFlowFindings computeConsumerFlows(const ConsumerFlowSettings& settings, const ConsumerFlowArrays& arrays);

struct OpenDraw {
    int pass = 0;
    int16_t heatingFlag = 0;
    char letter = ' '; // 'П', 'О' or 'С'
    float R_T_GVS = 0;
    float circulation = 0;
    float G_OT = 0, G_VEN = 0, G = 0;
};

// Status 0, or -1 when a later pass has no thermal result for the consumer
// (then the share and the nodal flows stay as they are).
int AB_ZABOR(const OpenDraw& draw, const ConsumerRecord& consumer, std::span<const CentralPointRecord> ctp_list,
             const InletRecord& inlet, float& supplyShare, float& supplyNodeQ, float& returnNodeQ);

// The work of `rash_obp`.
void computeGeneralConsumerFlows(const ConsumerFlowSettings& settings, const ConsumerFlowArrays& arrays);

} // namespace netcalc
