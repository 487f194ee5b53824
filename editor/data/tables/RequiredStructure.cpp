// Comparing a table's fields and tags with the required ones, and the lists of a rebuild.
#include "editor/data/tables/RequiredStructure.h"

#include "platform/bytes/AsciiCase.h"

#include <array>
#include <string_view>

namespace tevra::storage {

namespace {

// Fields and tags alike are looked up by name ignoring the case of ASCII letters, and the first
// entry of a name is the one that counts. Every table of a scheme is compared at each opening,
// tables of a hundred fields among them, so the entries are put in hash chains once and each
// required name is looked for in its own chain only.
class EntriesByName {
public:
    template <typename Entry>
    explicit EntriesByName(const std::vector<Entry>& entries) : next_(entries.size(), -1)
    {
        heads_.fill(-1);
        // From the last entry to the first, so that each chain runs in the entries' order.
        for (size_t i = entries.size(); i-- > 0;) {
            int& head = heads_[bucketOf(entries[i].name)];
            next_[i] = head;
            head = static_cast<int>(i);
        }
    }

    // The position of the first entry named `name`, or -1.
    template <typename Entry>
    int firstNamed(const std::vector<Entry>& entries, std::string_view name) const
    {
        for (int at = heads_[bucketOf(name)]; at >= 0; at = next_[static_cast<size_t>(at)]) {
            const std::string& own = entries[static_cast<size_t>(at)].name;
            // Names mostly come spelt alike: the plain comparison first.
            if (own.size() == name.size() && (own == name || tevra::equalsIgnoreAsciiCase(own, name)))
                return at;
        }
        return -1;
    }

private:
    static constexpr size_t kBuckets = 256;

    // A few bytes and the length, each byte with its 0x20 bit cleared: names that differ only in
    // the case of ASCII letters fall in one bucket (others may share it too; the lookup compares
    // whole names). Field names are short and differ mostly at an end, so the ends and the middle
    // spread them well enough without a walk over every byte.
    static size_t bucketOf(std::string_view name)
    {
        if (name.empty())
            return 0;
        const auto folded = [&name](size_t at) {
            return static_cast<size_t>(static_cast<unsigned char>(name[at]) & 0xDFU);
        };
        const size_t last = name.size() - 1;
        return (name.size() * 131 + folded(0) * 31 + folded(last / 2) * 7 + folded(last)) % kBuckets;
    }

    std::array<int, kBuckets> heads_;
    std::vector<int> next_;
};

// The required entries that are missing among `present` or differ by `same`, in required order.
template <typename Required, typename Present, typename Same>
std::vector<DValueFound> compareByName(const std::vector<Required>& required, const std::vector<Present>& present,
                                       Same same)
{
    const EntriesByName byName(present);
    std::vector<DValueFound> differences;
    for (size_t i = 0; i < required.size(); ++i) {
        const int found = byName.firstNamed(present, required[i].name);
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

} // namespace tevra::storage
