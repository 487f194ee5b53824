// The records the viewer keeps for every calculated object (node) and every
// calculated pipe section (branch): the values read from the scheme's tables
// that the graphs and reports need, in memory, one copy per node or branch.
#pragma once

#include <cstdint>
#include <string>

namespace viewer {

// Selects the object table a node comes from. The numbers are stable: they
// also mark node kinds in the report selections.
enum class NodeKindCode : std::uint8_t {
    PlainPoint = 33,        // "TK.DBF"
    HeatSource = 34,        // "POS.DBF"
    PumpPoint = 35,         // no table of the set holds pump points
    GeneralConsumer = 36,   // "OBP.DBF"
    Consumer = 37,          // "POT.DBF"
    MixingStation = 38,     // "CTP.DBF"
    JumperPoint = 39,       // "ZDV.DBF"
    BoosterStation = 40,    // "NAS.DBF"
    PressureRegulator = 41, // "KRD.DBF"
};

// A consumer without any active load needs no available head: this value
// stands below every real requirement.
inline constexpr float kNoHeadRequirement = -10000.0f;

// Names are held as bytes of the ANSI code page, at most this many.
inline constexpr std::size_t kNodeNameLength = 10;

struct HeatSourceValues {
    float chartTemperature = 0;   // KT_T_N (an integer field)
    double makeUpTemperature = 0; // T_WATER
    double makeUpFlow = 0;        // RASH_WATER
    double heatOutput = 0;        // TEPL_MOCSN
    std::string chartName;        // GRFNAIM, up to 16 characters
    std::string sourceKind;       // PRIZN_IST, up to 6 characters
    double totalFlow = 0;         // SUM_RASH
};

struct ConsumerValues {
    bool valveOpen = false;           // POLOG_ZADV equals "Открыта"
    std::int32_t buildingHeight = 0;  // VYSOTA
    std::int32_t strengthPercent = 0; // Proc_N_Pr
    float headRequirement = kNoHeadRequirement;
};

struct MixingStationValues {
    bool pumpsRunning = false; // any of X1..X3_KOL_R > 0
    bool flowPresent = false;  // SUM_RASH > 0
};

struct JumperValues {
    bool valveOpen = false;    // POLOG_ZADV equals "Открыта"
    float flow = 0;            // RASH_WATER
    std::int32_t length = 0;   // DLINA
    std::int32_t diameter = 0; // DIAMETR
    float resistanceSum = 0;   // SUMSOPR
    float speed = 0;           // SKOR
};

struct BoosterValues {
    bool supplyPumpsRunning = false;
    bool returnPumpsRunning = false;
    std::string supplyNodeName; // Naim_F
    std::string returnNodeName; // Naim_B
    float supplyPumpHead = 0;
    float returnPumpHead = 0;
};

struct RegulatorValues {
    std::string supplyMode;     // MODE_R_F, up to 15 characters
    std::string supplyNodeName; // Naim_F
    std::string returnNodeName; // Naim_B
    float supplyHeadLoss = 0;   // POD_POT_N
    float returnHeadLoss = 0;   // OBR_POT_N
};

// One calculated object. Only the part matching `kind` is filled; the others
// keep their defaults.
struct NodeRecord {
    std::int32_t ordinal = 0; // position in its table, from 1
    NodeKindCode kind = NodeKindCode::PlainPoint;
    std::string name;            // NAIM, at most 10 characters
    float groundLevel = 0;       // GEO_OTM
    float supplyHead = 0;        // PRESS_F
    float returnHead = 0;        // PRESS_B
    float supplyTemperature = 0; // TEMP_F
    float returnTemperature = 0; // TEMP_B
    float supplyLimitHead = 0;   // GEO_OTM + PR_NAS_F, at least GEO_OTM + 5
    float returnLimitHead = 0;   // GEO_OTM + PR_NAS_B, at least GEO_OTM + 5

    HeatSourceValues source;
    ConsumerValues consumer; // consumers and generalised consumers
    MixingStationValues mixing;
    JumperValues jumper;
    BoosterValues booster;
    RegulatorValues regulator;
};

// The values of one calculated pipe section, in the order the sections
// table gives them. Specific losses are held in m/m (the table's mm/m
// times 0.001).
struct SectionRecord {
    std::int32_t supplyNumber = 0; // F_NUM
    std::int32_t returnNumber = 0; // B_NUM
    float supplySpeed = 0;         // F_SKOR
    float returnSpeed = 0;         // B_SKOR
    float supplyDiameter = 0;      // F_DIAM
    float returnDiameter = 0;      // B_DIAM
    double supplyFlow = 0;         // F_RASH
    double returnFlow = 0;         // B_RASH
    float supplyCooling = 0;       // F_RAZN_T
    float returnCooling = 0;       // B_RAZN_T
    float supplyOrificeLoss = 0;   // F_Pot_Diaf
    float returnOrificeLoss = 0;   // B_Pot_Diaf
    float supplySpecificLoss = 0;  // F_Pot_Ud x 0.001
    float returnSpecificLoss = 0;  // B_Pot_Ud x 0.001
    float supplyLocalLoss = 0;     // F_Pot_Ms
    float returnLocalLoss = 0;     // B_Pot_Ms
    float supplyLoss = 0;          // F_Pot
    float returnLoss = 0;          // B_Pot
    std::int32_t supplyLength = 0; // F_DLINA, rounded
    std::int32_t returnLength = 0; // B_DLINA, rounded
};

} // namespace viewer
