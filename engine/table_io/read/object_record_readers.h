// Readers of the objects that also fill run records: the heat sources
// (`READ_POS`, with the `ist` records and the chart values the driver
// keeps), the consumers (`READ_POT`) and the generalised consumers
// (`READ_OBP`), with the consumer records, the heating and hot-water
// records, the heater and open-system records. Like the other network
// readers they continue the running numbers and return 0 when read, 1 when a
// field is missing or mistyped or an input value is refused.
#pragma once

#include "engine/calc/network/run_records.h"
#include "engine/table_io/read/network_description.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/table_context.h"

#include <span>

namespace netcalc {

// What the readers hand back to the driver besides the arrays.
struct ReadingResults {
    int16_t mainSources = 0;       // pos records whose `PRIZN_IST` begins with "О"
    int16_t additionalSources = 0; // the other pos records
    // Central heating points counted by the consumer reader; kept apart from
    // `nctp`, which stays the number of mixing stations.
    int16_t centralHeatingPoints = 0;
    int16_t consumerBranches = 0;
    int16_t openHotWaterSystems = 0;
    int16_t hotWaterHeaters = 0;
    int16_t heatingHeaters = 0;
    int16_t regulatorRows = 0;
    int16_t closedSupplyPipes = 0;                      // `O_KOL_Z_F`
    int16_t closedReturnPipes = 0;                      // `O_KOL_Z_B`
    int16_t heatingFlag = 0;                            // 1 when heating is on
    float chartDesignSupply = 0, chartDesignReturn = 0; // `IG_T_POD`, `IG_T_OBR`
    float chartLastSupply = 0, chartLastReturn = 0;     // `KT_T_POD`, `KT_T_OBR`
    float chartDesignOutdoor = 0;                       // `IG_T_N`
    float chartReturnAtOutdoor = 0;
};

// `READ_POS`: every live source is an object with one node pair; a detailed
// source gets one branch per working pump group, a simplified main source
// one pump branch with a fixed head. Fills `ist` and, from every source in
// turn (so the last one counts), the chart values and the heating flag of
// `results`; counts the main and the additional sources.
int readSources(TableContext& context, const CommonData& common, NetworkDescription& network,
                std::span<SourceRecord> ist, ReadingResults& results);

// The consumer records and counts that `READ_POT` and `READ_OBP` fill.
struct ConsumerArrays {
    std::span<ConsumerRecord> pab;    // pot consumers, then obp consumers
    std::span<HeatingRecord> infot;   // pot consumers
    std::span<HotWaterRecord> infgvs; // pot consumers, then obp consumers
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
int readConsumers(TableContext& context, const CommonData& common, NetworkDescription& network,
                  const ConsumerArrays& consumers, ReadingResults& results);

// `READ_OBP`: the generalised consumers, behind the pot consumers in the
// consumer and hot-water records; continues the open-system and consumer
// branch counts.
int readGeneralConsumers(TableContext& context, const CommonData& common, NetworkDescription& network,
                         const ConsumerArrays& consumers, ReadingResults& results);

} // namespace netcalc
