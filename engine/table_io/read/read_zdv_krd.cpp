// Jumper and pressure regulator input: nodes with a jumper (`READ_ZDV`) and
// pressure regulators (`READ_KRD`).
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/tables/engine_messages.h"

#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

// Characters of the `POLOG_ZADV` text that are kept before its prefix is compared with the
// open-valve code.
constexpr std::size_t kValveKept = 20;
// Characters of a `MODE_R_` text that are kept before its prefix is compared with the
// installed-regulator code.
constexpr std::size_t kModeKept = 9;
// Every regulator branch gets this as its C3. A jumper branch gets its inner diameter as C3
// instead.
constexpr float kRegulatorBranchC3 = 1400.0f;

// The fields of one side of a regulator, in the order they are located.
struct RegulatorSideFields {
    // Filled by `locateSide` and then used by `addRegulatorSide` for each record's side.
    FLD_LOC sideName, mode, capacity, pressure, minimum, maximum, zone, maxDrop, type;
};

// The supply side locates the capacity before the pressure, the return side
// after it.
int locateSide(TableContext& context, const TableHeader& header, char x, bool capacityFirst, RegulatorSideFields& f)
{
    // The side letter is appended to each base name. For example, 'F' gives "NAIM_F", "MODE_R_F"
    // and "PROPUSK_F".
    const std::string s(1, x);
    auto in = [&](const std::string& name, FieldKind kind, FLD_LOC& located) {
        return DBF_LOCIN(context, name, kind, header, located) == 0;
    };
    // The `&&` chain stops at the first field that `DBF_LOCIN` does not find. The fields after it
    // stay unlocated and the function returns 1.
    const bool found =
        in("NAIM_" + s, FieldKind::C, f.sideName) && in("MODE_R_" + s, FieldKind::C, f.mode) &&
        (capacityFirst
             ? in("PROPUSK_" + s, FieldKind::R, f.capacity) && in("PRESS_R_" + s, FieldKind::R, f.pressure)
             : in("PRESS_R_" + s, FieldKind::R, f.pressure) && in("PROPUSK_" + s, FieldKind::R, f.capacity)) &&
        in("PR_MIN_" + s, FieldKind::R, f.minimum) && in("PR_MAX_" + s, FieldKind::R, f.maximum) &&
        in("ZONA_" + s, FieldKind::R, f.zone) && in("MAX_PR_" + s, FieldKind::R, f.maxDrop) &&
        in("TIP_R_" + s, FieldKind::C, f.type);
    return found ? 0 : 1;
}

// One installed regulator side: its branch, its row and its side slot.
// Returns 1 when the capacity is refused.
int addRegulatorSide(TableContext& context, NetworkDescription& network, const RecordFields& record,
                     const RegulatorSideFields& f, const std::string& objectName, float level, int16_t from, int16_t to,
                     int element, size_t slot)
{
    const std::string sideName = record.text(f.sideName, kNameKept);
    // The set head adds the object's ground level to the side's pressure. For example, a pressure
    // of 30 at a level of 12.5 gives 42.5.
    const float setHead = record.real(f.pressure) + level;
    const float capacity = record.real(f.capacity);
    const float minimum = record.real(f.minimum);
    const float maximum = record.real(f.maximum);
    const float zone = record.real(f.zone);
    const float maxDrop = record.real(f.maxDrop);
    // `text` blank-fills to the kept length, so `[0]` exists even for an empty field, which gives
    // ' '.
    const char type = record.text(f.type, 1)[0];
    float C1 = 0;
    const ElementFault fault = regulatorResistance(capacity, C1);
    // A refused capacity returns before anything is written. No branch, row or slot is filled, and
    // `nextRegulator` does not advance.
    if (fault != ElementFault::None)
        return refuseInput(context, TableId::krd, objectName, faultReason(fault));
    // `r` is the 1-based regulator row number, and its arrays are indexed at r - 1.
    const int16_t r = network.numbers.nextRegulator;
    const int16_t branch = addBranch(network, from, to, C1, 0.0f, kRegulatorBranchC3, element);
    // `addBranch` cleared the branch's regulator row. This line links the branch to row r.
    network.branches.regulatorRow[static_cast<size_t>(branch - 1)] = r;
    RegulatorRows& rows = network.regulators;
    const auto row = static_cast<size_t>(r - 1);
    rows.setHead[row] = setHead;
    rows.PR_MIN[row] = minimum;
    rows.PR_MAX[row] = maximum;
    rows.ZONA[row] = zone;
    rows.MAX_PR[row] = maxDrop;
    rows.typeLetter[row] = std::string(1, type);
    rows.begin[row] = from;
    rows.end[row] = to;
    // The regulator number advances only after the row is complete, so it counts the rows filled.
    network.numbers.nextRegulator = static_cast<int16_t>(r + 1);
    // The slot was blanked by `readRegulators` just before. Here it gets the object name, the side
    // name and the row.
    network.regulatorSlots.objectName(slot) = objectName;
    network.regulatorSlots.sideName(slot) = sideName;
    network.regulatorSlots.row(slot) = r;
    return 0;
}

} // namespace

