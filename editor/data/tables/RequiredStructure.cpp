// Comparing a table's fields and tags with the required ones, and the lists of a rebuild.
#include "editor/data/tables/RequiredStructure.h"

#include "platform/bytes/AsciiCase.h"
#include "product/tablewriter/schema_table.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tevra::storage {

namespace {

// Fields and tags alike are looked up by name ignoring the case of ASCII letters, and the first
// entry of a name is the one that counts. Every table of a scheme is compared at each opening, so
// the names are compared through a hash made once per name without a copy, and only names whose
// hashes match are compared letter by letter. The hash clears each byte's 0x20 bit, so names that
// differ only in the case of ASCII letters hash alike (other bytes may collide; the comparison
// that follows tells them apart).
std::uint64_t caseBlindHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c) & 0xDFU;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// An entry's name hash and its position.
struct NameKey {
    std::uint64_t hash = 0;
    int position = 0;
    bool operator<(const NameKey& other) const
    {
        return hash != other.hash ? hash < other.hash : position < other.position;
    }
};

// The entries' keys ordered by hash, entries of one hash in their own order.
template <typename Entry>
std::vector<NameKey> keysByHash(const std::vector<Entry>& entries)
{
    std::vector<NameKey> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys.push_back({caseBlindHash(entries[i].name), static_cast<int>(i)});
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The position of the first entry named `name` (ignoring ASCII case), or -1.
template <typename Entry>
int firstNamed(const std::vector<Entry>& entries, const std::vector<NameKey>& keys, std::string_view name)
{
    const NameKey wanted{caseBlindHash(name), -1};
    for (auto key = std::lower_bound(keys.begin(), keys.end(), wanted); key != keys.end() && key->hash == wanted.hash;
         ++key)
        if (tevra::equalsIgnoreAsciiCase(entries[static_cast<size_t>(key->position)].name, name))
            return key->position;
    return -1;
}

// The required entries that are missing among `present` or differ by `same`, in required order.
template <typename Required, typename Present, typename Same>
std::vector<DValueFound> compareByName(const std::vector<Required>& required, const std::vector<Present>& present,
                                       Same same)
{
    const std::vector<NameKey> keys = keysByHash(present);
    std::vector<DValueFound> differences;
    for (size_t i = 0; i < required.size(); ++i) {
        const int found = firstNamed(present, keys, required[i].name);
        if (found < 0 || !same(required[i], present[static_cast<size_t>(found)]))
            differences.push_back({required[i].name, static_cast<int>(i), found});
    }
    return differences;
}

bool sameField(const dbf::FieldSpec& required, const dbf::FieldInfo& present)
{
    return required.type == present.type && required.length == present.length && required.decimals == present.decimals;
}

bool sameTag(const dbf::TagInfo& required, const dbf::TagInfo& present)
{
    return tevra::equalsIgnoreAsciiCase(required.key, present.key) &&
           tevra::equalsIgnoreAsciiCase(required.filter, present.filter) && required.unique == present.unique &&
           required.descending == present.descending;
}

// The difference that names the table entry `tableIndex`, or nullptr.
const DValueFound* differenceAt(const std::vector<DValueFound>& differences, int tableIndex)
{
    for (const DValueFound& difference : differences)
        if (difference.tableIndex == tableIndex)
            return &difference;
    return nullptr;
}

// The missing required entries in the order found, then the table's own entries in their order,
// each differing one replaced by its required description.
template <typename Spec, typename Own, typename FromOwn>
std::vector<Spec> rebuiltList(const std::vector<Spec>& required, const std::vector<Own>& own,
                              const std::vector<DValueFound>& differences, FromOwn fromOwn)
{
    std::vector<Spec> list;
    for (const DValueFound& difference : differences)
        if (difference.tableIndex < 0)
            list.push_back(required[static_cast<size_t>(difference.requiredIndex)]);
    for (size_t i = 0; i < own.size(); ++i) {
        const DValueFound* difference = differenceAt(differences, static_cast<int>(i));
        list.push_back(difference ? required[static_cast<size_t>(difference->requiredIndex)] : fromOwn(own[i]));
    }
    return list;
}

} // namespace

std::vector<DValueFound> CompareRequiredFields(const RequiredFields& required,
                                               const std::vector<dbf::FieldInfo>& tableFields)
{
    return compareByName(required, tableFields, sameField);
}

std::vector<DValueFound> CompareRequiredTags(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags)
{
    return compareByName(required, tableTags, sameTag);
}

std::vector<dbf::FieldSpec> RebuiltFieldList(const RequiredFields& required,
                                             const std::vector<dbf::FieldInfo>& tableFields,
                                             const std::vector<DValueFound>& differences)
{
    return rebuiltList(required, tableFields, differences, [](const dbf::FieldInfo& own) {
        return dbf::FieldSpec{own.name, own.type, own.length, own.decimals};
    });
}

std::vector<dbf::TagInfo> RebuiltTagList(const RequiredTags& required, const std::vector<dbf::TagInfo>& tableTags,
                                         const std::vector<DValueFound>& differences)
{
    return rebuiltList(required, tableTags, differences, [](const dbf::TagInfo& own) { return own; });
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
