// Consumer input (`READ_POT`): loads and flows of heating, ventilation and
// hot water, the connection schemes, the chart temperatures, the heaters of
// the three stages, the consumer resistance, and a consumer branch for every
// consumer with a load.
#include "engine/calc/consumers/consumer_loads.h"
#include "engine/calc/consumers/water_heater.h"
#include "engine/table_io/read/chart_fields.h"
#include "engine/table_io/read/consumer_fields.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

// Short aliases for the field kinds used in the spec tables below.
constexpr FieldKind C = FieldKind::C;
constexpr FieldKind I = FieldKind::I;
constexpr FieldKind R = FieldKind::R;

// Character counts kept from text fields. Codes are matched by prefix, so only these leading
// characters matter.
constexpr std::size_t kTypeKept = 3;
constexpr std::size_t kChartNameKept = 7;
constexpr std::size_t kHotWaterCodeKept = 2;
constexpr std::size_t kHeatingCodeKept = 5;
constexpr std::size_t kTextKept = 30;
// `SOPR_AB` holds the resistance as a number in exponent form with six
// fraction digits when the point is left out.
constexpr int kResistanceDecimals = 6;
// Heat-transfer and scale factors of the heaters by tube profile and support.
constexpr float kSmoothPartitionTransfer = 0.95f;
// Applied to `KOEF_ZAGR` in `readStage`: smooth tubes use 0.95 or 1.2, and profiled tubes use 1 or
// 1.65, depending on the support.
constexpr float kSmoothOtherTransfer = 1.2f;
constexpr float kProfiledOtherTransfer = 1.65f;
// A profiled tube triples the scale value used as its loss factor.
constexpr float kProfiledScale = 3.0f;

using namespace consumer_input;

// The fields of pot's consumers alone, beside those every consumer has (consumer_fields.h).
enum PotInput { type, resistanceText, kPotInputs };
// Indexed by `PotInput`, just as `kInputs` is indexed by its enum in the source reader.
constexpr std::array<FieldSpec, kPotInputs> kPotOwn = inSlotOrder<PotInput>({
    {type, "TYP_POT", C},
    {resistanceText, "SOPR_AB", C},
});

// Heating-circuit fields, read only by `readHeating` and `read`.
enum HeatingInput { heatingScheme, mixing, circuitFlow, radiatorTemperature, indoor, correction, kHeatingInputs };
constexpr std::array<FieldSpec, kHeatingInputs> kHeating = inSlotOrder<HeatingInput>({
    {heatingScheme, "SHEMA_OTOP", C},
    {mixing, "KOEF_SMES", R},
    {circuitFlow, "RASH_MSOR", R},
    {radiatorTemperature, "KT_T_P_AR", R},
    {indoor, "T_VN", R},
    {correction, "KOEF_PR_G", R},
});

// Slot order of one stage's fields. The names in `kStage` are stems, located once per stage with
// the stage digit appended.
enum StageInput {
    shell,
    tubeOuter,
    tubeInner,
    tubes,
    surface,
    transfer,
    groups,
    sections,
    profile,
    support,
    scale,
    kStageInputs
};
// Each stage's fields: the stem followed by the stage's digit.
constexpr std::array<FieldSpec, kStageInputs> kStage = inSlotOrder<StageInput>({
    {shell, "DVN_PDG", R},
    {tubeOuter, "DN_TR", R},
    {tubeInner, "DVN_TR", R},
    {tubes, "Z_TR", I},
    {surface, "FN", R},
    {transfer, "KOEF_ZAGR", R},
    {groups, "NGR", I},
    {sections, "Z_S", I},
    {profile, "TR_PROF", C},
    {support, "OPOR_VVP", C},
    {scale, "NAKIP", R},
});

using StageFields = std::array<FLD_LOC, kStageInputs>;

// All locators for one pot record, found once per table and shared by every consumer.
struct PotFields {
    ConsumerFields consumer{};
    std::array<FLD_LOC, kPotInputs> own{};
    ChartFields chart{};
    std::array<StageFields, 3> stage{}; // stages 0, 1, 2
    std::array<FLD_LOC, kHeatingInputs> heating{};
};

// Stage k is 0, 1 or 2: its digit is the suffix.
int locateStage(TableContext& context, const TableHeader& header, int k, StageFields& fields)
{
    // For k = 2 the field `DN_TR` is located as `DN_TR2`.
    const char digit = static_cast<char>('0' + k);
    for (size_t f = 0; f < kStageInputs; ++f)
        if (DBF_LOCIN(context, JoinedName(kStage[f].name, std::string_view(&digit, 1)), kStage[f].kind, header,
                      fields[f]) != 0)
            return 1;
    return 0;
}

