// Pipe section input and end binding (`READ_UCH`): the check for object
// names given twice, the supply and return pipe of every section as
// branches between the end objects' nodes (attached to the outlet pair of a
// booster station or regulator by its side names), and the closure branch.
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace netcalc {
namespace {

constexpr std::size_t kValveKept = 20;
constexpr std::size_t kLayingKept = 9;
constexpr float kClosureC1 = 1e-10f;
constexpr int16_t kClosureBegin = 2;

// The inputs of one pipe, located in the order of the table.
struct PipeFields {
    FLD_LOC length, valve, diameter, outer, wall, orificeFlow, orificeLoss, orifice, zeta, laying, year, growth,
        normLoss;
};

int locatePipe(TableContext& context, const TableHeader& header, char x, PipeFields& f)
{
    const char prefix[] = {x, '_'};
    auto in = [&](std::string_view stem, FieldKind kind, FLD_LOC& located) {
        return DBF_LOCIN(context, JoinedName(std::string_view(prefix, 2), stem), kind, header, located) == 0;
    };
    const FieldKind R = FieldKind::R;
    const bool common = in("DLINA", R, f.length) && in("POLOG", FieldKind::C, f.valve) && in("DIAM", R, f.diameter) &&
                        in("D_N", R, f.outer) && in("STENKA", R, f.wall);
    if (!common)
        return 1;
    // The supply pipe has its measuring orifice before the throttle orifice,
    // the return pipe after its roughness growth.
    const bool rest = x == 'F' ? in("DIAF_RAS", R, f.orificeFlow) && in("DIAF_POT", R, f.orificeLoss) &&
                                     in("D_DIAF", R, f.orifice) && in("SUMSOPR", R, f.zeta) &&
                                     in("SPOSOB", FieldKind::C, f.laying) && in("GODZAKL", FieldKind::I, f.year) &&
                                     in("P_SHER", R, f.growth) && in("Q_NORM", R, f.normLoss)
                               : in("D_DIAF", R, f.orifice) && in("SUMSOPR", R, f.zeta) &&
                                     in("SPOSOB", FieldKind::C, f.laying) && in("GODZAKL", FieldKind::I, f.year) &&
                                     in("P_SHER", R, f.growth) && in("DIAF_RAS", R, f.orificeFlow) &&
                                     in("DIAF_POT", R, f.orificeLoss) && in("Q_NORM", R, f.normLoss);
    return rest ? 0 : 1;
}

struct PipeRecord {
    float length, outer, wall, orificeFlow, orificeLoss, orifice, zeta, growth, normLoss;
    std::string valve, laying;
    int16_t year;
};

PipeRecord readPipe(const RecordFields& record, const PipeFields& f)
{
    PipeRecord pipe{};
    pipe.length = record.real(f.length);
    pipe.valve = record.text(f.valve, kValveKept);
    pipe.outer = record.real(f.outer);
    pipe.wall = record.real(f.wall);
    pipe.orificeFlow = record.real(f.orificeFlow);
    pipe.orificeLoss = record.real(f.orificeLoss);
    pipe.orifice = record.real(f.orifice);
    pipe.zeta = record.real(f.zeta);
    pipe.laying = record.text(f.laying, kLayingKept);
    pipe.year = static_cast<int16_t>(record.integer(f.year));
    pipe.growth = record.real(f.growth);
    pipe.normLoss = record.real(f.normLoss);
    return pipe;
}

bool isAboveGround(const std::string& laying)
{
    return beginsWith(laying, text_code::kAboveGroundLatin) || beginsWith(laying, text_code::kAboveGroundCyrillic);
}

// The values of a pipe branch, or the reason they cannot be computed.
struct PipeValues {
    float S = 0, X = 0, d = 0;
    std::string_view fault;
};

PipeValues pipeValues(const PipeRecord& pipe, const CommonData& common, float annualWaterTemperature,
                      std::string_view heatLossFault)
{
    PipeValues values;
    values.d = pipe.outer - 2 * pipe.wall;
    if (!(pipe.length > 0.0f)) {
        values.fault = text::kNonPositiveLength;
        return values;
    }
    float friction = 0;
    ElementFault fault =
        SOPR_TR(pipe.year, common.GOD_RAC, common.ABS_SHER, pipe.zeta, pipe.length, friction, values.d, pipe.growth);
    double S = friction;
    float term = 0;
    if (fault == ElementFault::None && pipe.orifice != 0.0f &&
        (fault = throttleOrificeResistance(pipe.orifice, term)) == ElementFault::None)
        S += term;
    if (fault == ElementFault::None && pipe.orificeFlow != 0.0f &&
        (fault = nominalPointResistance(pipe.orificeLoss, pipe.orificeFlow, term)) == ElementFault::None)
        S += term;
    if (fault == ElementFault::None && !narrowToFloat(S, values.S))
        fault = ElementFault::OutOfRange;
    if (fault != ElementFault::None) {
        values.fault = faultReason(fault);
        return values;
    }
    // The sign of the heat-loss coefficient selects the surroundings:
    // positive the outdoor air, negative the ground.
    const bool air = isAboveGround(pipe.laying);
    const float surroundings = air ? common.R_S_T_NV : common.R_S_T_G;
    const double difference = double{annualWaterTemperature} - double{surroundings};
    if (pipe.normLoss == 0.0f) {
        values.X = 0.0f; // no heat loss whatever the surroundings
        return values;
    }
    float X = 0;
    if (difference == 0.0 || !narrowToFloat(double{pipe.normLoss} / difference, X)) {
        values.fault = heatLossFault;
        return values;
    }
    values.X = air ? X : -X;
    return values;
}

// Whether two object names are the same text. Section ends are matched to
// objects, and names checked for doubles, by scans over every object's name;
// names are blank-filled to ten characters and most pairs differ in their
// first eight bytes, which one comparison of two integers tells, before the
// byte-wise comparison of the whole text.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a.size() >= sizeof(uint64_t)) {
        uint64_t first = 0, second = 0;
        std::memcpy(&first, a.data(), sizeof first);
        std::memcpy(&second, b.data(), sizeof second);
        if (first != second)
            return false;
    }
    return a == b;
}

