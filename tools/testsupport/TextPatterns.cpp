/*
 * Wraps std::regex for the tests. Each function compiles its pattern anew on every call and gives
 * back plain strings, so callers need no regex header. firstMatch and allMatches both build their
 * results through groupsOf, so each match comes as the whole match first and then every group in
 * order.
 */
#include "tools/testsupport/TextPatterns.h"

#include <regex>

namespace tevra::testing {

namespace {

// A group that took no part in the match gives an empty string, which is what sub_match::str
// returns for it.
std::vector<std::string> groupsOf(const std::smatch& match)
{
    std::vector<std::string> groups;
    for (const auto& group : match)
        groups.push_back(group.str());
    return groups;
}

} // namespace

std::string replaceMatches(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    // A pattern std::regex cannot compile throws std::regex_error here, before any text is read.
    return std::regex_replace(text, std::regex(pattern), replacement);
}

bool matchesWhole(const std::string& text, const std::string& pattern)
{
    return std::regex_match(text, std::regex(pattern));
}

std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern)))
        return {};
    return groupsOf(match);
}

std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern)
{
    std::vector<std::vector<std::string>> matches;
    const std::regex expression(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it)
        matches.push_back(groupsOf(*it));
    return matches;
}

} // namespace tevra::testing
