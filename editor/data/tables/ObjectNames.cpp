// Unique object names in the scheme's entity table.
#include "editor/data/tables/ObjectNames.h"

#include "editor/common/SortList.h"
#include "editor/data/tables/RecordOperations.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tevra::storage {

namespace {

// The candidate key is padded with blanks to 10 characters so that the prefix-matching seek finds
// only that exact name. " 3P1" becomes " 3P1      ", which the key " 3P12     " does not begin
// with.
constexpr size_t kPaddedKeyLength = 10;

std::optional<int32_t> parseNumber(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no sign '+' and no blanks, so the suffix is trimmed before the call. Any
    // trailing character, as in "12a", rejects the suffix.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The numbers that follow `base` in the names of the kind's records.
DSortList numbersAfterBase(dbf::Table& entityTable, const std::string& key, size_t baseLength)
{
    DSortList numbers;
    // The key is kind plus base, so the seek visits every record of the kind whose name begins
    // with `base`.
    for (auto found = entityTable.seek(key); found == dbf::SeekResult::Found; found = entityTable.seek_next(key)) {
        const int add1 = entityTable.field_index("Add1");
        // A table with no `Add1` field ends the scan with no numbers collected.
        if (add1 < 0)
            break;
        const std::string name = entityTable.field_text(add1);
        // A name that is just `base`, with no suffix, adds no number.
        if (name.size() <= baseLength)
            continue;
        if (const auto number = parseNumber(TrimBlanks(name.substr(baseLength))))
            numbers.Add(*number);
    }
    return numbers;
}

} // namespace

std::string ObjectKindKey(int kind)
{
    std::string digits = std::to_string(kind);
    // Single digits are right-aligned: 3 gives " 3", while 12 is kept as it is.
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), ' ');
    return digits;
}

bool IsObjectNameUniqueIn(dbf::Table& entityTable, std::string_view name, int kind, int64_t entityId)
{
    const std::string key = ObjectKindKey(kind) + std::string(name);
    const std::string ownId = std::to_string(entityId);
    for (auto found = entityTable.seek(key); found == dbf::SeekResult::Found; found = entityTable.seek_next(key)) {
        // Any record with this key that belongs to another entity makes the name a clash. The
        // entity's own record is passed over, and finding no records means the name is unique.
        if (TrimmedField(entityTable, "EntityID") != ownId)
            return false;
    }
    return true;
}

std::string MakeUniqueObjectNameIn(dbf::Table& entityTable, std::string_view base, int kind)
{
    const std::string prefix = ObjectKindKey(kind);
    const std::string baseText(base);
    DSortList numbers = numbersAfterBase(entityTable, prefix + baseText, baseText.size());
    numbers.SortNumbers();
    int32_t number = numbers.FirstFree();

    // The first free number can still be taken by a name the numbers above missed (a number
    // followed by other characters); then go past the highest number in use.
    std::string candidate = prefix + baseText + std::to_string(number);
    if (candidate.size() < kPaddedKeyLength)
        candidate.append(kPaddedKeyLength - candidate.size(), ' ');
    // If a name the scan skipped, such as "Pipe2x", already takes the padded candidate, the number
    // falls back to the highest collected number + 1.
    if (entityTable.seek(candidate) == dbf::SeekResult::Found && numbers.Count() > 0)
        number = *std::max_element(numbers.Items().begin(), numbers.Items().end()) + 1;
    // The returned name carries neither the kind prefix nor the padding.
    return baseText + std::to_string(number);
}

std::string MakeUniqueObjectName(dbf::Table& entityTable, std::string_view base, int kind)
{
    // Without the tag, no clash can be found, so `base` is returned unchanged.
    if (entityTable.select_tag("NaimByObj") != dbf::ErrorCode::Ok)
        return std::string(base);
    return MakeUniqueObjectNameIn(entityTable, base, kind);
}

} // namespace tevra::storage