// The objects in object order with their first nodes: the objects before
// the booster stations have one node pair, boosters and regulators two.
class ObjectIndex {
public:
    ObjectIndex(std::span<const std::string> names, int twoPairObjects) : names_(names)
    {
        onePairObjects_ = static_cast<int>(names.size()) - twoPairObjects;
    }
    // The first node of the first object with this name.
    std::optional<int16_t> firstNode(const std::string& name) const
    {
        for (size_t m = 1; m <= names_.size(); ++m)
            if (sameName(names_[m - 1], name))
                return static_cast<int16_t>(firstNodeOf(static_cast<int>(m)));
        return std::nullopt;
    }

private:
    int firstNodeOf(int m) const
    {
        if (m <= onePairObjects_)
            return 2 * m - 1;
        return 2 * onePairObjects_ + 4 * (m - onePairObjects_ - 1) + 1;
    }
    std::span<const std::string> names_;
    int onePairObjects_ = 0;
};

void logDuplicateNames(TableContext& context, std::span<const std::string> names)
{
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (sameName(names[i], names[j]))
                context.log.line(
                    {text::kObjectWord.view(), static_cast<int64_t>(i + 1), names[i], text::kDescribedTwice.view()});
}

// The first slot of the given side (0 supply, 1 return) with these names; 0 when none.
size_t findSlot(SideSlots& slots, int side, const std::string& object, const std::string& leadsTo)
{
    for (size_t s = static_cast<size_t>(side) + 1; s <= slots.count(); s += 2)
        if (sameName(slots.objectName(s), object) && sameName(slots.sideName(s), leadsTo))
            return s;
    return 0;
}

// The ends of an open pipe on one line (side 0 supply, 1 return): attached
// to the outlet pair of a booster station or regulator whose side leads to
// the other end. Fills the regulator link of a regulator joined directly to
// a booster station.
std::pair<int16_t, int16_t> attachedEnds(NetworkDescription& network, int side, const std::string& name1,
                                         const std::string& name2, int16_t N1, int16_t N2)
{
    const auto a = static_cast<int16_t>(N1 + side), b = static_cast<int16_t>(N2 + side);
    const auto outletA = static_cast<int16_t>(a + 2), outletB = static_cast<int16_t>(b + 2);
    SideSlots& boosters = network.boosterSlots;
    SideSlots& regulators = network.regulatorSlots;
    for (size_t s = static_cast<size_t>(side) + 1; s <= boosters.count(); s += 2) {
        const bool fromFirst = sameName(boosters.objectName(s), name1) && sameName(boosters.sideName(s), name2);
        const bool fromSecond = sameName(boosters.objectName(s), name2) && sameName(boosters.sideName(s), name1);
        if (!fromFirst && !fromSecond)
            continue;
        const size_t regulator =
            fromFirst ? findSlot(regulators, side, name2, name1) : findSlot(regulators, side, name1, name2);
        if (regulator == 0)
            return fromFirst ? std::pair{outletA, b} : std::pair{a, outletB};
        const int16_t regulatorRow = regulators.row(regulator);
        if (side == 1 && regulatorRow > 0)
            network.regulatorLinks[static_cast<size_t>(regulatorRow - 1)] = boosters.row(s);
        return {outletA, outletB};
    }
    if (findSlot(regulators, side, name1, name2) != 0)
        return {outletA, b};
    if (findSlot(regulators, side, name2, name1) != 0)
        return {a, outletB};
    return {a, b};
}