// Returns 1 on the first field that cannot be located. Stage 0 is located last, after the heating
// fields.
int locatePot(TableContext& context, const TableHeader& header, PotFields& f)
{
    if (locateConsumerFields(context, header, f.consumer) != 0 || locateInputs(context, header, kPotOwn, f.own) != 0 ||
        locateChart(context, header, f.chart) != 0 || locateStage(context, header, 1, f.stage[1]) != 0 ||
        locateStage(context, header, 2, f.stage[2]) != 0 || locateInputs(context, header, kHeating, f.heating) != 0)
        return 1;
    return locateStage(context, header, 0, f.stage[0]);
}

// The heater data of one stage, with the factors of its tube profile and support.
HeaterGeometry readStage(const RecordFields& record, const StageFields& f)
{
    // The profile and support are matched by prefix against 30 kept characters. Any profile that
    // is not smooth counts as profiled.
    HeaterGeometry g;
    g.shellDiameter = record.real(f[shell]);
    g.tubeOuterDiameter = record.real(f[tubeOuter]);
    g.tubeInnerDiameter = record.real(f[tubeInner]);
    g.tubes = static_cast<int16_t>(record.integer(f[tubes]));
    g.sectionSurface = record.real(f[surface]);
    g.groups = static_cast<int16_t>(record.integer(f[groups]));
    g.sections = static_cast<int16_t>(record.integer(f[sections]));
    const bool smooth = beginsWith(record.text(f[profile], kTextKept), text_code::kSmoothTubeProfile);
    const bool partition = beginsWith(record.text(f[support], kTextKept), text_code::kPartitionSupport);
    const float factor = record.real(f[transfer]);
    const float nakip = record.real(f[scale]);
    // For example, a scale value of 0.2 gives 0.2 for smooth tubes and 0.6 for profiled tubes.
    g.lossFactor = smooth ? nakip : nakip * kProfiledScale;
    // For example, a factor of 1.0 becomes 0.95 for smooth tubes on partitions, 1.2 for smooth
    // tubes otherwise, 1.0 for profiled tubes on partitions and 1.65 for profiled tubes otherwise.
    if (smooth)
        g.heatTransferFactor = factor * (partition ? kSmoothPartitionTransfer : kSmoothOtherTransfer);
    else
        g.heatTransferFactor = partition ? factor : factor * kProfiledOtherTransfer;
    return g;
}

// Maps the four known scheme names to their codes. Any other text keeps its first five characters
// as its code.
std::string heatingSchemeCode(const std::string& scheme)
{
    if (beginsWith(scheme, text_code::kHeatingDirect))
        return std::string(text_code::kCodeDirect);
    if (beginsWith(scheme, text_code::kHeatingElevator))
        return std::string(text_code::kCodeElevator);
    if (beginsWith(scheme, text_code::kHeatingIndependent))
        return std::string(text_code::kCodeIndependent);
    if (beginsWith(scheme, text_code::kHeatingFixed))
        return std::string(text_code::kCodeFixed);
    return textPrefix(scheme, kHeatingCodeKept);
}

// True for the four hot-water schemes that use heaters. The open scheme is handled separately in
// `readHotWater`.
bool isHeaterScheme(const std::string& code)
{
    return beginsWith(code, text_code::kHotWaterParallel) || beginsWith(code, text_code::kHotWaterMixed) ||
           beginsWith(code, text_code::kHotWaterSequential) || beginsWith(code, text_code::kHotWaterPreconnected);
}

// One consumer of pot with an open inlet valve.
class PotConsumer {
public:
    // `k` is the zero-based consumer index. The three record references bind to slot k of the
    // arrays, so the consumer writes its results in place.
    PotConsumer(TableContext& context, const CommonData& common, const PotFields& fields, const RecordFields& record,
                const ConsumerArrays& arrays, ReadingResults& results, size_t k)
        : context_(context),
          common_(common),
          f_(fields),
          record_(record),
          arrays_(arrays),
          results_(results),
          pab_(arrays.pab[k]),
          infot_(arrays.infot[k]),
          infgvs_(arrays.infgvs[k])
    {}

