// The names of a heat-network scheme's tables: each is the scheme's name followed by one of these
// suffixes (the entity table's is empty), with ".dbf" and its index ".cdx". The table descriptions
// (editor/data/tableset) are made of them, the save journal's recovery (editor/data/journal)
// knows a scheme's own files by them, and every other editor source names a table by them.
#pragma once

#include "tevra/dbf/calculation_tables.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tevra {

// Each suffix is a C string, so that it serves where a caller takes a C string, a string or a
// string view. The ten tables the engine calculates take theirs from its list of them.
inline constexpr char kEntityTableSuffix[] = "";
inline constexpr const char* kSchemeLevelTableSuffix = dbf::CalculationTableSuffix("oid");
inline constexpr const char* kPipeSectionTableSuffix = dbf::CalculationTableSuffix("uch");
inline constexpr char kBuildingTableSuffix[] = "bui";
inline constexpr char kConstructionTableSuffix[] = "k-k";
inline constexpr const char* kSourceTableSuffix = dbf::CalculationTableSuffix("pos");
inline constexpr const char* kBoosterStationTableSuffix = dbf::CalculationTableSuffix("nas");
inline constexpr const char* kMixingStationTableSuffix = dbf::CalculationTableSuffix("ctp");
inline constexpr const char* kRegulatorTableSuffix = dbf::CalculationTableSuffix("krd");
inline constexpr const char* kNodeTableSuffix = dbf::CalculationTableSuffix("tk");
inline constexpr const char* kJumperNodeTableSuffix = dbf::CalculationTableSuffix("zdv");
inline constexpr const char* kGeneralisedConsumerTableSuffix = dbf::CalculationTableSuffix("obp");
inline constexpr const char* kConsumerTableSuffix = dbf::CalculationTableSuffix("pot");
inline constexpr char kShutOffValveTableSuffix[] = "zad";
inline constexpr char kDrainTableSuffix[] = "dre";
inline constexpr char kAirVentTableSuffix[] = "voz";
// By object symbol 0..11; none ("") for 9.
inline constexpr std::array<std::string_view, 12> kObjectSymbolTableSuffixes = {kSourceTableSuffix,
                                                                                kBoosterStationTableSuffix,
                                                                                kMixingStationTableSuffix,
                                                                                kRegulatorTableSuffix,
                                                                                kNodeTableSuffix,
                                                                                kJumperNodeTableSuffix,
                                                                                kGeneralisedConsumerTableSuffix,
                                                                                kConsumerTableSuffix,
                                                                                kShutOffValveTableSuffix,
                                                                                "",
                                                                                kDrainTableSuffix,
                                                                                kAirVentTableSuffix};
// By line type 0..2.
inline constexpr std::array<std::string_view, 3> kLineTypeTableSuffixes = {"lik", "jun", "dop"};

// Every suffix above once, the entity table's first.
inline constexpr std::array<std::string_view, 19> kHeatNetworkTableSuffixes = [] {
    std::array<std::string_view, 19> all{};
    size_t at = 0;
    for (std::string_view suffix : {kEntityTableSuffix, kSchemeLevelTableSuffix, kPipeSectionTableSuffix,
                                    kBuildingTableSuffix, kConstructionTableSuffix})
        all[at++] = suffix;
    for (std::string_view suffix : kObjectSymbolTableSuffixes)
        if (!suffix.empty())
            all[at++] = suffix;
    for (std::string_view suffix : kLineTypeTableSuffixes)
        all[at++] = suffix;
    return all;
}();

} // namespace tevra