std::string trimmed(const std::string& name)
{
    const size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

} // namespace

int readSections(TableContext& context, const CommonData& common, NetworkDescription& network)
{
    const auto objectCount = static_cast<size_t>(network.numbers.nextObject - 1);
    const std::span<const std::string> names(network.romc.data(), objectCount);
    logDuplicateNames(context, names);
    for (int16_t& link : network.regulatorLinks)
        link = 0;
    const Table& table = context.table(TableId::uch);
    if (table.live.count() == 0)
        return 0;
    FLD_LOC name1, name2;
    PipeFields supply, ret;
    if (DBF_LOCIN(context, "NAIM1", FieldKind::C, table.header, name1) != 0 ||
        DBF_LOCIN(context, "NAIM2", FieldKind::C, table.header, name2) != 0 ||
        locatePipe(context, table.header, 'F', supply) != 0 || locatePipe(context, table.header, 'B', ret) != 0)
        return 1;
    const ElementCounts counts = elementCountsOf(context);
    const ElementBases bases(counts);
    const ObjectIndex objects(names, counts.nnas + counts.nkrd);
    if (network.pipeInputs != nullptr)
        network.pipeInputs->assign(2 * static_cast<size_t>(table.live.count()), PipeInputs{});
    const auto channel = context.openTable(TableId::uch, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        const std::string first = record.text(name1, kNameKept);
        const std::string second = record.text(name2, kNameKept);
        const std::array<PipeRecord, 2> pipes = {readPipe(record, supply), readPipe(record, ret)};
        if (network.pipeInputs != nullptr)
            for (size_t side = 0; side < 2; ++side)
                (*network.pipeInputs)[2 * static_cast<size_t>(i - 1) + side] = {
                    pipes[side].length, pipes[side].orificeFlow, pipes[side].orificeLoss, pipes[side].orifice,
                    pipes[side].zeta};
        const std::optional<int16_t> N1 = objects.firstNode(first);
        const std::optional<int16_t> N2 = objects.firstNode(second);
        if (!N1)
            context.log.line({text::kChamberWord.view(), first, text::kNotFound.view()});
        if (!N2)
            context.log.line({text::kChamberWord.view(), second, text::kNotFound.view()});
        if (!N1 || !N2) {
            // A pipe to nowhere would join the network at a node it does not
            // touch: the section stays out of the calculation.
            context.log.line({text::kSectionLeftOut.view(), trimmed(first) + " - " + trimmed(second)});
            continue;
        }
        const std::string sectionName = trimmed(first) + " - " + trimmed(second);
        const std::array<float, 2> annualWater = {common.R_T_W_A_P, common.R_T_W_A_O};
        const std::array<std::string_view, 2> heatLossFault = {text::kSupplyHeatLossTemperatures,
                                                               text::kReturnHeatLossTemperatures};
        // Both pipes are checked before either becomes a branch.
        std::array<PipeValues, 2> values;
        for (size_t side = 0; side < 2; ++side) {
            values[side] = pipeValues(pipes[side], common, annualWater[side], heatLossFault[side]);
            if (!values[side].fault.empty())
                return refuseInput(context, TableId::uch, sectionName, values[side].fault);
        }
        for (int side = 0; side < 2; ++side) {
            const PipeRecord& pipe = pipes[static_cast<size_t>(side)];
            const PipeValues& value = values[static_cast<size_t>(side)];
            std::pair<int16_t, int16_t> ends{static_cast<int16_t>(*N1 + side), static_cast<int16_t>(*N2 + side)};
            if (beginsWith(pipe.valve, text_code::kValveOpen))
                ends = attachedEnds(network, side, first, second, *N1, *N2);
            else if (side == 0)
                ++network.closedSupplyPipes;
            else
                ++network.closedReturnPipes;
            const int16_t branch =
                addBranch(network, ends.first, ends.second, value.S, value.X, value.d, bases.pipe(i, side + 1));
            network.branches.closed[static_cast<size_t>(branch - 1)] =
                beginsWith(pipe.valve, text_code::kValveClosed) ? 1 : 0;
        }
    }
    // The closure branch takes the next branch number without advancing it.
    const auto closure = static_cast<size_t>(network.numbers.nextBranch - 1);
    BranchRows& b = network.branches;
    b.begin[closure] = kClosureBegin;
    b.end[closure] = 0;
    b.C1[closure] = kClosureC1;
    b.C2[closure] = 0;
    b.C3[closure] = 0;
    b.element[closure] = static_cast<int16_t>(bases.closure());
    b.pumpRow[closure] = 0;
    b.regulatorRow[closure] = 0;
    b.closed[closure] = 0;
    return 0;
}

} // namespace netcalc