    // Reads loads, schemes and heaters; 1 when an input value is refused.
    int read(NetworkDescription& network, int16_t supplyNode);

private:
    // Reads one of the fields every consumer has, by its `consumer_input` slot.
    float real(consumer_input::Input input) const { return record_.real(f_.consumer[input]); }
    int refuse(std::string_view reason) { return refuseInput(context_, TableId::pot, pab_.name, reason); }
    bool hasLoad(float heatFlow, float ventFlow) const;
    int readHeating();
    int readHotWater();

    TableContext& context_;
    const CommonData& common_;
    const PotFields& f_;
    const RecordFields& record_;
    const ConsumerArrays& arrays_;
    ReadingResults& results_;
    ConsumerRecord& pab_;
    HeatingRecord& infot_;
    HotWaterRecord& infgvs_;
    // Two-character code, read once in `read` and used by `hasLoad` and `readHotWater`.
    std::string hotWaterScheme_;
    float circulationPercent_ = 0;
    float headLoss_ = 0;
};

// Returns 1 on the first refusal. Loads come first, then the consumer branch, then heating, then
// hot water; the hot-water step relies on `meanHotWaterLoad` set here.
int PotConsumer::read(NetworkDescription& network, int16_t supplyNode)
{
    const ConsumerLoads loads = readConsumerLoads(record_, f_.consumer);
    float heatingLoad = loads.heatingLoad, heatingFlow = loads.heatingFlow;
    const float maxHotWater = loads.maxHotWater, uneven = loads.unevenness;
    pab_.hotWaterFlow = loads.hotWaterFlow;
    float ventilationLoad = loads.ventilationLoad, ventilationFlow = loads.ventilationFlow;
    hotWaterScheme_ = record_.text(f_.consumer[hotWaterScheme], kHotWaterCodeKept);
    circulationPercent_ = real(circulation);
    headLoss_ = real(headLoss);
    infot_.indoorTemperature = record_.real(f_.heating[indoor]);
    // Only in operation mode, and only when the text does not begin with the no-resistance code,
    // is the text field reread as a fixed-format number with six decimals.
    if (common_.modeCode == kModeOperation &&
        !beginsWith(record_.text(f_.own[resistanceText], kTextKept), text_code::kNoResistance)) {
        FLD_LOC asReal = f_.own[resistanceText];
        asReal.format = FieldFormat::Fixed;
        asReal.decimals = kResistanceDecimals;
        pab_.resistance = record_.real(asReal);
    }
    const TemperatureChart chart = readChart(record_, f_.chart);
    float t1 = 0, t2 = 0;
    // `t1` and `t2` are the chart's supply and return temperatures at the outdoor temperature
    // `T_NV`.
    TEMP_GRAF(chart, common_.T_NV, t1, t2);
    const int16_t flag = results_.heatingFlag;
    float load = 0;
    // Heating uses chart point 3 and ventilation point 2. A false result means the chart's supply
    // and return are equal, and the computed load replaces the one read.
    if (!Q_TO_G(flag, chart.supply[3], chart.ret[3], heatingFlow, heatingLoad, load))
        return refuse(text::kEqualChartTemperatures);
    heatingLoad = load;
    if (!Q_TO_G(flag, chart.supply[2], chart.ret[2], ventilationFlow, ventilationLoad, load))
        return refuse(text::kEqualChartTemperatures);
    ventilationLoad = load;
    // For example, a maximum of 2.4 with unevenness 2 gives a mean of 1.2. An unevenness that is
    // zero or negative gives 0.
    pab_.meanHotWaterLoad = uneven > 0.0f ? maxHotWater / uneven : 0.0f;
    pab_.heatingLoad = heatingLoad;
    pab_.heatingFlow = heatingFlow;
    pab_.ventilationLoad = ventilationLoad;
    pab_.ventilationFlow = ventilationFlow;
    pab_.chartTemperatures = {chart.supply[2], chart.ret[2], t1, t2};
    // Branch rows for consumers start at `regularRoom`. With `regularRoom` 10, the first consumer
    // that has a load gets row 10, from `supplyNode` to `supplyNode` + 1.
    if (hasLoad(heatingFlow, ventilationFlow)) {
        results_.consumerBranches = static_cast<int16_t>(results_.consumerBranches + 1);
        const auto row = static_cast<size_t>(arrays_.regularRoom + results_.consumerBranches - 1);
        network.branches.begin[row] = supplyNode;
        network.branches.end[row] = static_cast<int16_t>(supplyNode + 1);
    }
    // Heating and hot water are read whether or not a branch was added.
    if (readHeating() != 0)
        return 1;
    return readHotWater();
}

