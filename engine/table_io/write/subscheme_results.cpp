// Look-ups of the subscheme results.
#include "engine/table_io/write/subscheme_results.h"

namespace netcalc {
namespace {

// The `NODE_STATE` values that `state` tells apart; state 1, an unreached node, is the one
// `keepsEarlierResults` checks.
constexpr int16_t kCalculated = 0;
constexpr int16_t kNotCalculated = 2; // as a dead end or a node at a branch without head difference

} // namespace

bool SubschemeResults::hasTemperature(int node) const
{
    // Node numbers are 1-based; a node outside the temperature list, or an empty list, has no
    // temperature.
    if (node < 1 || static_cast<size_t>(node) > nodeTemperatures.size())
        return false;
    // Only an explicit nonzero flag marks a temperature as missing: with 5 temperatures and 3
    // flags, nodes 4 and 5 count as calculated.
    return static_cast<size_t>(node) > temperatureMissing.size() ||
           temperatureMissing[static_cast<size_t>(node - 1)] == 0;
}

int16_t SubschemeResults::state(int node) const
{
    // There is no range check here, so `node` must lie in 1..`NODE_STATE.size()`.
    const int16_t state = NODE_STATE[static_cast<size_t>(node - 1)];
    // Only a calculated state is downgraded, and only once thermal results exist, so before the
    // thermal stage every hydraulic result is still written.
    if (state == kCalculated && hasTemperatures() && !hasTemperature(node))
        return kNotCalculated;
    return state;
}

bool SubschemeResults::head(int node, double& value) const
{
    if (node < 1 || static_cast<size_t>(node) > initialToCompact.size())
        return false;
    const int16_t compact = initialToCompact[static_cast<size_t>(node - 1)];
    // The compact number is 1-based as well; 0, a negative number or one past the heads means the
    // node has no head.
    if (compact < 1 || static_cast<size_t>(compact) > compactHeads.size())
        return false;
    value = compactHeads[static_cast<size_t>(compact - 1)];
    return true;
}

double SubschemeResults::temperature(int node) const
{
    // Out of range this gives 0.0, not a failure; callers tell a missing temperature apart with
    // `hasTemperature`.
    if (node < 1 || static_cast<size_t>(node) > nodeTemperatures.size())
        return 0.0;
    return nodeTemperatures[static_cast<size_t>(node - 1)];
}

const ElementResult* SubschemeResults::elementAtCursor(int element) const
{
    // Only the element at the cursor is checked, with no search, so writers must ask in ascending
    // element order; moving `cursor` on is left to them.
    if (cursor < elements.size() && elements[cursor].element == element)
        return &elements[cursor];
    return nullptr;
}

} // namespace netcalc
