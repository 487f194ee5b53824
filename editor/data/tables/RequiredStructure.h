// What a scheme table must hold: the required fields and index tags, their comparison with a
// table's own, and the field and tag lists a table is rebuilt with when they differ.
#pragma once

#include "tevra/dbf/structure.h"
#include "tevra/dbf/table.h"

#include <string>
#include <vector>

namespace tevra::storage {

using RequiredFields = std::vector<dbf::FieldSpec>;
using RequiredTags = std::vector<dbf::TagInfo>;

// One difference between a required list and a table's own: the required entry's name and
// index, and the index of the table's entry of that name (-1 when the table has none).
struct DValueFound {
    std::string name;
    int requiredIndex = 0;
    int tableIndex = -1;
};

// Required fields the table lacks or holds with another type letter, length or decimals, in
// required order. Names are compared upper-cased; the first table field of a name counts.
std::vector<DValueFound> CompareRequiredFields(const RequiredFields& required,
                                               const std::vector<dbf::FieldInfo>& tableFields);

// Required tags the index lacks or holds with another key, filter (both compared upper-cased),
// unique or descending flag, in required order.
std::vector<DValueFound> CompareRequiredTags(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags);

// The field list of a rebuilt table: the missing required fields in the order found, then the
// table's own fields in their order with each differing one replaced by its required description.
std::vector<dbf::FieldSpec> RebuiltFieldList(const RequiredFields& required,
                                             const std::vector<dbf::FieldInfo>& tableFields,
                                             const std::vector<DValueFound>& differences);

// The tag list of a rebuilt index: the missing required tags in required order, then the
// index's own tags in their order with each differing one replaced by its required definition.
std::vector<dbf::TagInfo> RebuiltTagList(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags,
                                         const std::vector<DValueFound>& differences);

// The differences' names joined with ", " (the add-fields question lists them so).
std::string JoinDifferenceNames(const std::vector<DValueFound>& differences);

} // namespace tevra::storage
