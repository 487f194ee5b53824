// A scheme's entity table on disk, made from the product schema, with records given as
// (EntityID, kind, name) in UTF-8.
#pragma once

#include "product/tablewriter/schema_table.h"
#include "tools/testsupport/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace tevra::storage::testing {

struct EntityRow {
    std::string entityId;
    int kind = 3;
    std::string name; // UTF-8
    int status = 0;
};

inline const schema::Table& entityTableSchema()
{
    return *schema::Schema::builtin().find("entity");
}

inline std::unique_ptr<dbf::Table> makeEntityTable(const tevra::testing::TempDir& dir,
                                                   const std::vector<EntityRow>& rows)
{
    const schema::Table& layout = entityTableSchema();
    auto table = product::create_table(layout, (dir.path() / "s1").string());
    for (const EntityRow& row : rows)
        product::append_record(*table, layout,
                               {{"ENTITYID", row.entityId},
                                {"ENTITIES", std::to_string(row.kind)},
                                {"ADD1", row.name},
                                {"STATUS", std::to_string(row.status)}},
                               false, "test row");
    return table;
}

} // namespace tevra::storage::testing
