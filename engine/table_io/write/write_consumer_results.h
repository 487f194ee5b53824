// The writers of the consumers' results after a subscheme (tables pot and
// obp), and what they read of the run besides the subscheme results: the
// consumer records, the flows of each consumer's circuits, the serving-node
// list and the run's statistics.
#pragma once

#include "engine/calc/network/run_records.h"
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/table_io/write/subscheme_results.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/table_context.h"

#include <cstdint>
#include <span>

namespace netcalc {

// The work-pool arrays the consumer writers read, by 1-based consumer or
// object number: the flows `G_OT`, `G_VEN`, `G_GVS` and the serving-node
// list `SERV_NODE`. Outside an array a value reads as 0.
class ConsumerFlowView {
public:
    ConsumerFlowView(std::span<const float> G_OT, std::span<const float> G_VEN, std::span<const float> G_GVS,
                     std::span<const int16_t> SERV_NODE)
        : G_OT_(G_OT), G_VEN_(G_VEN), G_GVS_(G_GVS), SERV_NODE_(SERV_NODE)
    {}
    float G_OT(int16_t k) const { return at(G_OT_, k); }
    float G_VEN(int16_t k) const { return at(G_VEN_, k); }
    float G_GVS(int16_t k) const { return at(G_GVS_, k); }
    int16_t SERV_NODE(int16_t object) const { return at(SERV_NODE_, object); }

private:
    template <typename T>
    static T at(std::span<const T> array, int16_t k)
    {
        return k >= 1 && static_cast<size_t>(k) <= array.size() ? array[static_cast<size_t>(k - 1)] : T{};
    }
    std::span<const float> G_OT_, G_VEN_, G_GVS_;
    std::span<const int16_t> SERV_NODE_;
};

struct ConsumerResultInputs {
    const CommonData& common;
    int16_t heatingFlag = 0; // 1 when heating is on
    int16_t npot = 0;        // the generalised consumers follow the pot consumers
    RunArrays& arrays;       // pab, infot, infgvs, podot, podgvs and the names romc
    ConsumerFlowView flows;
    RunStatistics& statistics;
};

// The results of the consumers (pot): node results, the flows of heating,
// ventilation and hot water, the four findings, and in the design mode the
// consumer's resistance, its elevator and the throttle orifices of each
// circuit; the heater results in every mode. Uses the output cells the pot
// clearing located. Returns 1 when a locator failed.
int writeConsumerResults(TableContext& context, SubschemeResults& results, const ConsumerResultInputs& inputs);

// The results of the generalised consumers (obp): node results, the flows of
// the three circuits, the four findings with their own rules, and in the
// design mode one set of throttle orifices for the whole consumer. Returns 1
// when a locator failed.
int writeGeneralConsumerResults(TableContext& context, SubschemeResults& results, const ConsumerResultInputs& inputs);

} // namespace netcalc
