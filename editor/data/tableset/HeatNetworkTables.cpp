// The heat-network library's table descriptions.
#include "editor/data/tableset/HeatNetworkTables.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tableset/RequiredLists.h"

#include <memory>

namespace tevra::storage {

namespace {

// Slots of `pointers.kinds`: 5 gets the pipe sections, 6 the buildings list.
constexpr int kKindPipe = 5;
constexpr int kKindConstruction = 6;

// Every description the library needs, owned for the program's life.
struct HeatNetworkStore {
    DDatabaseDescription entityTable;
    DEntityDbDescription schemeLevel;
    DEntityDbDescription pipes;
    DEntityDbDescription buildings;
    std::array<DEntityDbDescription, 12> symbols;
    DEntityDbDescription constructions;
    std::array<DEntityDbDescription, 3> lineTypes;
    HeatNetworkDescriptions pointers;
};

// The required lists of an object symbol's table.
DDatabaseDescription symbolTable(const RequiredLists& lists, int symbol)
{
    // `symbol` indexes the suffix table directly, so it must lie within it. `fill` passes 0 to 11,
    // skipping 9.
    const std::string suffix(kObjectSymbolTableSuffixes[static_cast<size_t>(symbol)]);
    if (suffix == kMixingStationTableSuffix || suffix == kGeneralisedConsumerTableSuffix)
        return {true, suffix, &lists.stationFields, nullptr};
    if (suffix == kShutOffValveTableSuffix || suffix == kDrainTableSuffix || suffix == kAirVentTableSuffix)
        return {true, suffix, &lists.pipeObjectFields, &lists.nodeTags};
    return {true, suffix, &lists.nodeFields, &lists.nodeTags};
}

void fill(HeatNetworkStore& store)
{
    const RequiredLists& lists = HeatNetworkRequiredLists();
    store.entityTable = {true, std::string(kEntityTableSuffix), &lists.entityFields, &lists.entityTags};
    store.schemeLevel = {{true, std::string(kSchemeLevelTableSuffix), &lists.schemeFields, &lists.schemeTag}};
    store.pipes = {{true, std::string(kPipeSectionTableSuffix), &lists.sectionFields, nullptr}};
    // A building's records lie in its own table of default fields and tags, then in the entity
    // table.
    store.buildings = {{true, std::string(kBuildingTableSuffix), nullptr, nullptr}, store.entityTable};
    for (int symbol = 0; symbol < 12; ++symbol) {
        // Symbol 9 gets no tables, and its slot in `pointers.symbols` stays unset by the check
        // below.
        if (symbol == 9)
            continue;
        DEntityDbDescription& tables = store.symbols[static_cast<size_t>(symbol)];
        tables.push_back(symbolTable(lists, symbol));
        // Symbols 0 to 8 also lie in the entity table. Symbols 10 and 11 lie in their own table
        // only.
        if (symbol <= 8)
            tables.push_back(store.entityTable);
    }
    store.constructions = {{true, std::string(kConstructionTableSuffix), nullptr, nullptr}, store.entityTable};
    for (size_t line = 0; line < store.lineTypes.size(); ++line)
        store.lineTypes[line] = {
            {true, std::string(kLineTypeTableSuffixes[line]), &lists.schemeFields, &lists.schemeTag}};

    HeatNetworkDescriptions& pointers = store.pointers;
    pointers.schemeLevel = &store.schemeLevel;
    pointers.kinds[kKindPipe] = &store.pipes;
    pointers.kinds[kKindConstruction] = &store.buildings;
    for (size_t symbol = 0; symbol < store.symbols.size(); ++symbol)
        if (!store.symbols[symbol].empty())
            pointers.symbols[symbol] = &store.symbols[symbol];
    // Both slots point at the same list.
    pointers.constructions = {&store.constructions, &store.constructions};
    for (size_t line = 0; line < store.lineTypes.size(); ++line)
        pointers.lineTypes[line] = &store.lineTypes[line];
}

} // namespace

const HeatNetworkDescriptions& HeatNetworkTables()
{
    // On the heap, so that the pointers into it never move.
    static const std::unique_ptr<HeatNetworkStore> store = [] {
        auto made = std::make_unique<HeatNetworkStore>();
        fill(*made);
        return made;
    }();
    return store->pointers;
}

std::string ObjectTableSuffix(int absoluteSubtype)
{
    // Out-of-range subtypes, e.g. -1 or the table's size, give an empty suffix.
    if (absoluteSubtype < 0 || absoluteSubtype >= static_cast<int>(kObjectSymbolTableSuffixes.size()))
        return {};
    return std::string(kObjectSymbolTableSuffixes[static_cast<size_t>(absoluteSubtype)]);
}

} // namespace tevra::storage
