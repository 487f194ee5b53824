// The per-consumer and per-object arrays of the work pools that the
// consumer writers read, by 1-based consumer or object number: the flows
// `G_OT`, `G_VEN`, `G_GVS`, the serving-node list `SERV_NODE` and the
// object levels.
#pragma once

#include "engine/run/run_context.h"

namespace netcalc {

class RunLayoutView {
public:
    explicit RunLayoutView(RunContext& c) : c_(c) {}
    float G_OT(int16_t k) { return at(c_.pools.reals(c_.layout.tableData.G_OT), k); }
    float G_VEN(int16_t k) { return at(c_.pools.reals(c_.layout.tableData.G_VEN), k); }
    float G_GVS(int16_t k) { return at(c_.pools.reals(c_.layout.tableData.G_GVS), k); }
    int16_t SERV_NODE(int16_t object) { return at(c_.pools.ints(c_.layout.reading.SERV_NODE), object); }
    float level(int16_t object) { return at(c_.pools.reals(c_.layout.tableData.objectLevels), object); }

private:
    // Element k of a 1-based array; 0 outside it.
    template <typename T>
    static T at(std::span<T> array, int16_t k)
    {
        return k >= 1 && static_cast<size_t>(k) <= array.size() ? array[static_cast<size_t>(k - 1)] : T{};
    }
    RunContext& c_;
};

} // namespace netcalc
