// The names of a heat-network scheme's tables: each is the scheme's name followed by one of these
// suffixes (the entity table's is empty), with ".dbf" and its index ".cdx". The table descriptions
// (editor/data/tableset) are made of them, and the save journal's recovery (editor/data/journal)
// knows a scheme's own files by them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tevra {

inline constexpr std::string_view kEntityTableSuffix = "";
inline constexpr std::string_view kSchemeLevelTableSuffix = "oid";
inline constexpr std::string_view kPipeSectionTableSuffix = "uch";
inline constexpr std::string_view kBuildingTableSuffix = "bui";
inline constexpr std::string_view kConstructionTableSuffix = "k-k";
// By object symbol 0..11; none ("") for 9.
inline constexpr std::array<std::string_view, 12> kObjectSymbolTableSuffixes = {
    "pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot", "zad", "", "dre", "voz"};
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
