// Comparing a table's fields and tags with the required ones, and the lists of a rebuild.
#include "editor/storage/tables/RequiredStructure.h"

#include "product/tablewriter/schema_table.h"

namespace tevra::storage {

namespace {

int findFieldByName(const std::vector<dbf::FieldInfo>& fields, const std::string& name)
{
    const std::string wanted = dbf::upper_ascii(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (dbf::upper_ascii(fields[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

int findTagByName(const std::vector<dbf::TagInfo>& tags, const std::string& name)
{
    const std::string wanted = dbf::upper_ascii(name);
    for (size_t i = 0; i < tags.size(); ++i)
        if (dbf::upper_ascii(tags[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

bool sameField(const dbf::FieldSpec& required, const dbf::FieldInfo& present)
{
    return required.type == present.type && required.length == present.length &&
           required.decimals == present.decimals;
}

bool sameTag(const dbf::TagInfo& required, const dbf::TagInfo& present)
{
    return dbf::upper_ascii(required.key) == dbf::upper_ascii(present.key) &&
           dbf::upper_ascii(required.filter) == dbf::upper_ascii(present.filter) &&
           required.unique == present.unique && required.descending == present.descending;
}

// The difference that names the table entry `tableIndex`, or nullptr.
const DValueFound* differenceAt(const std::vector<DValueFound>& differences, int tableIndex)
{
    for (const DValueFound& difference : differences)
        if (difference.tableIndex == tableIndex)
            return &difference;
    return nullptr;
}

} // namespace

std::vector<DValueFound> CompareRequiredFields(const RequiredFields& required,
                                               const std::vector<dbf::FieldInfo>& tableFields)
{
    std::vector<DValueFound> differences;
    for (size_t i = 0; i < required.size(); ++i) {
        const int present = findFieldByName(tableFields, required[i].name);
        if (present < 0 || !sameField(required[i], tableFields[static_cast<size_t>(present)]))
            differences.push_back({required[i].name, static_cast<int>(i), present});
    }
    return differences;
}

std::vector<DValueFound> CompareRequiredTags(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags)
{
    std::vector<DValueFound> differences;
    for (size_t i = 0; i < required.size(); ++i) {
        const int present = findTagByName(tableTags, required[i].name);
        if (present < 0 || !sameTag(required[i], tableTags[static_cast<size_t>(present)]))
            differences.push_back({required[i].name, static_cast<int>(i), present});
    }
    return differences;
}

std::vector<dbf::FieldSpec> RebuiltFieldList(const RequiredFields& required, const std::vector<dbf::FieldInfo>& tableFields,
                                             const std::vector<DValueFound>& differences)
{
    std::vector<dbf::FieldSpec> fields;
    for (const DValueFound& difference : differences)
        if (difference.tableIndex < 0)
            fields.push_back(required[static_cast<size_t>(difference.requiredIndex)]);
    for (size_t i = 0; i < tableFields.size(); ++i) {
        if (const DValueFound* difference = differenceAt(differences, static_cast<int>(i))) {
            fields.push_back(required[static_cast<size_t>(difference->requiredIndex)]);
            continue;
        }
        const dbf::FieldInfo& own = tableFields[i];
        fields.push_back({own.name, own.type, own.length, own.decimals});
    }
    return fields;
}

std::vector<dbf::TagInfo> RebuiltTagList(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags,
                                         const std::vector<DValueFound>& differences)
{
    std::vector<dbf::TagInfo> tags;
    for (const DValueFound& difference : differences)
        if (difference.tableIndex < 0)
            tags.push_back(required[static_cast<size_t>(difference.requiredIndex)]);
    for (size_t i = 0; i < tableTags.size(); ++i) {
        const DValueFound* difference = differenceAt(differences, static_cast<int>(i));
        tags.push_back(difference ? required[static_cast<size_t>(difference->requiredIndex)] : tableTags[i]);
    }
    return tags;
}

std::string JoinDifferenceNames(const std::vector<DValueFound>& differences)
{
    std::string names;
    for (const DValueFound& difference : differences) {
        if (!names.empty())
            names += ", ";
        names += difference.name;
    }
    return names;
}

RequiredFields RequiredFieldsOf(const schema::Table& table)
{
    return product::field_specs(table);
}

RequiredTags RequiredTagsOf(const schema::Table& table)
{
    return product::tag_infos(table);
}

} // namespace tevra::storage
