// The configuration table through the open-table cache.
#include "editor/data/tableset/ConfigTable.h"

#include "editor/data/tables/RecordOperations.h"

namespace tevra::storage {

bool OpenConfigTable(TableCache& cache, const std::string& catalogueDir)
{
    // The result tests the cache afterwards, not a return value of the open.
    cache.OpenSchemeTables(catalogueDir, {{kConfigTableName}}, false, true);
    return cache.FindOpenTable(catalogueDir + kConfigTableName) != nullptr;
}

void CloseConfigTable(TableCache& cache, const std::string& catalogueDir)
{
    cache.CloseSchemeTables(catalogueDir, {kConfigTableName});
}

std::optional<std::string> ReadConfigValue(TableCache& cache, const std::string& catalogueDir, const std::string& field)
{
    dbf::Table* table = cache.FindOpenTable(catalogueDir + kConfigTableName);
    if (table == nullptr || table->field_index(field) < 0)
        return std::nullopt;
    // Record order and the top are selected, so the first record by number is read whatever tag
    // was selected before. An empty table is at end of file after the top and gives none.
    if (table->select_tag("") != dbf::ErrorCode::Ok || table->top() != dbf::ErrorCode::Ok || table->eof())
        return std::nullopt;
    return TrimmedField(*table, field);
}

std::optional<std::string> ReadGroundLevelDefault(TableCache& cache, const std::string& catalogueDir)
{
    return ReadConfigValue(cache, catalogueDir, "Gotm_Def");
}

} // namespace tevra::storage
