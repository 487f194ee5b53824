// Loading the network from a calculated table set (see Data.h).
#include "Data.h"

#include "NodeReaders.h"
#include "TableSetHold.h"
#include "tevra/dbf/calculation_tables.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

struct KindTable {
    NodeKindCode kind;
    std::string_view file;
};

// The calculation tables' files in capitals, as the viewer names them. Pump points have none: no
// table of the set holds them.
constexpr KindTable kKindTables[] = {
    {NodeKindCode::PlainPoint, tevra::dbf::CalculationTableCapitalName("tk")},
    {NodeKindCode::HeatSource, tevra::dbf::CalculationTableCapitalName("pos")},
    {NodeKindCode::GeneralConsumer, tevra::dbf::CalculationTableCapitalName("obp")},
    {NodeKindCode::Consumer, tevra::dbf::CalculationTableCapitalName("pot")},
    {NodeKindCode::MixingStation, tevra::dbf::CalculationTableCapitalName("ctp")},
    {NodeKindCode::JumperPoint, tevra::dbf::CalculationTableCapitalName("zdv")},
    {NodeKindCode::BoosterStation, tevra::dbf::CalculationTableCapitalName("nas")},
    {NodeKindCode::PressureRegulator, tevra::dbf::CalculationTableCapitalName("krd")},
};

// The order in which the node tables are read.
const NodeKindCode kLoadOrder[] = {
    NodeKindCode::PlainPoint,     NodeKindCode::HeatSource,        NodeKindCode::GeneralConsumer,
    NodeKindCode::Consumer,       NodeKindCode::MixingStation,     NodeKindCode::JumperPoint,
    NodeKindCode::BoosterStation, NodeKindCode::PressureRegulator,
};

std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

// A pipe length as the sections table writes it, in whole meters.
std::int32_t RoundedLength(const std::string& text)
{
    const double value = std::nearbyint(NumberFromText(text));
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

} // namespace

TData::TData(std::string prefix) : prefix_(std::move(prefix)) {}

std::optional<std::string> TData::TableFileName(NodeKindCode kind) const
{
    for (const KindTable& k : kKindTables) {
        if (k.kind == kind)
            return prefix_ + std::string(k.file);
    }
    return std::nullopt;
}

void TData::GoToRecord(std::int64_t n)
{
    table_.First();
    if (n > 1)
        table_.Skip(n - 1);
}

bool TData::Open(const std::string& fileName)
{
    table_.SetActive(false);
    table_.fileName = fileName;
    table_.SetActive(true);
    return table_.Active();
}

NodeRecord TData::ReadNodeRecord(NodeKindCode kind, std::int32_t ordinal)
{
    NodeRecord record;
    record.ordinal = ordinal;
    record.kind = kind;
    ReadCommonNodeValues(table_, record);
    ReadNodeVariant(table_, record);
    return record;
}

bool TData::ReadNodeTable(NodeKindCode kind, TStructure& network)
{
    if (!Open(*TableFileName(kind)))
        return false;
    const std::int64_t count = table_.RecordCount();
    table_.First();
    for (std::int64_t i = 1; i <= count; ++i) {
        // Objects the engine did not calculate keep state 9 on both lines.
        const bool calculated = table_.Field("PRIZN_F").AsInteger() == 0 || table_.Field("PRIZN_B").AsInteger() == 0;
        if (calculated)
            network.AddNode(ReadNodeRecord(kind, static_cast<std::int32_t>(i)));
        table_.Next();
    }
    const bool whole = !table_.ReadFailed();
    table_.SetActive(false);
    return whole;
}

bool TData::ReadHeader(TStructure& network)
{
    if (!Open(CommonDataFileName()))
        return false;
    if (table_.RecordCount() > 0) {
        table_.First();
        SchemeValues& s = network.scheme;
        s.mode = table_.Field("REZIM").AsString();
        s.flowCorrection = table_.Field("SPOS_RAS").AsString();
        s.strengthHead = table_.Field("PROC_NORM").AsInteger();
        s.roughness = table_.Field("ABS_SHER").AsFloat();
        s.year = table_.Field("GOD_RAC").AsInteger();
        s.outdoorTemperature = table_.Field("T_NV").AsFloat();
        s.designOutdoorTemperature = table_.Field("R_T_NV").AsFloat();
    }
    table_.SetActive(false);
    return true;
}

