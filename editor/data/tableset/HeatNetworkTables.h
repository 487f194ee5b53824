// The tables of a scheme drawn with the heat-network library: which table holds the records of
// each entity kind, object symbol, construction symbol and line type, and the one table with a
// record per scheme. They are made once for the program; every editor window of a heat-network
// scheme points at them.
#pragma once

#include "editor/data/tableset/DatabaseDescription.h"

#include <array>
#include <string>

namespace tevra::storage {

// The library whose schemes keep their network in tables.
inline constexpr const char* kHeatNetworkLibrary = "HEAT.CML";

struct HeatNetworkDescriptions {
    // oid: the common data, one record per scheme.
    const DEntityDbDescription* schemeLevel = nullptr;
    // By entity kind code 0..11: pipe sections uch, buildings bui with the entity table.
    std::array<const DEntityDbDescription*, 12> kinds{};
    // By object symbol 0..11: pos, nas, ctp, krd, tk, zdv, obp, pot, zad with the entity table;
    // none for 9; dre and voz alone.
    std::array<const DEntityDbDescription*, 12> symbols{};
    // Construction symbols 0 and 1 (thermal chamber, inspection pit): k-k with the entity table.
    std::array<const DEntityDbDescription*, 2> constructions{};
    // Line types 0..2: lik, jun, dop.
    std::array<const DEntityDbDescription*, 3> lineTypes{};
};

const HeatNetworkDescriptions& HeatNetworkTables();

// The table suffix of an object symbol (absolute subtype); "" when the symbol has no table.
std::string ObjectTableSuffix(int absoluteSubtype);

} // namespace tevra::storage