bool PotConsumer::hasLoad(float heatFlow, float ventFlow) const
{
    // Any heating or ventilation flow is enough to count as a load.
    if (heatFlow + ventFlow > 0.0f)
        return true;
    // Without hot water, and with no heating or ventilation flow, there is no load.
    if (pab_.meanHotWaterLoad == 0.0f && pab_.hotWaterFlow == 0.0f)
        return false;
    const std::string& code = hotWaterScheme_;
    if (beginsWith(code, text_code::kHotWaterParallel) || beginsWith(code, text_code::kHotWaterMixed))
        return true;
    // Sequential and preconnected schemes count as a load only outside the heating period
    // (`heatingFlag` 0).
    if ((beginsWith(code, text_code::kHotWaterSequential) || beginsWith(code, text_code::kHotWaterPreconnected)) &&
        results_.heatingFlag == 0)
        return true;
    // Otherwise, an open system counts as a load only when its circulation percentage is nonzero.
    return beginsWith(code, text_code::kOpenSystemLetter) && circulationPercent_ != 0.0f;
}

int PotConsumer::readHeating()
{
    // Skipped outside the heating period, and also when the load is not positive; the negated
    // comparison also catches NaN.
    if (results_.heatingFlag == 0 || !(pab_.heatingLoad > 0.0f))
        return 0;
    infot_.schemeCode = heatingSchemeCode(record_.text(f_.heating[heatingScheme], kTextKept));
    infot_.mixingCoefficient = record_.real(f_.heating[mixing]);
    infot_.heatingCorrection = record_.real(f_.heating[correction]);
    infot_.radiatorSupplyTemperature = record_.real(f_.heating[radiatorTemperature]);
    // The direct scheme has no mixing, whatever the record holds.
    if (infot_.schemeCode == text_code::kCodeDirect)
        infot_.mixingCoefficient = 0;
    if (common_.modeCode == kModeOther) {
        // Outside operation mode the consumer resistance is derived from the head loss and the
        // heating flow. A zero divisor is reported as a zero consumer flow.
        const ElementFault fault = nominalPointResistance(headLoss_, pab_.heatingFlow, pab_.resistance);
        if (fault != ElementFault::None)
            return refuse(fault == ElementFault::ZeroDivisor ? text::kZeroConsumerFlow.view() : faultReason(fault));
    }
    // Only the independent scheme takes a heating heater, built from stage 0. `podotIndex` is
    // 1-based, and `podot` is filled in order.
    if (infot_.schemeCode == text_code::kCodeIndependent) {
        results_.heatingHeaters = static_cast<int16_t>(results_.heatingHeaters + 1);
        infot_.podotIndex = results_.heatingHeaters;
        HeatingHeaterRecord& heater = arrays_.podot[static_cast<size_t>(results_.heatingHeaters - 1)];
        heater.circuitFlow = record_.real(f_.heating[circuitFlow]);
        heater.circuitSupplyTemperature = infot_.radiatorSupplyTemperature;
        heater.geometry = readStage(record_, f_.stage[0]);
        if (!sectionLengthOf(heater.geometry))
            return refuse(text::kHeaterSectionOutOfRange);
    }
    return 0;
}

