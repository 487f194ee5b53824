// The node outputs and pump-group outputs that several tables share
// (`LOC_NODEOUT`, `CLR_NODEOUT`, `LOC_PUMPOUT`, `CLR_PUMPOUT`).
#include "engine/table_io/clear/output_clearing.h"

#include <string_view>

namespace netcalc {
namespace {

// The order is relied on: `CLR_NODEOUT` gives the state to the first `kNodeStateFieldCount` (2)
// entries, `PRIZN_F` and `PRIZN_B`, and blanks the rest, so a new state field must go at the front
// and a new result field after them.
constexpr std::array<FieldSpec, kNodeOutputCount> kNodeOutputs = {{
    {"PRIZN_F", FieldKind::I},
    {"PRIZN_B", FieldKind::I},
    {"PRESS_F", FieldKind::R},
    {"PRESS_B", FieldKind::R},
    {"PR_NAS_F", FieldKind::R},
    {"PR_NAS_B", FieldKind::R},
    {"TEMP_F", FieldKind::R},
    {"TEMP_B", FieldKind::R},
    {"F_PROC", FieldKind::I},
    {"B_PROC", FieldKind::I},
    {"F_PODSOS", FieldKind::I},
    {"B_PODSOS", FieldKind::I},
    {"F_SCKIP", FieldKind::I},
    {"B_SCKIP", FieldKind::I},
}};

// The stem with the group's digit (groups 1 to 6).
JoinedName groupName(std::string_view stem, int group)
{
    // `'0' + group` gives one digit only for 0 to 9, which covers groups 1 to 6; group 4, for
    // example, gives '4', so "SUM_RASH_" becomes "SUM_RASH_4".
    const char digit = static_cast<char>('0' + group);
    return JoinedName(stem, std::string_view(&digit, 1));
}

} // namespace

// Locates the 14 node outputs into `outputs.field` in the order of `kNodeOutputs`, returning what
// `locateOutputs` returns.
int LOC_NODEOUT(TableContext& context, const TableHeader& header, NodeOutputs& outputs)
{
    return locateOutputs(context, header, kNodeOutputs, outputs.field);
}

void CLR_NODEOUT(RecordClearing& clearing, const NodeOutputs& outputs)
{
    // The state is written right-justified like any integer, so a wider
    // state field never keeps a digit of an earlier run beside it.
    for (size_t k = 0; k < kNodeStateFieldCount; ++k)
        clearing.addState(outputs.field[k]);
    // The other 12 node outputs are blanked; `addBlank` skips any whose width is 0.
    for (size_t k = kNodeStateFieldCount; k < outputs.field.size(); ++k)
        clearing.addBlank(outputs.field[k]);
}

// With o = 3 and n = 3, groups 4 to 6 are located into entries 3 to 5; o + n must stay within
// `kMaxPumpGroups` (6).
int LOC_PUMPOUT(TableContext& context, const TableHeader& header, int n, int o, std::string_view totalName,
                PumpOutputs& outputs)
{
    // The total comes first, and any failing locator returns 1 at once.
    if (DBF_LOCOUT(context, totalName, FieldKind::R, header, outputs.total) != 0)
        return 1;
    for (int g = o + 1; g <= o + n; ++g) {
        auto& group = outputs.group[static_cast<size_t>(g - 1)];
        // The `||` stops at the first failure, so a group's later fields are not located once an
        // earlier one fails.
        if (DBF_LOCOUT(context, groupName("SUM_RASH_", g), FieldKind::R, header, group[0]) != 0 ||
            DBF_LOCOUT(context, groupName("FACT_NAP_", g), FieldKind::R, header, group[1]) != 0 ||
            DBF_LOCOUT(context, groupName("MODE_", g), FieldKind::I, header,
                       outputs.mode[static_cast<size_t>(g - 1)]) != 0)
            return 1;
    }
    return 0;
}

void CLR_PUMPOUT(RecordClearing& clearing, const PumpOutputs& outputs, int n, int o)
{
    // The same n and o as the `LOC_PUMPOUT` call are needed, so that only located groups are
    // blanked.
    for (int g = o + 1; g <= o + n; ++g) {
        const auto index = static_cast<size_t>(g - 1);
        clearing.addBlank(outputs.group[index][0]);
        clearing.addBlank(outputs.group[index][1]);
        clearing.addBlank(outputs.mode[index]);
    }
    // The total is added last, but the order does not matter because `RecordClearing` sorts the
    // blanks by offset and merges them.
    clearing.addBlank(outputs.total);
}

} // namespace netcalc
