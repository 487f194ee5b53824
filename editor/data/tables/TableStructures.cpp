// Structure comparison and tables made like a prototype.
#include "editor/data/tables/TableStructures.h"

#include "editor/data/tables/RecordOperations.h"

#include <algorithm>

namespace tevra::storage {

namespace {

// Names are compared trimmed but with their case kept, so "Name" and "NAME" differ. The caller
// passes `name` already trimmed.
bool hasFieldNamed(const dbf::Table& table, const std::string& name)
{
    for (int i = 0; i < table.field_count(); ++i)
        if (TrimBlanks(table.field(i).name) == name)
            return true;
    return false;
}

bool hasTagNamed(const std::vector<dbf::TagInfo>& tags, const std::string& name)
{
    return std::any_of(tags.begin(), tags.end(),
                       [&name](const dbf::TagInfo& tag) { return TrimBlanks(tag.name) == name; });
}

} // namespace

// Copies name, type, length and decimals of each field in table order, with each name as the table
// stores it.
RequiredFields FieldsOf(const dbf::Table& table)
{
    RequiredFields fields;
    for (int i = 0; i < table.field_count(); ++i) {
        const dbf::FieldInfo& field = table.field(i);
        fields.push_back({field.name, field.type, field.length, field.decimals});
    }
    return fields;
}

// The check runs one way only, so anything `b` has beyond `a` is ignored: (a, b) can give 0 while
// (b, a) gives 1. For example, `a` with fields X and Y against `b` with X alone answers 1 before
// any tag is read.
int CompareTableStructures(dbf::Table& a, dbf::Table& b)
{
    for (int i = 0; i < a.field_count(); ++i)
        if (!hasFieldNamed(b, TrimBlanks(a.field(i).name)))
            return 1;
    const std::vector<dbf::TagInfo> tagsOfB = b.tags();
    for (const dbf::TagInfo& tag : a.tags())
        if (!hasTagNamed(tagsOfB, TrimBlanks(tag.name)))
            return 2;
    return 0;
}

// Uses CompareRequiredFields, the same check openOne makes. An empty result means opening the
// table with the prototype's fields as the required list would find no difference.
bool HoldsFieldsOf(const dbf::Table& table, const dbf::Table& prototype)
{
    return CompareRequiredFields(FieldsOf(prototype), table.structure().fields).empty();
}

// The two lists live only for this call, and openOne reads them before OpenSchemeTables returns.
// When the prototype has no open index, no tags are required, so the table's own index is taken as
// it is.
void CreateTableLike(TableCache& cache, const std::string& directory, const std::string& name,
                     const dbf::Table& prototype, bool ask, const std::string& shownAs)
{
    const RequiredFields fields = FieldsOf(prototype);
    const RequiredTags tags = prototype.tags();
    cache.OpenSchemeTables(directory, {{name, &fields, prototype.has_index() ? &tags : nullptr, shownAs}}, ask, true);
}

} // namespace tevra::storage
