// An INI file held as its lines: sections, keys, comments, blank lines and
// anything else, in their order. The file is read in code page 1251 unless
// its bytes are UTF-8 (platform/codepage/PathText.h), and every line is kept
// in the file's own encoding: lines the program does not change are written
// back exactly as read, and changed or added ones in the encoding read.
// Section and key names are matched ignoring ASCII letter case.
//
// Names and values pass in and out in code page 1251, the program's own for
// settings; a value that names a file passes as the file system spells it
// (`pathValue`, `setPathValue`), so a UTF-8 file can name any folder.
#pragma once

#include "platform/codepage/PathText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra {

class IniDocument {
public:
    // Parses file bytes. Accepts CRLF, LF and a final line without an end,
    // and the byte order mark of a UTF-8 file.
    static IniDocument parse(std::string_view bytes);

    // The file bytes: parsed lines end as they did; added lines end like the
    // file's first line (CRLF for a document that did not come from a file).
    std::string serialize() const;

    // The encoding the file was read in and is written back in (1251 for a
    // document that did not come from a file).
    SettingsEncoding encoding() const { return encoding_; }

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value of the first matching key of the first matching section, with
    // the blanks around it removed; nothing when absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Section names and the key names of a section, in file order (the first
    // spelling of a name that occurs twice).
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // The value as a file name spelled for the file system (UTF-8): a 1251
    // file's bytes converted, a UTF-8 file's taken as they stand.
    std::optional<std::string> pathValue(std::string_view section, std::string_view key) const;

    // Replaces the value of an existing key (keeping the line up to its '='),
    // or adds the key at the end of its section, or adds the section at the end
    // of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Stores a file name (UTF-8) as setValue does. A 1251 file cannot hold a
    // name with a character that code page lacks: the document is left as it
    // was and the message naming the character is returned; empty on success.
    std::string setPathValue(std::string_view section, std::string_view key, std::string_view path);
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
    // A text of code page 1251 as the file spells it, and back.
    std::string toFile(std::string_view ansi) const;
    std::string fromFile(std::string_view text) const;
    // setValue with a value already in the file's encoding.
    void setFileValue(std::string_view section, std::string_view key, std::string_view value);
    // Inserts a new line ending like the document's first line.
    void insertLine(size_t at, std::string_view text);
    // Index of the header line of the first matching section (its name as the
    // file spells it), or nothing.
    std::optional<size_t> findSection(std::string_view section) const;
    // One past the last line of the section starting at `header`.
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findEntry(size_t header, std::string_view key) const;

    std::vector<Line> lines_;
    std::string lineEnd_ = "\r\n";
    SettingsEncoding encoding_ = SettingsEncoding::Ansi1251;
    bool byteOrderMark_ = false;
};

} // namespace tevra
