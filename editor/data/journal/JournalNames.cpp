// The names of a save's files, made and recognised.
#include "editor/data/journal/JournalNames.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/common/Paths.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/bytes/NewFile.h"

#include <algorithm>
#include <string>

namespace tevra::storage {

namespace {

constexpr std::string_view kJournalStart = "~";
constexpr std::string_view kJournalEnding = ".sav";
constexpr std::string_view kStagedEnding = ".tmp";
constexpr std::string_view kStagedTableStart = "~";
constexpr char kStagedTableSeparator = '_';

// Enough random digits that no other process can make a save's file ready at its name in
// advance (about 60 bits), nor two saves in one folder ever meet.
constexpr std::size_t kNameDigits = 18;

std::string newIdentifier()
{
    return randomDigits(kNameDigits);
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of a save's name that newIdentifier makes: decimal digits. Earlier versions made it
// from the clock (the same digits), so their journals are still recognised.
bool isIdentifier(std::string_view text)
{
    return isDigits(text);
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

std::string NewJournalName()
{
    return std::string(kJournalStart) + newIdentifier() + std::string(kJournalEnding);
}

std::string NewStagedFileName()
{
    return newIdentifier() + std::string(kStagedEnding);
}

std::string NewRebuiltTableName()
{
    return newIdentifier() + std::string(kStagedEnding);
}

StagedTableNames::StagedTableNames() : prefix_(std::string(kStagedTableStart) + newIdentifier() + kStagedTableSeparator)
{}

std::string StagedTableNames::Name(std::size_t position) const
{
    return prefix_ + std::to_string(position);
}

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
    return name.size() > kJournalStart.size() + kJournalEnding.size() && name.starts_with(kJournalStart) &&
           name.ends_with(kJournalEnding) &&
           isIdentifier(name.substr(kJournalStart.size(), name.size() - kJournalStart.size() - kJournalEnding.size()));
}

bool IsStagingName(std::string_view name)
{
    if (IsJournalName(name))
        return true;
    // A file staged anew, or a table rebuilt.
    const auto isStaged = [](std::string_view base) {
        return endsWithIgnoringCase(base, kStagedEnding) &&
               isIdentifier(base.substr(0, base.size() - kStagedEnding.size()));
    };
    if (isStaged(name))
        return true;
    const std::string_view table = tableOf(name);
    if (isStaged(table))
        return true;
    // A table staged.
    if (!table.starts_with(kStagedTableStart))
        return false;
    const std::string_view rest = table.substr(kStagedTableStart.size());
    const size_t separator = rest.find(kStagedTableSeparator);
    return separator != std::string_view::npos && isIdentifier(rest.substr(0, separator)) &&
           isDigits(rest.substr(separator + 1));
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
