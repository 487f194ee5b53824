// The arrays the engine allocates at run time (`romc`, `ist`, `pab`, `infot`,
// `infgvs`, `tec`, `podot`, `podgvs`, `gvso`, `ctp_list`) and their records.
// Each array carries its allocated flag; the finish releases those that are
// set. Texts are code page 866 bytes; physics values are 32-bit reals.
// Arrays are 1-based in meaning: record k is element k - 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace netcalc {

inline constexpr int kHeaterStageValues = 11;
using StageResult = std::array<float, kHeaterStageValues>;

// `ist`: one heat source, in pos's live-list order.
struct SourceRecord {
    std::string name = std::string(10, ' '); // `NAIM`
    std::string kind = std::string(6, ' ');  // `PRIZN_IST`; 'О' main, 'Д' additional
    char letter = ' ';                       // 'У' simplified main source, 'Д' otherwise
    float head = 0;                          // `PRESS_IN` + `GEO_OTM`; the closure branch holds it
    float supplyTemperature = 0;             // of the source's chart at the current outdoor temperature
    float makeUpTemperature = 0;             // `T_WATER`
};

// `pab`: one consumer (pot consumers first, then generalised consumers).
struct ConsumerRecord {
    std::string name = std::string(10, ' ');
    std::string type = std::string(3, ' '); // "ЦТП", "ИТП" or other
    char switchLetter = ' ';                // 'З' = switched off
    float heatingLoad = 0;
    float heatingFlow = 0;
    float meanHotWaterLoad = 0;
    float hotWaterFlow = 0;
    float ventilationLoad = 0;
    float ventilationFlow = 0;
    std::array<float, 4> chartTemperatures{};
    int16_t working = 0; // set by `AB_RAB`
    float resistance = 0;
    float heatingHeat = 0; // at the current inlet temperature
    float ventilationHeat = 0;
    float ventilationFactor = 0; // φv
    float supplyDifferenceToServing = 0;
    int16_t ctpListIndex = 0;
    int16_t servingObject = 0;
    bool sequentialScheme = false;
};

// `infot`: heating of a pot consumer.
struct HeatingRecord {
    std::string schemeCode = std::string(5, ' '); // "nepos", "eleva", "nezav", "fix" or the text's start
    float mixingCoefficient = 0;                  // `KOEF_SMES`
    float radiatorSupplyTemperature = 0;          // `KT_T_P_AR`
    int16_t podotIndex = 0;
    float overallFactor = 0;     // φ
    float indoorTemperature = 0; // `T_VN`
    float heatingCorrection = 0; // `KOEF_PR_G`
};

// `infgvs`: hot water of a consumer.
struct HotWaterRecord {
    std::string schemeCode = std::string(2, ' '); // first letter 'О' = open system
    float circulationFlow = 0;
    int16_t gvsoIndex = 0;
    int16_t podgvsIndex = 0;
    float inletDrop = 0; // subtracted from the inlet temperature of a sequential-scheme consumer
};

// `tec`: inlet of a pot consumer.
struct InletRecord {
    float supplyTemperature = 0;
    float returnTemperature = 0;
    float supplyInflow = 0;
    float returnInflow = 0;
};

// Geometry of one water heater.
struct HeaterGeometry {
    float shellDiameter = 0;      // `DVN_PDG`
    float tubeInnerDiameter = 0;  // `DVN_TR`
    float tubeOuterDiameter = 0;  // `DN_TR`
    int16_t tubes = 0;            // `Z_TR`
    float sectionSurface = 0;     // `FN`
    float heatTransferFactor = 0; // from `KOEF_ZAGR`
    int16_t groups = 0;           // `NGR`
    int16_t sections = 0;         // `Z_S`
    float lossFactor = 0;         // from `NAKIP`
};

// `podot`: heater of an independent heating system.
struct HeatingHeaterRecord {
    float circuitFlow = 0;
    float circuitSupplyTemperature = 0;
    HeaterGeometry geometry;
    StageResult result{};
};

// `podgvs`: the hot-water heaters of a closed system, slots A and B.
struct HotWaterHeaterRecord {
    HeaterGeometry slotA;
    HeaterGeometry slotB;
    StageResult stageOne{};
    StageResult stageTwo{};
    float passingTemperature = 0; // written as `T_OUT_OV`
    float passingFlow = 0;        // written as `R_OUT_OV`
};

// `gvso`: an open hot-water system.
struct OpenHotWaterRecord {
    char intake = ' '; // 'П' supply line, 'О' return line, 'С' both
    float supplyShare = 0;
    char mark = ' '; // 'N' when the consumer heat module marks the draw
};

// `ctp_list`: a central heating point.
struct CentralPointRecord {
    int16_t servedCount = 0;
    float supplyFlow = 0;
    float servedLoad = 0;
};

template <typename Record>
struct RunArray {
    std::vector<Record> records;
    bool allocated = false;
    Record& operator()(int64_t k) { return records.at(static_cast<size_t>(k - 1)); }
    void release()
    {
        records = {};
        allocated = false;
    }
};

struct RunArrays {
    RunArray<std::string> romc; // 10-character object and side names
    RunArray<SourceRecord> ist;
    RunArray<ConsumerRecord> pab;
    RunArray<HeatingRecord> infot;
    RunArray<HotWaterRecord> infgvs;
    RunArray<InletRecord> tec;
    RunArray<HeatingHeaterRecord> podot;
    RunArray<HotWaterHeaterRecord> podgvs;
    RunArray<OpenHotWaterRecord> gvso;
    RunArray<CentralPointRecord> ctp_list;
};

} // namespace netcalc
