// An INI file held as its lines: sections, keys, comments, blank lines and
// anything else, in their order. Texts are raw bytes (the files are in code
// page 1251); section and key names are matched ignoring ASCII letter case.
// Lines the program does not change are written back exactly as read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra {

class IniDocument {
public:
    // Parses file bytes. Accepts CRLF, LF and a final line without an end.
    static IniDocument parse(std::string_view bytes);

    // The file bytes: parsed lines end as they did; added lines end like the
    // file's first line (CRLF for a document that did not come from a file).
    std::string serialize() const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value of the first matching key of the first matching section, with
    // the blanks around it removed; nothing when absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Section names and the key names of a section, in file order (the first
    // spelling of a name that occurs twice).
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Replaces the value of an existing key (keeping the line up to its '='),
    // or adds the key at the end of its section, or adds the section at the end
    // of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the section; false when absent.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes the (first) section with its lines; false when absent.
    bool removeSection(std::string_view section);

private:
    enum class LineKind { Blank, Comment, Section, Entry, Other };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string text;  // the raw line without its end
        std::string name;  // section or key name (trimmed)
        std::string value; // entry value (trimmed)
        std::string end;   // "\r\n", "\n", or "" for a last line without an end
    };

    static Line parseLine(std::string_view text);
    // Inserts a new line ending like the document's first line.
    void insertLine(size_t at, std::string_view text);
    // Index of the header line of the first matching section, or nothing.
    std::optional<size_t> findSection(std::string_view section) const;
    // One past the last line of the section starting at `header`.
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findEntry(size_t header, std::string_view key) const;

    std::vector<Line> lines_;
    std::string lineEnd_ = "\r\n";
};

} // namespace tevra
