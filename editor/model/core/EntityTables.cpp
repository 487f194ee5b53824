// The table descriptions of the heat-network library's entities and the full names of tables.
#include "editor/model/core/EntityTables.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/EntityKinds.h"

namespace tevra::model {

std::string NameTableSuffix(int kind, int subtype)
{
    switch (kind) {
    case kKindObject:
        // An object on a pipe carries a negative subtype, so the sign is dropped before the
        // lookup: subtypes -3 and 3 name the same table.
        return ObjectTableSuffix(subtype < 0 ? -subtype : subtype);
    case kKindConstruction:
        return kBuildingTableSuffix;
    case kKindProportionalConstruction:
        return kConstructionTableSuffix;
    default:
        return {};
    }
}

const DEntityDbDescription* ObjectSubtypeTables(int absoluteSubtype)
{
    const auto& symbols = storage::HeatNetworkTables().symbols;
    // A negative subtype, or one past the end of the symbols list, has no tables and gives null.
    if (absoluteSubtype < 0 || absoluteSubtype >= static_cast<int>(symbols.size()))
        return nullptr;
    return symbols[static_cast<size_t>(absoluteSubtype)];
}

const DEntityDbDescription* KindTables(int kind)
{
    const storage::HeatNetworkDescriptions& tables = storage::HeatNetworkTables();
    // Both construction symbols keep their records in the same tables.
    if (kind == kKindProportionalConstruction)
        return tables.constructions[0];
    // Any other kind outside the kinds list, negative ones included, has no tables.
    if (kind < 0 || kind >= static_cast<int>(tables.kinds.size()))
        return nullptr;
    return tables.kinds[static_cast<size_t>(kind)];
}

std::string SchemeTableName(const EntityDocument& document, const DDatabaseDescription& table)
{
    // Without the prefix, the name is just the scheme directory followed by the suffix.
    const std::string prefix = table.prefixed ? document.GetSchemeName() : std::string();
    return document.GetSchemeDir() + prefix + table.suffix;
}

std::string SchemeTableName(const EntityDocument& document, const std::string& suffix)
{
    // Only the suffix is set, so whether the scheme name is put in front depends on the default of
    // `prefixed`.
    DDatabaseDescription table;
    table.suffix = suffix;
    return SchemeTableName(document, table);
}

std::string TemplateTableName(const EntityDocument& document, const std::string& suffix)
{
    return document.GetTemplateDir() + suffix;
}

bool HasSchemeTables(const EntityDocument& document)
{
    return document.GetLibraryName() == kHeatNetworkLibrary;
}

dbf::Table* OpenSectionTable(EntityDocument& document)
{
    // A scheme of another library gets null without searching the open tables.
    return HasSchemeTables(document)
               ? document.FindOpenTable(SchemeTableName(document, std::string(kPipeSectionTableSuffix)))
               : nullptr;
}

} // namespace tevra::model
