// Readers of the objects that also fill run records: the heat sources
// (`READ_POS`, with the `ist` records and the chart values the driver
// keeps), the consumers (`READ_POT`) and the generalised consumers
// (`READ_OBP`), with the consumer records, the heating and hot-water
// records, the heater and open-system records. Like the other network
// readers they continue the running numbers and return 0 when read, 1 when a
// field is missing or mistyped or an input value is refused.
#pragma once

#include "network_description.h"
#include "run_context.h"
#include "run_records.h"
#include "table_context.h"
#include "table_readers.h"

#include <span>

namespace netcalc {

// `READ_POS`: every live source is an object with one node pair; a detailed
// source gets one branch per working pump group, a simplified main source
// one pump branch with a fixed head. Fills `ist` and, from every source in
// turn (so the last one counts), the chart values and the heating flag of
// `results`; counts the main and the additional sources.
int READ_POS(TableContext& context, const CommonData& common, NetworkDescription& network,
             std::span<SourceRecord> ist, ReadingResults& results);

// The consumer records and counts that `READ_POT` and `READ_OBP` fill.
struct ConsumerArrays {
    std::span<ConsumerRecord> pab;          // pot consumers, then obp consumers
    std::span<HeatingRecord> infot;         // pot consumers
    std::span<HotWaterRecord> infgvs;       // pot consumers, then obp consumers
    std::span<HeatingHeaterRecord> podot;
    std::span<HotWaterHeaterRecord> podgvs;
    std::span<OpenHotWaterRecord> gvso;
    // Consumer branches go behind the room of the regular branches:
    // consumer branch c is branch `regularRoom` + c.
    int regularRoom = 0;
};

// `READ_POT`: the consumers of pot. Counts the central heating points, the
// open hot-water systems, the hot-water and heating heaters and the consumer
// branches in `results`.
int READ_POT(TableContext& context, const CommonData& common, NetworkDescription& network,
             const ConsumerArrays& consumers, ReadingResults& results);

// `READ_OBP`: the generalised consumers, behind the pot consumers in the
// consumer and hot-water records; continues the open-system and consumer
// branch counts.
int READ_OBP(TableContext& context, const CommonData& common, NetworkDescription& network,
             const ConsumerArrays& consumers, ReadingResults& results);

// `Q_TO_G`: completes a flow from a load (G = Q x 1000 / (t1 - t2)) or a
// load from a flow; without the heating flag both become 0. Returns false
// when t1 equals t2 and the completion would divide by it.
bool Q_TO_G(int16_t heatingFlag, float t1, float t2, float& G, float Q, float& load);

// `OBP_ZABOR`: the supply share of an open system's hot water by its
// withdrawal letter, and the completion of its mean load or flow. Returns
// false when `R_T_GVS` equals `R_T_HV` and the completion would divide by it.
bool OBP_ZABOR(char letter, float R_T_GVS, float R_T_HV, float t1, float t2, int16_t heatingFlag, float& load,
               float& flow, float& share);

} // namespace netcalc
