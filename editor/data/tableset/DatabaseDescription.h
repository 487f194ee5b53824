// The description of one scheme table: how its name is made and what it must hold. An entity's
// records lie in a short list of such tables (its kind's table, then perhaps the entity table).
#pragma once

#include "editor/data/tables/RequiredStructure.h"

#include <string>
#include <vector>

namespace tevra::storage {

struct DDatabaseDescription {
    bool prefixed = true; // the table is named scheme name + suffix, else the suffix alone
    std::string suffix;
    const RequiredFields* fields = nullptr; // none: the default fields are required
    const RequiredTags* tags = nullptr;     // none: the default tags are required
};

// The tables of one kind of entity: its own table first, the entity table after it.
using DEntityDbDescription = std::vector<DDatabaseDescription>;

using PDatabaseDescriptions = std::vector<const DDatabaseDescription*>;

// The table name within the scheme directory: scheme name + suffix when prefixed, else the suffix.
std::string TableNameIn(const DDatabaseDescription& description, const std::string& schemeName);

} // namespace tevra::storage
