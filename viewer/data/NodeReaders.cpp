// Node record readers (see NodeReaders.h). Field names are those of the
// scheme's object tables; numbers that hold no value read as 0.
#include "NodeReaders.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <string>

namespace viewer {

namespace {

// Texts longer than `length` keep their first `length` characters; shorter ones pass unchanged, so
// a 20-character name cut to 16 keeps its first 16.
std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

// The text is trimmed and converted to code page 1251 by AsString before the cut, so the limit
// counts converted characters.
std::string Text(TTable& t, const char* field, std::size_t length)
{
    return Cut(t.Field(field).AsString(), length);
}
float Real(TTable& t, const char* field)
{
    return t.Field(field).AsFloat();
}
// AsInteger truncates toward zero and clamps to 32 bits, so 27.9 reads as 27; a field the table
// lacks reads as 0.
std::int32_t Integer(TTable& t, const char* field)
{
    return t.Field(field).AsInteger();
}

// "Открыта" as the tables' texts read after conversion to code page 1251.
bool ValveOpen(TTable& t)
{
    // Converted once, on the first call. The match is exact, so any other text, or an empty or
    // missing field, counts as a closed valve.
    static const std::string open = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Открыта");
    return t.Field("POLOG_ZADV").AsString() == open;
}

void ReadHeatSource(TTable& t, HeatSourceValues& v)
{
    // The field goes through the integer reader before widening, so a fractional chart temperature
    // loses its fraction: -26.7 becomes -26.
    v.chartTemperature = static_cast<float>(Integer(t, "KT_T_N"));
    v.makeUpTemperature = Real(t, "T_WATER");
    v.makeUpFlow = Real(t, "RASH_WATER");
    v.heatOutput = Real(t, "TEPL_MOCSN");
    v.chartName = Text(t, "GRFNAIM", 16);
    v.sourceKind = Text(t, "PRIZN_IST", 6);
    v.totalFlow = Real(t, "SUM_RASH");
}

void ReadConsumerCommon(TTable& t, ConsumerValues& v)
{
    v.valveOpen = ValveOpen(t);
    v.buildingHeight = Integer(t, "VYSOTA");
    v.strengthPercent = Integer(t, "Proc_N_Pr");
}

// The largest head loss among the loads that are present and carry flow.
float ConsumerHeadRequirement(TTable& t)
{
    struct Load {
        const char* loss;
        const char* load;
        const char* flow;
    };
    static const Load loads[] = {
        {"Pot_Otopl", "Nagr_Otopl", "R_Otopl"},
        {"Pot_Vent", "Tepl_N_Ven", "R_Vent"},
        {"Pot_GVS", "Max_N_GVS", "R_GVS"},
    };
    // When no load qualifies, the result stays kNoHeadRequirement. With heating at load 100, flow
    // 2 and loss 12.5, and ventilation at load 0, heating gives 12.5 and ventilation is skipped.
    float requirement = kNoHeadRequirement;
    for (const Load& l : loads) {
        const float load = Real(t, l.load);
        const float flow = Real(t, l.flow);
        const float loss = Real(t, l.loss);
        // All three must hold: a load with zero flow does not count, however large its loss.
        if (load > 0 && flow > 0 && loss > requirement)
            requirement = loss;
    }
    return requirement;
}

// The head of the first running pump group among `first`..`first` + 2.
void FirstRunningGroup(TTable& t, int first, bool& running, float& head)
{
    running = false;
    head = 0;
    // Field names are built from the group number, e.g. X4_KOL_R and FACT_NAP_4. Groups after the
    // first running one are not read. When none runs, the outputs stay false and 0.
    for (int g = first; g < first + 3; ++g) {
        const std::string n = std::to_string(g);
        if (Integer(t, ("X" + n + "_KOL_R").c_str()) > 0) {
            running = true;
            head = Real(t, ("FACT_NAP_" + n).c_str());
            return;
        }
    }
}

} // namespace

void ReadCommonNodeValues(TTable& t, NodeRecord& r)
{
    r.name = Text(t, "NAIM", kNodeNameLength);
    r.groundLevel = Real(t, "GEO_OTM");
    r.supplyHead = Real(t, "PRESS_F");
    r.returnHead = Real(t, "PRESS_B");
    r.supplyTemperature = Real(t, "TEMP_F");
    r.returnTemperature = Real(t, "TEMP_B");
    // The lowest admissible heads: never less than 5 m above the ground.
    r.supplyLimitHead = std::max(r.groundLevel + Real(t, "PR_NAS_F"), r.groundLevel + 5.0f);
    // Worked: ground 121.5 and PR_NAS_F 3 give max(124.5, 126.5) = 126.5.
    r.returnLimitHead = std::max(r.groundLevel + Real(t, "PR_NAS_B"), r.groundLevel + 5.0f);
}

void ReadNodeVariant(TTable& t, NodeRecord& r)
{
    switch (r.kind) {
    case NodeKindCode::HeatSource:
        ReadHeatSource(t, r.source);
        break;
    case NodeKindCode::Consumer:
        ReadConsumerCommon(t, r.consumer);
        r.consumer.headRequirement = ConsumerHeadRequirement(t);
        break;
    case NodeKindCode::GeneralConsumer:
        ReadConsumerCommon(t, r.consumer);
        // Unlike Consumer, the heating loss is taken as it stands, whatever the load or flow.
        r.consumer.headRequirement = Real(t, "Pot_Otopl");
        break;
    case NodeKindCode::MixingStation:
        // Any of the three groups with a positive count is enough; unlike the booster case, no
        // head is read.
        r.mixing.pumpsRunning = Integer(t, "X1_KOL_R") > 0 || Integer(t, "X2_KOL_R") > 0 || Integer(t, "X3_KOL_R") > 0;
        r.mixing.flowPresent = Real(t, "SUM_RASH") > 0;
        break;
    case NodeKindCode::JumperPoint:
        r.jumper.valveOpen = ValveOpen(t);
        r.jumper.flow = Real(t, "RASH_WATER");
        r.jumper.length = Integer(t, "DLINA");
        r.jumper.diameter = Integer(t, "DIAMETR");
        r.jumper.resistanceSum = Real(t, "SUMSOPR");
        r.jumper.speed = Real(t, "SKOR");
        break;
    case NodeKindCode::BoosterStation:
        // Groups 1 to 3 are the supply side and 4 to 6 the return side.
        FirstRunningGroup(t, 1, r.booster.supplyPumpsRunning, r.booster.supplyPumpHead);
        FirstRunningGroup(t, 4, r.booster.returnPumpsRunning, r.booster.returnPumpHead);
        r.booster.supplyNodeName = Text(t, "Naim_F", kNodeNameLength);
        r.booster.returnNodeName = Text(t, "Naim_B", kNodeNameLength);
        break;
    case NodeKindCode::PressureRegulator:
        r.regulator.supplyMode = Text(t, "MODE_R_F", 15);
        r.regulator.supplyNodeName = Text(t, "Naim_F", kNodeNameLength);
        r.regulator.returnNodeName = Text(t, "Naim_B", kNodeNameLength);
        r.regulator.supplyHeadLoss = Real(t, "POD_POT_N");
        r.regulator.returnHeadLoss = Real(t, "OBR_POT_N");
        break;
    // These kinds read nothing beyond the common values, so their variant parts are left as they
    // were.
    case NodeKindCode::PlainPoint:
    case NodeKindCode::PumpPoint:
        break;
    }
}

} // namespace viewer
