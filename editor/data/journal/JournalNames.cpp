// The names a save journal may hold.
#include "editor/data/journal/JournalNames.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/common/Paths.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <string>

namespace tevra::storage {

namespace {

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The decimal text of an identifier (GenerateID), a minus sign allowed.
bool isIdentifier(std::string_view text)
{
    return isDigits(text.starts_with('-') ? text.substr(1) : text);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && equalsIgnoreAsciiCase(text.substr(text.size() - ending.size()), ending);
}

// The name without a table file's extension (".dbf" or ".cdx", letter case aside); empty when it
// has neither.
std::string_view tableOf(std::string_view name)
{
    if (endsWithIgnoringCase(name, ".dbf") || endsWithIgnoringCase(name, ".cdx"))
        return name.substr(0, name.size() - 4);
    return {};
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

bool IsJournalName(std::string_view name)
{
    constexpr std::string_view ending = ".sav";
    return name.starts_with('~') && name.ends_with(ending) &&
           isDigits(name.substr(1, name.size() >= 1 + ending.size() ? name.size() - 1 - ending.size() : 0));
}

bool IsStagingName(std::string_view name)
{
    if (IsJournalName(name))
        return true;
    if (endsWithIgnoringCase(name, ".tmp"))
        return isIdentifier(name.substr(0, name.size() - 4));
    const std::string_view table = tableOf(name);
    if (endsWithIgnoringCase(table, ".tmp"))
        return isIdentifier(table.substr(0, table.size() - 4));
    if (!table.starts_with('~'))
        return false;
    const size_t underscore = table.find('_');
    return underscore != std::string_view::npos && isIdentifier(table.substr(1, underscore - 1)) &&
           isDigits(table.substr(underscore + 1));
}

bool IsOwnFileOf(std::string_view subject, std::string_view name)
{
    if (equalsIgnoreAsciiCase(name, subject))
        return true;
    const std::string_view table = tableOf(name);
    if (table.empty())
        return false;
    if (endsWithIgnoringCase(subject, ".dbf"))
        return equalsIgnoreAsciiCase(table, subject.substr(0, subject.size() - 4));
    if (!endsWithIgnoringCase(subject, ".wgrf"))
        return false;
    const std::string scheme = FileNameWithoutExt(subject);
    return std::any_of(
        kHeatNetworkTableSuffixes.begin(), kHeatNetworkTableSuffixes.end(),
        [&](std::string_view suffix) { return equalsIgnoreAsciiCase(table, scheme + std::string(suffix)); });
}

} // namespace tevra::storage