// The scheme code is stored even when the consumer has no hot water.
int PotConsumer::readHotWater()
{
    infgvs_.schemeCode = hotWaterScheme_;
    if (pab_.meanHotWaterLoad == 0.0f && pab_.hotWaterFlow == 0.0f)
        return 0;
    // The hot-water temperature minus the cold-water temperature. It is used by both the open and
    // the heater branches below.
    const float dT = common_.R_T_GVS - common_.R_T_HV;
    if (beginsWith(hotWaterScheme_, text_code::kHotWaterOpen)) {
        results_.openHotWaterSystems = static_cast<int16_t>(results_.openHotWaterSystems + 1);
        infgvs_.gvsoIndex = results_.openHotWaterSystems;
        OpenHotWaterRecord& open = arrays_.gvso[static_cast<size_t>(results_.openHotWaterSystems - 1)];
        // Only the first character of the intake field is kept.
        open.intake = record_.text(f_.consumer[intake], 1)[0];
        if (!completeHotWater(dT, pab_.meanHotWaterLoad, pab_.hotWaterFlow))
            return refuse(text::kEqualHotColdWater);
        // For example, 10 percent of a flow of 5 gives a circulation flow of 0.5.
        infgvs_.circulationFlow = circulationPercent_ * pab_.hotWaterFlow / 100;
        return 0;
    }
    // Schemes that are neither open nor heater schemes end here with no heater recorded.
    if (!isHeaterScheme(hotWaterScheme_))
        return 0;
    results_.hotWaterHeaters = static_cast<int16_t>(results_.hotWaterHeaters + 1);
    infgvs_.podgvsIndex = results_.hotWaterHeaters;
    HotWaterHeaterRecord& heater = arrays_.podgvs[static_cast<size_t>(results_.hotWaterHeaters - 1)];
    if (beginsWith(hotWaterScheme_, text_code::kHotWaterParallel)) {
        // The single heater of the parallel scheme is the one the consumer
        // card lets the engineer fill: stage 2.
        heater.slotB = readStage(record_, f_.stage[2]);
    } else if (beginsWith(hotWaterScheme_, text_code::kHotWaterPreconnected)) {
        // The preconnected scheme fills only `slotB`, from stage 1.
        heater.slotB = readStage(record_, f_.stage[1]);
    } else {
        // The mixed and sequential schemes use stage 1 in `slotA` and stage 2 in `slotB`.
        heater.slotA = readStage(record_, f_.stage[1]);
        heater.slotB = readStage(record_, f_.stage[2]);
    }
    // Both slots must pass the section check, whichever of them the scheme filled.
    if (!sectionLengthOf(heater.slotA) || !sectionLengthOf(heater.slotB))
        return refuse(text::kHeaterSectionOutOfRange);
    float circulated = 0;
    if (pab_.meanHotWaterLoad != 0.0f) {
        // Computed in double and then narrowed, so that a result too large for a float is refused
        // rather than stored.
        if (dT == 0.0f || !narrowToFloat(double{pab_.meanHotWaterLoad} * kLoadToFlow / dT, circulated))
            return refuse(text::kEqualHotColdWater);
    }
    infgvs_.circulationFlow = circulated * circulationPercent_ / 100;
    return 0;
}

} // namespace

// Unlike the source reader, an empty table returns 0 before any field is located. Each live record
// adds one object and one node pair.
int readConsumers(TableContext& context, const CommonData& common, NetworkDescription& network,
                  const ConsumerArrays& consumers, ReadingResults& results)
{
    const Table& table = context.table(TableId::pot);
    if (table.live.count() == 0)
        return 0;
    PotFields fields;
    if (locatePot(context, table.header, fields) != 0)
        return 1;
    const auto channel = context.openTable(TableId::pot, FileAccess::ReadOnly);
    for (int k = 1; k <= table.live.count(); ++k) {
        const RecordFields record(*channel, livePosition(table, k));
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        // `consumers.pab` is filled in live-record order.
        ConsumerRecord& pab = consumers.pab[static_cast<size_t>(k - 1)];
        network.romc[object] = record.text(fields.consumer[name], kNameKept);
        network.levels[object] = record.real(fields.consumer[level]);
        pab.name = network.romc[object];
        pab.type = record.text(fields.own[type], kTypeKept);
        const std::string chartText = record.text(fields.consumer[chartName], kChartNameKept);
        // A chart name that is all seven blanks forces the valve closed, whatever the valve field
        // says.
        const bool noChart = chartText == std::string(kChartNameKept, ' ');
        const std::string valveText = record.text(fields.consumer[valve], 1);
        pab.switchLetter = noChart ? text_code::kValveClosed.view()[0] : valveText[0];
        // Central heating points are counted and indexed whether their valve is open or closed.
        if (beginsWith(pab.type, text_code::kCentralHeatingPoint)) {
            results.centralHeatingPoints = static_cast<int16_t>(results.centralHeatingPoints + 1);
            pab.ctpListIndex = results.centralHeatingPoints;
        }
        // Only consumers with an open valve have their loads, schemes and heaters read.
        if (pab.switchLetter == text_code::kValveOpen.view()[0]) {
            PotConsumer consumer(context, common, fields, record, consumers, results, static_cast<size_t>(k - 1));
            if (consumer.read(network, n) != 0)
                return 1;
        }
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        // Every consumer takes two node numbers, including closed ones, so that node numbering
        // stays aligned with object order.
        network.numbers.nextNode = static_cast<int16_t>(n + 2);
    }
    return 0;
}

} // namespace netcalc