// Each live zdv record becomes one object with nodes n and n + 1. An open valve joins them with a
// branch. An empty table returns 0 without locating any field.
int readJumperNodes(TableContext& context, const CommonData& common, NetworkDescription& network)
{
    const Table& table = context.table(TableId::zdv);
    if (table.live.count() == 0)
        return 0;
    enum Input { name, level, valve, length, outer, wall, zeta, kCount };
    // `inSlotOrder` arranges the specs by the enum values, so that `field[level]` is the location
    // of `GEO_OTM`.
    static constexpr std::array<FieldSpec, kCount> kInputs = inSlotOrder<Input>({
        {name, "NAIM", FieldKind::C},
        {level, "GEO_OTM", FieldKind::R},
        {valve, "POLOG_ZADV", FieldKind::C},
        {length, "DLINA", FieldKind::R},
        {outer, "D_N", FieldKind::R},
        {wall, "STENKA", FieldKind::R},
        {zeta, "SUMSOPR", FieldKind::R},
    });
    std::array<FLD_LOC, kCount> field{};
    // A missing or mistyped field returns 1 before any record is read.
    if (locateInputs(context, table.header, kInputs, field) != 0)
        return 1;
    // The element numbers come from the live counts of the element tables, so jumper i gets
    // `bases.jumper(i)`.
    const ElementBases bases(elementCountsOf(context));
    const auto channel = context.openTable(TableId::zdv, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        network.romc[object] = record.text(field[name], kNameKept);
        network.levels[object] = record.real(field[level]);
        const std::string position = record.text(field[valve], kValveKept);
        const float L = record.real(field[length]);
        const float outerDiameter = record.real(field[outer]);
        const float wallThickness = record.real(field[wall]);
        const float localResistance = record.real(field[zeta]);
        // A valve that is not open adds no branch. Its object and both node numbers are still
        // used.
        if (beginsWith(position, text_code::kValveOpen)) {
            // The inner diameter subtracts both walls. For example, an outer diameter of 108 with
            // a 4 mm wall gives 100.
            const float d = outerDiameter - 2 * wallThickness;
            // `!(L > 0)` also refuses a NaN length.
            if (!(L > 0.0f))
                return refuseInput(context, TableId::zdv, network.romc[object], text::kNonPositiveLength);
            float S = 0;
            // A jumper has the roughness of a new pipe.
            const ElementFault fault =
                SOPR_TR(common.GOD_RAC, common.GOD_RAC, common.ABS_SHER, localResistance, L, S, d, 0.0f);
            if (fault != ElementFault::None)
                return refuseInput(context, TableId::zdv, network.romc[object], faultReason(fault));
            // The branch runs from n to n + 1, with C1 = S, C2 = 0 and C3 = the inner diameter.
            addBranch(network, n, static_cast<int16_t>(n + 1), S, 0.0f, d, bases.jumper(i));
        }
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        // The node number always advances by 2, whether or not a branch was added.
        network.numbers.nextNode = static_cast<int16_t>(n + 2);
    }
    return 0;
}

// Each live krd record takes four nodes from n. The supply side runs n → n + 2 and the return side
// runs n + 1 → n + 3. Each side has its own regulator slot.
int readRegulators(TableContext& context, NetworkDescription& network)
{
    const Table& table = context.table(TableId::krd);
    if (table.live.count() == 0)
        return 0;
    FLD_LOC name, level;
    RegulatorSideFields supply, ret;
    if (DBF_LOCIN(context, "NAIM", FieldKind::C, table.header, name) != 0 ||
        DBF_LOCIN(context, "GEO_OTM", FieldKind::R, table.header, level) != 0 ||
        locateSide(context, table.header, 'F', true, supply) != 0 ||
        locateSide(context, table.header, 'B', false, ret) != 0)
        return 1;
    const ElementBases bases(elementCountsOf(context));
    const auto channel = context.openTable(TableId::krd, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        const std::string objectName = record.text(name, kNameKept);
        network.romc[object] = objectName;
        const float objectLevel = record.real(level);
        network.levels[object] = objectLevel;
        const std::array<const RegulatorSideFields*, 2> sides = {&supply, &ret};
        const std::array<bool, 2> installed = {
            beginsWith(record.text(supply.mode, kModeKept), text_code::kRegulatorInstalled),
            beginsWith(record.text(ret.mode, kModeKept), text_code::kRegulatorInstalled)};
        for (int side = 0; side < 2; ++side) {
            // Each record owns two consecutive 1-based slots. For example, record 3's return side
            // is 2·2 + 1 + 1 = 6.
            const auto slot = static_cast<size_t>(2 * (i - 1) + side + 1);
            // Every slot is reset to blanks and row 0 first, so an uninstalled side leaves an
            // empty slot.
            network.regulatorSlots.objectName(slot) = std::string(kNameKept, ' ');
            network.regulatorSlots.sideName(slot) = std::string(kNameKept, ' ');
            network.regulatorSlots.row(slot) = 0;
            if (!installed[static_cast<size_t>(side)])
                continue;
            // The supply side starts at n and the return side at n + 1. Each ends two nodes
            // further on.
            const auto from = static_cast<int16_t>(n + side);
            // A refusal returns 1 at once, and this record's object and node numbers are not
            // advanced.
            if (addRegulatorSide(context, network, record, *sides[static_cast<size_t>(side)], objectName, objectLevel,
                                 from, static_cast<int16_t>(from + 2), bases.regulator(i, side + 1), slot) != 0)
                return 1;
        }
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        network.numbers.nextNode = static_cast<int16_t>(n + 4);
    }
    // The row count is the number of installed sides over all records.
    network.regulatorRowCount = static_cast<int16_t>(network.numbers.nextRegulator - 1);
    return 0;
}

} // namespace netcalc
