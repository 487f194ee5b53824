// The table descriptions of the heat-network library's entities and the full names of tables.
#include "editor/model/records/EntityTables.h"

#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

// Gives the suffix of the table that holds an entity's name. Objects use their subtype's table by
// absolute value, so subtypes -4 and 4 give the same suffix; constructions give "bui" and
// proportional constructions "k-k". Any other kind gives an empty string, which ValidateNamesOf
// takes to mean there is no name to check.
std::string NameTableSuffix(int kind, int subtype)
{
    switch (kind) {
    case kKindObject:
        return ObjectTableSuffix(subtype < 0 ? -subtype : subtype);
    case kKindConstruction:
        return "bui";
    case kKindProportionalConstruction:
        return "k-k";
    default:
        return {};
    }
}

// Indexes the library's symbol descriptions directly. It returns null for a negative subtype or
// one past the end, so callers must check before using the result.
const DEntityDbDescription* ObjectSubtypeTables(int absoluteSubtype)
{
    const auto& symbols = storage::HeatNetworkTables().symbols;
    if (absoluteSubtype < 0 || absoluteSubtype >= static_cast<int>(symbols.size()))
        return nullptr;
    return symbols[static_cast<size_t>(absoluteSubtype)];
}

// Returns null for a kind outside the kinds list. The one exception is the proportional
// construction, which is redirected before the range check.
const DEntityDbDescription* KindTables(int kind)
{
    const storage::HeatNetworkDescriptions& tables = storage::HeatNetworkTables();
    // Both construction symbols keep their records in the same tables.
    if (kind == kKindProportionalConstruction)
        return tables.constructions[0];
    if (kind < 0 || kind >= static_cast<int>(tables.kinds.size()))
        return nullptr;
    return tables.kinds[static_cast<size_t>(kind)];
}

// Joins the scheme directory, the scheme name (only for a prefixed table) and the suffix.
std::string SchemeTableName(const DShape& shape, const DDatabaseDescription& table)
{
    const std::string prefix = table.prefixed ? shape.GetSchemeName() : std::string();
    return shape.GetSchemeDir() + prefix + table.suffix;
}

// Builds a description with only the suffix set, so prefixing follows that description's default.
// An empty suffix names the entity table, the form UpdateEntityTable and ValidateNamesOf look up.
std::string SchemeTableName(const DShape& shape, const std::string& suffix)
{
    DDatabaseDescription table;
    table.suffix = suffix;
    return SchemeTableName(shape, table);
}

std::string TemplateTableName(const DShape& shape, const std::string& suffix)
{
    return shape.GetTemplateDir() + suffix;
}

// Only the heat-network library has scheme tables; every other library answers false.
bool HasSchemeTables(const DShape& shape)
{
    return shape.GetLibraryName() == kHeatNetworkLibrary;
}

// Null both for other libraries and when the "uch" table is not among the host's open tables.
dbf::Table* OpenSectionTable(DShape& shape)
{
    return HasSchemeTables(shape) ? shape.host().FindOpenTable(SchemeTableName(shape, std::string("uch"))) : nullptr;
}

} // namespace tevra::model
