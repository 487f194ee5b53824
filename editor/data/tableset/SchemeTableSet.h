// The tables of one editor window's scheme: which tables hold the records of each entity kind,
// object symbol, construction symbol and line type, and the flat lists of distinct tables the
// window opens, prepares and releases. Only the heat-network library has tables; for any other
// library every list is empty.
#pragma once

#include "editor/data/tableset/DatabaseDescription.h"

#include <array>
#include <string>
#include <vector>

namespace tevra::storage {

// How many symbols of each sort the window's library has; the lists reach at least as far as the
// heat-network tables go.
struct LibrarySymbolCounts {
    int objectSymbols = 0;
    int constructionSymbols = 0;
    int lineTypes = 0;
};

struct SchemeTableSet {
    std::string libraryName; // upper case, as the window names it
    std::string schemeName;  // the prefix of the table names

    // The tables that hold one record per scheme.
    std::vector<const DEntityDbDescription*> SchemeLevelTableLists;
    // By entity kind code 0..11; none where a kind has no tables of its own.
    std::array<const DEntityDbDescription*, 12> KindTableLists{};
    // One per object symbol, construction symbol and line type of the library (none: no table).
    std::vector<const DEntityDbDescription*> SymbolTableLists;
    std::vector<const DEntityDbDescription*> ConstructionTableLists;
    std::vector<const DEntityDbDescription*> LineTypeTableLists;

    // One entry per distinct table, parallel: its suffix (the template's name), its description
    // and its name within the scheme directory.
    std::vector<std::string> TemplateNames;
    PDatabaseDescriptions TableDescriptions;
    std::vector<std::string> SchemeTableNames;
    // The names of the scheme-level tables.
    std::vector<std::string> SchemeLevelTableNames;
    // One per entry of SchemeTableNames: the table was made for this window (from its template or
    // with the built-in structure) by CreateMissingTables.
    std::vector<bool> CreatedTableFlags;

    // What stands for the window's two databases: the directory of the scheme's tables and that
    // of the product catalogues, and whether the configuration table is open in the cache.
    std::string schemeDatabaseDir;
    std::string catalogueDatabaseDir;
    bool configOpen = false;

    bool HasTables() const { return !TableDescriptions.empty(); }
};

// Builds the description lists for the library (emptied for a library other than "HEAT.CML"),
// then the table lists (BuildTableLists).
void BuildTableDescriptions(SchemeTableSet& set, const std::string& libraryName, const std::string& schemeName,
                            const LibrarySymbolCounts& counts);

// Walks the scheme-level, kind, symbol, construction and line-type lists in this order and lists
// each distinct table once: its suffix, description and name. CreatedTableFlags become all false.
void BuildTableLists(SchemeTableSet& set);

// The window's tables of an entity kind; none when there are none.
const DEntityDbDescription* KindTables(const SchemeTableSet& set, int kind);

// The table name within the scheme directory: scheme name + suffix when prefixed, else the suffix.
std::string TableNameIn(const DDatabaseDescription& description, const std::string& schemeName);

} // namespace tevra::storage
