// Pump station input: mixing stations (`READ_CTP`) and booster stations
// (`READ_NAS`).
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/pump_groups.h"
#include "engine/tables/engine_messages.h"

namespace netcalc {
namespace {

// Resistance of a mixing station's group branches without a nominal point.
constexpr float kMixingStationDefaultS = 1e-8f;
// Fixed values of every booster pump-group branch.
constexpr float kBoosterBranchC1 = 1e-10f;
constexpr float kBoosterBranchC3 = 1392.0f;

} // namespace

// With no live records the function returns before it locates any field, so the table's fields are
// checked only when it has stations. Each station takes one object and two nodes, n and n + 1.
int readMixingStations(TableContext& context, NetworkDescription& network)
{
    const Table& table = context.table(TableId::ctp);
    if (table.live.count() == 0)
        return 0;
    FLD_LOC name, level, nominalFlow, nominalLoss;
    PumpGroupLocators groups;
    if (DBF_LOCIN(context, "NAIM", FieldKind::C, table.header, name) != 0 ||
        DBF_LOCIN(context, "GEO_OTM", FieldKind::R, table.header, level) != 0 ||
        LOC_PUMPIN(context, table.header, kPumpGroupsPerSide, 0, groups) != 0 ||
        DBF_LOCIN(context, "RASH_NOMIN", FieldKind::R, table.header, nominalFlow) != 0 ||
        DBF_LOCIN(context, "POT_NOMIN", FieldKind::R, table.header, nominalLoss) != 0)
        return 1;
    // Gives the element number of group g of station i, based on the element counts of the tables.
    const ElementBases bases(elementCountsOf(context));
    const auto channel = context.openTable(TableId::ctp, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        // The running object number is 1-based, so its array index is one less.
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        network.romc[object] = record.text(name, kNameKept);
        consoleLine(network.romc[object]);
        network.levels[object] = record.real(level);
        PumpGroupInputs inputs;
        READ_PUMPS(record, kPumpGroupsPerSide, 0, groups, inputs);
        const float flow = record.real(nominalFlow);
        const float loss = record.real(nominalLoss);
        // With no nominal flow or no nominal loss, the groups keep the default resistance. Only
        // when both are non-zero is S taken from the nominal point; a fault there refuses the run
        // before this station gets any branch.
        float S = kMixingStationDefaultS;
        if (flow != 0.0f && loss != 0.0f) {
            const ElementFault fault = nominalPointResistance(loss, flow, S);
            if (fault != ElementFault::None)
                return refuseInput(context, TableId::ctp, network.romc[object], faultReason(fault));
        }
        // Groups with no working pumps add nothing. If group g fails, the branches of the earlier
        // groups of this station are already in place, and the run is refused.
        for (int g = 1; g <= kPumpGroupsPerSide; ++g) {
            if (inputs.working[static_cast<size_t>(g - 1)] == 0)
                continue;
            // The branch runs from n to n + 1, while the pump row is given the ends the other way
            // round, from n + 1 to n.
            const PumpGroupPlacement placement{
                n, static_cast<int16_t>(n + 1), S, 0.0f, bases.mixingStation(i, g), static_cast<int16_t>(n + 1), n};
            const ElementFault fault = addPumpGroup(network, inputs, g, placement);
            if (fault != ElementFault::None)
                return refusePumpGroup(context, TableId::ctp, network.romc[object], fault, g);
        }
        // The object and node numbers advance only after every group of the station is added, so a
        // refused station leaves them where they were.
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        network.numbers.nextNode = static_cast<int16_t>(n + 2);
    }
    return 0;
}

// Each booster takes one object and four nodes: n and n + 1 are the first pair, and n + 2 and n +
// 3 are the second.
int readBoosterStations(TableContext& context, NetworkDescription& network)
{
    const Table& table = context.table(TableId::nas);
    if (table.live.count() == 0)
        return 0;
    FLD_LOC name, level, supplySide, returnSide;
    PumpGroupLocators groups;
    if (DBF_LOCIN(context, "NAIM", FieldKind::C, table.header, name) != 0 ||
        DBF_LOCIN(context, "GEO_OTM", FieldKind::R, table.header, level) != 0 ||
        DBF_LOCIN(context, "NAIM_F", FieldKind::C, table.header, supplySide) != 0 ||
        LOC_PUMPIN(context, table.header, kPumpGroupsPerSide, 0, groups) != 0 ||
        DBF_LOCIN(context, "NAIM_B", FieldKind::C, table.header, returnSide) != 0 ||
        LOC_PUMPIN(context, table.header, kPumpGroupsPerSide, kPumpGroupsPerSide, groups) != 0)
        return 1;
    const ElementBases bases(elementCountsOf(context));
    const auto channel = context.openTable(TableId::nas, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        network.romc[object] = record.text(name, kNameKept);
        network.levels[object] = record.real(level);
        const std::array<std::string, 2> sideNames = {record.text(supplySide, kNameKept),
                                                      record.text(returnSide, kNameKept)};
        PumpGroupInputs inputs;
        READ_PUMPS(record, kPumpGroupsPerSide, 0, groups, inputs);
        // The second call fills the return-side groups, kPumpGroupsPerSide + 1 ..
        // 2·kPumpGroupsPerSide, into the upper half of `inputs`.
        READ_PUMPS(record, kPumpGroupsPerSide, kPumpGroupsPerSide, groups, inputs);
        // Side 0 supply: n to n + 2; side 1 return: n + 1 to n + 3.
        for (int side = 0; side < 2; ++side) {
            const auto from = static_cast<int16_t>(n + side);
            const auto to = static_cast<int16_t>(n + side + 2);
            // Keeps the pump number of the last working group on this side. It stays 0 when no
            // group on the side works.
            int16_t lastRow = 0;
            for (int g = side * kPumpGroupsPerSide + 1; g <= (side + 1) * kPumpGroupsPerSide; ++g) {
                if (inputs.working[static_cast<size_t>(g - 1)] == 0)
                    continue;
                const PumpGroupPlacement placement{from, to, kBoosterBranchC1, kBoosterBranchC3, bases.booster(i, g),
                                                   from, to};
                const ElementFault fault = addPumpGroup(network, inputs, g, placement);
                if (fault != ElementFault::None)
                    return refusePumpGroup(context, TableId::nas, network.romc[object], fault, g);
                lastRow = static_cast<int16_t>(network.numbers.nextPump - 1);
            }
            // Slots are 1-based, two per station: station i's supply side is slot 2i - 1 and its
            // return side is slot 2i. For example, station 3's return side is slot 6.
            const auto slot = static_cast<size_t>(2 * (i - 1) + side + 1);
            // The row is written for every side, as 0 when the side has no working group. The
            // names are set only when the side has a group.
            network.boosterSlots.row(slot) = lastRow;
            if (lastRow != 0) {
                network.boosterSlots.objectName(slot) = network.romc[object];
                network.boosterSlots.sideName(slot) = sideNames[static_cast<size_t>(side)];
            }
        }
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        // Four nodes per station, against two for a mixing station.
        network.numbers.nextNode = static_cast<int16_t>(n + 4);
    }
    return 0;
}

} // namespace netcalc
