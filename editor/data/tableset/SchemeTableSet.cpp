// Building an editor window's table descriptions and its lists of distinct tables.
#include "editor/data/tableset/SchemeTableSet.h"

#include "editor/data/tableset/HeatNetworkTables.h"
#include "editor/data/tables/TableCache.h"

#include <algorithm>

namespace tevra::storage {

namespace {

// `fixed` followed by nones up to `count` entries.
template <size_t N>
std::vector<const DEntityDbDescription*> listOf(const std::array<const DEntityDbDescription*, N>& fixed, int count)
{
    // The list is never shorter than the fixed array. For N 12 and count 15 it holds 15 entries,
    // the last three null. For count 5 all 12 entries remain.
    std::vector<const DEntityDbDescription*> list(fixed.begin(), fixed.end());
    if (count > static_cast<int>(list.size()))
        list.resize(static_cast<size_t>(count), nullptr);
    return list;
}

// Linear search with an exact, case-sensitive match.
bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// KindTableLists is a fixed array, so it is reset to nullptr rather than cleared. The flat lists
// are emptied later by BuildTableLists.
void clearLists(SchemeTableSet& set)
{
    set.SchemeLevelTableLists.clear();
    set.KindTableLists.fill(nullptr);
    set.SymbolTableLists.clear();
    set.ConstructionTableLists.clear();
    set.LineTypeTableLists.clear();
}

// A table reached from several lists, such as the entity table paired with many kinds and symbols,
// is listed once under the first description that names it. It is marked scheme-level only if that
// first sighting came from the scheme-level list.
void addTables(SchemeTableSet& set, const DEntityDbDescription* tables, bool schemeLevel)
{
    if (tables == nullptr)
        return;
    for (const DDatabaseDescription& description : *tables) {
        // Templates are told apart by suffix, while scheme tables are told apart by their name
        // within the scheme directory.
        if (!contains(set.TemplateNames, description.suffix)) {
            set.TemplateNames.push_back(description.suffix);
            set.TableDescriptions.push_back(&description);
        }
        const std::string name = TableNameIn(description, set.schemeName);
        if (!contains(set.SchemeTableNames, name)) {
            set.SchemeTableNames.push_back(name);
            if (schemeLevel)
                set.SchemeLevelTableNames.push_back(name);
        }
    }
}

} // namespace

// The library name is compared upper-cased. Any other library leaves every list empty, so
// BuildTableLists yields no tables and HasTables() is false.
void BuildTableDescriptions(SchemeTableSet& set, const std::string& libraryName, const std::string& schemeName,
                            const LibrarySymbolCounts& counts)
{
    set.libraryName = libraryName;
    set.schemeName = schemeName;
    clearLists(set);
    if (UpperLatin(libraryName) == kHeatNetworkLibrary) {
        const HeatNetworkDescriptions& heat = HeatNetworkTables();
        set.SchemeLevelTableLists = {heat.schemeLevel};
        set.KindTableLists = heat.kinds;
        set.SymbolTableLists = listOf(heat.symbols, counts.objectSymbols);
        set.ConstructionTableLists = listOf(heat.constructions, counts.constructionSymbols);
        set.LineTypeTableLists = listOf(heat.lineTypes, counts.lineTypes);
    }
    BuildTableLists(set);
}

// The walk order fixes each table's position in the parallel lists. The scheme-level tables come
// first, so they are claimed before any kind or symbol list.
void BuildTableLists(SchemeTableSet& set)
{
    set.TemplateNames.clear();
    set.TableDescriptions.clear();
    set.SchemeTableNames.clear();
    set.SchemeLevelTableNames.clear();
    for (const DEntityDbDescription* tables : set.SchemeLevelTableLists)
        addTables(set, tables, true);
    for (const DEntityDbDescription* tables : set.KindTableLists)
        addTables(set, tables, false);
    for (const DEntityDbDescription* tables : set.SymbolTableLists)
        addTables(set, tables, false);
    for (const DEntityDbDescription* tables : set.ConstructionTableLists)
        addTables(set, tables, false);
    for (const DEntityDbDescription* tables : set.LineTypeTableLists)
        addTables(set, tables, false);
    // Every flag starts false; CreateMissingTables sets the ones for tables it makes, so this call
    // must precede it.
    set.CreatedTableFlags.assign(set.SchemeTableNames.size(), false);
}

const DEntityDbDescription* KindTables(const SchemeTableSet& set, int kind)
{
    // An out-of-range kind gives nullptr, the same answer as a kind that has no tables.
    if (kind < 0 || kind >= static_cast<int>(set.KindTableLists.size()))
        return nullptr;
    return set.KindTableLists[static_cast<size_t>(kind)];
}

std::string TableNameIn(const DDatabaseDescription& description, const std::string& schemeName)
{
    // With scheme name "S1" and suffix "uch", a prefixed description gives "S1uch" and an
    // unprefixed one gives "uch".
    return description.prefixed ? schemeName + description.suffix : description.suffix;
}

} // namespace tevra::storage
