// The product's scheme list, the table "objects" of the product directory: one record per scheme
// code (`FILENAME`, 5 characters) with its name (`COMMENT`). A scheme of code C lives in the
// product directory's "Project/C/" as "C.wgrf".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tevra::app {

inline constexpr size_t kSchemeCodeLength = 5;

struct SchemeListEntry {
    std::string code;    // trimmed, as stored
    std::string comment; // UTF-8
};

// The records not marked deleted, in the table's order; none when the table cannot be opened.
std::optional<std::vector<SchemeListEntry>> ReadSchemeList(const std::string& productDir);

// The path of a code's scheme without extension: product dir + "Project/" + code + "/" + code.
std::string SchemeBasePath(const std::string& productDir, const std::string& code);
std::string SchemeFolder(const std::string& productDir, const std::string& code);

// A code becomes a folder and a file name: only Latin letters, digits and "_", 1..5 of them.
bool IsValidSchemeCode(const std::string& code);
// The code upper-cased and padded with "_" to 5 characters.
std::string PadSchemeCode(const std::string& code);
// True when an entry has the code, ignoring letter case.
bool SchemeCodeExists(const std::vector<SchemeListEntry>& entries, const std::string& code);

// Registers a code and its comment (UTF-8, stored in the table's OEM code page) in the list. False
// when the table cannot be opened or written.
bool AppendSchemeCode(const std::string& productDir, const std::string& code, const std::string& comment);

} // namespace tevra::app
