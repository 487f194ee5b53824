// Pump-group fields, their reading and the pump-group branches.
#include "engine/table_io/read/pump_groups.h"

namespace netcalc {

// Group g's field names carry g as one character, '0' + g, so groups run from 1 to 9. Its locators
// go to entry g - 1, which is why the second side of a booster (o = kPumpGroupsPerSide) fills the
// upper half of the same arrays. Returns 1 at the first field that cannot be located.
int LOC_PUMPIN(TableContext& context, const TableHeader& header, int n, int o, PumpGroupLocators& located)
{
    static constexpr std::array<const char*, 4> kPointNames = {"_G1", "_H1", "_G2", "_H2"};
    for (int g = o + 1; g <= o + n; ++g) {
        const std::string digit(1, static_cast<char>('0' + g));
        const auto at = static_cast<size_t>(g - 1);
        if (DBF_LOCIN(context, "X" + digit + "_KOL_R", FieldKind::I, header, located.working[at]) != 0 ||
            DBF_LOCIN(context, "KAVIT_" + digit, FieldKind::R, header, located.KAVIT[at]) != 0 ||
            DBF_LOCIN(context, "W_PRESS_" + digit, FieldKind::R, header, located.W_PRESS[at]) != 0)
            return 1;
        // Point p is stored in the order G1, H1, G2, H2; `READ_PUMPS` reads indices 0 to 3 in that
        // same order.
        for (size_t p = 0; p < kPointNames.size(); ++p)
            if (DBF_LOCIN(context, "X" + digit + kPointNames[p], FieldKind::R, header, located.points[at][p]) != 0)
                return 1;
    }
    return 0;
}

// Only entries o .. o + n - 1 are written, so a call with o = 0 and a call with o =
// kPumpGroupsPerSide together fill both sides of one work array.
void READ_PUMPS(const RecordFields& record, int n, int o, const PumpGroupLocators& located, PumpGroupInputs& inputs)
{
    for (int g = o + 1; g <= o + n; ++g) {
        const auto at = static_cast<size_t>(g - 1);
        inputs.working[at] = static_cast<int16_t>(record.integer(located.working[at]));
        inputs.G1[at] = record.real(located.points[at][0]);
        inputs.H1[at] = record.real(located.points[at][1]);
        inputs.G2[at] = record.real(located.points[at][2]);
        inputs.H2[at] = record.real(located.points[at][3]);
        inputs.KAVIT[at] = record.real(located.KAVIT[at]);
        inputs.W_PRESS[at] = record.real(located.W_PRESS[at]);
    }
}

int16_t addPumpRow(NetworkDescription& network, float S, float H0, float G1, float G2, float KAVIT, float W_PRESS,
                   int16_t begin, int16_t end, int16_t working)
{
    // Pump numbers are 1-based: number p goes to row p - 1, and p is returned so that the caller
    // can store it in the branch's `pumpRow`.
    const int16_t p = network.numbers.nextPump;
    const auto row = static_cast<size_t>(p - 1);
    PumpRows& rows = network.pumps;
    rows.S[row] = S;
    rows.H0[row] = H0;
    rows.G1[row] = G1;
    rows.G2[row] = G2;
    rows.KAVIT[row] = KAVIT;
    rows.W_PRESS[row] = W_PRESS;
    rows.begin[row] = begin;
    rows.end[row] = end;
    rows.workingPumps[row] = working;
    network.numbers.nextPump = static_cast<int16_t>(p + 1);
    return p;
}

ElementFault addPumpGroup(NetworkDescription& network, const PumpGroupInputs& inputs, int g,
                          const PumpGroupPlacement& placement)
{
    const auto at = static_cast<size_t>(g - 1);
    float S = 0, H0 = 0;
    // The number of working pumps enters the characteristic as an 8-bit count.
    const auto pumps = static_cast<int8_t>(inputs.working[at]);
    // The characteristic is computed before anything is written. On a fault the branch and pump
    // numbers stay as they were.
    const ElementFault fault = NAS_HAR(pumps, inputs.G1[at], inputs.H1[at], inputs.G2[at], inputs.H2[at], S, H0);
    if (fault != ElementFault::None)
        return fault;
    // The branch gets 0 for its second characteristic value; C1, C3 and the element number come
    // from the placement.
    const int16_t branch = addBranch(network, placement.branchBegin, placement.branchEnd, placement.C1, 0.0f,
                                     placement.C3, placement.element);
    const int16_t row = addPumpRow(network, S, H0, inputs.G1[at], inputs.G2[at], inputs.KAVIT[at], inputs.W_PRESS[at],
                                   placement.pumpBegin, placement.pumpEnd, inputs.working[at]);
    // Links the new branch to its pump row. The branch number is 1-based, so its row index is
    // branch - 1.
    network.branches.pumpRow[static_cast<size_t>(branch - 1)] = row;
    return ElementFault::None;
}

int refusePumpGroup(TableContext& context, TableId table, const std::string& name, ElementFault fault, int g)
{
    std::string reason(faultReason(fault));
    // Only the equal-flows reason names the group. For example, group 3 appends the character '3'
    // to the reason.
    if (fault == ElementFault::EqualPumpFlows)
        reason += static_cast<char>('0' + g);
    return refuseInput(context, table, name, reason);
}

} // namespace netcalc