bool TData::ReadSections(TStructure& network)
{
    if (!Open(SectionsFileName()))
        return false;
    const std::int64_t count = table_.RecordCount();
    table_.First();
    for (std::int64_t i = 1; i <= count; ++i, table_.Next()) {
        SectionRecord s;
        s.supplyNumber = table_.Field("F_NUM").AsInteger();
        s.returnNumber = table_.Field("B_NUM").AsInteger();
        if (s.supplyNumber != 1)
            continue;
        const std::string name1 = Cut(table_.Field("NAIM1").AsString(), kNodeNameLength);
        const std::string name2 = Cut(table_.Field("NAIM2").AsString(), kNodeNameLength);
        s.supplyLength = RoundedLength(table_.Field("F_DLINA").RawText());
        s.returnLength = RoundedLength(table_.Field("B_DLINA").RawText());
        s.supplySpeed = table_.Field("F_SKOR").AsFloat();
        s.returnSpeed = table_.Field("B_SKOR").AsFloat();
        s.supplyDiameter = table_.Field("F_DIAM").AsFloat();
        s.returnDiameter = table_.Field("B_DIAM").AsFloat();
        s.supplyFlow = table_.Field("F_RASH").AsFloat();
        s.returnFlow = table_.Field("B_RASH").AsFloat();
        s.supplyCooling = table_.Field("F_RAZN_T").AsFloat();
        s.returnCooling = table_.Field("B_RAZN_T").AsFloat();
        s.supplyOrificeLoss = table_.Field("F_Pot_Diaf").AsFloat();
        s.returnOrificeLoss = table_.Field("B_Pot_Diaf").AsFloat();
        s.supplySpecificLoss = table_.Field("F_Pot_Ud").AsFloat() * 0.001f;
        s.returnSpecificLoss = table_.Field("B_Pot_Ud").AsFloat() * 0.001f;
        s.supplyLocalLoss = table_.Field("F_Pot_Ms").AsFloat();
        s.returnLocalLoss = table_.Field("B_Pot_Ms").AsFloat();
        s.supplyLoss = table_.Field("F_Pot").AsFloat();
        s.returnLoss = table_.Field("B_Pot").AsFloat();
        const std::int32_t length = std::max(s.supplyLength, s.returnLength);
        network.AddBranch(name1, name2, s, static_cast<float>(s.supplyFlow), length, static_cast<std::int32_t>(i));
    }
    const bool whole = !table_.ReadFailed();
    table_.SetActive(false);
    return whole;
}

bool TData::LoadNetwork(TStructure& network)
{
    // An object table that is not there is passed over: the network is built
    // from the tables that are, and MissingTables() names the others so that
    // the user is told the network is not whole. A table that is there must
    // be read whole, the sections table must be there, and none may be in
    // the middle of a run. The common-data table may be missing: its values
    // then stay unset.
    beingCalculated_ = false;
    missingTables_.clear();
    std::vector<std::string> objectFiles;
    for (NodeKindCode kind : kLoadOrder)
        objectFiles.push_back(*TableFileName(kind));
    TableSetHold hold;
    const TableSetHold::Result held = hold.Take({SectionsFileName()}, objectFiles, kCalculationWait);
    if (held != TableSetHold::Result::Held) {
        beingCalculated_ = held == TableSetHold::Result::Calculating;
        return false;
    }
    const std::vector<std::string>& absent = hold.Absent();
    for (NodeKindCode kind : kLoadOrder) {
        const std::string file = *TableFileName(kind);
        if (std::find(absent.begin(), absent.end(), file) != absent.end()) {
            missingTables_.push_back(file);
            continue;
        }
        if (!ReadNodeTable(kind, network))
            return false;
    }
    ReadHeader(network);
    if (network.Count() == 0)
        return false;
    network.Update(); // name lookups must see every node
    if (!ReadSections(network))
        return false;
    network.UpdateNodes();
    return true;
}

bool IsFirstEnd(const TNode& node, std::string_view firstEndName)
{
    return node.Name() == firstEndName;
}

} // namespace viewer
