// Regular expressions over a test's texts (ECMAScript syntax, as std::regex reads it), compiled
// once here: std::regex's templates take a large part of the compile time of every test file
// that uses them directly.
#pragma once

#include <string>
#include <vector>

namespace tevra::testing {

// `text` with every match of `pattern` replaced by `replacement` (std::regex_replace).
std::string replaceMatches(const std::string& text, const std::string& pattern, const std::string& replacement);

// Whether the whole of `text` matches `pattern` (std::regex_match).
bool matchesWhole(const std::string& text, const std::string& pattern);

// The first match of `pattern` in `text`: the whole match, then each group; empty when none.
std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern);

// Every match of `pattern` in `text`, in order, each as firstMatch gives it.
std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern);

} // namespace tevra::testing
