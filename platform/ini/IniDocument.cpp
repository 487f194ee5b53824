// Parsing, querying, editing and writing INI documents line by line.
#include "platform/ini/IniDocument.h"

#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"

namespace tevra {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimBlanks(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

IniDocument::Line IniDocument::parseLine(std::string_view text)
{
    Line line;
    line.text = std::string(text);
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
        line.kind = LineKind::Section;
        line.name = std::string(trimBlanks(trimmed.substr(1, trimmed.find(']') - 1)));
    } else if (const size_t equals = trimmed.find('='); equals != std::string_view::npos && equals > 0) {
        line.kind = LineKind::Entry;
        line.name = std::string(trimBlanks(trimmed.substr(0, equals)));
        line.value = std::string(trimBlanks(trimmed.substr(equals + 1)));
    }
    return line;
}

std::string IniDocument::toFile(std::string_view ansi) const
{
    return encoding_ == SettingsEncoding::Utf8 ? toUtf8(CodePage::Ansi1251, ansi) : std::string(ansi);
}

std::string IniDocument::fromFile(std::string_view text) const
{
    return encoding_ == SettingsEncoding::Utf8 ? fromUtf8(CodePage::Ansi1251, text) : std::string(text);
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument document;
    document.encoding_ = settingsEncodingOf(bytes);
    if (document.encoding_ == SettingsEncoding::Utf8 && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        document.byteOrderMark_ = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    bool lineEndKnown = false;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t newline = bytes.find('\n', start);
        std::string_view text;
        std::string end;
        if (newline == std::string_view::npos) {
            text = bytes.substr(start);
            start = bytes.size();
        } else {
            text = bytes.substr(start, newline - start);
            end = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                end = "\r\n";
            }
            start = newline + 1;
            if (!lineEndKnown) {
                document.lineEnd_ = end;
                lineEndKnown = true;
            }
        }
        Line line = parseLine(text);
        line.end = end;
        document.lines_.push_back(std::move(line));
    }
    return document;
}

std::string IniDocument::serialize() const
{
    std::string out(byteOrderMark_ ? kByteOrderMark : std::string_view());
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

void IniDocument::insertLine(size_t at, std::string_view text)
{
    // A line added after a last line without an end gives that line one.
    if (at > 0 && lines_[at - 1].end.empty()) {
        lines_[at - 1].end = lineEnd_;
    }
    Line line = parseLine(text);
    line.end = lineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::optional<size_t> IniDocument::findSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && equalsIgnoreAsciiCase(lines_[i].name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

size_t IniDocument::sectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < lines_.size() && lines_[end].kind != LineKind::Section) {
        ++end;
    }
    return end;
}

std::optional<size_t> IniDocument::findEntry(size_t header, std::string_view key) const
{
    const size_t end = sectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Entry && equalsIgnoreAsciiCase(lines_[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(toFile(section)).has_value();
}

bool IniDocument::hasKey(std::string_view section, std::string_view key) const
{
    return value(section, key).has_value();
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto header = findSection(toFile(section));
    if (!header) {
        return std::nullopt;
    }
    const auto entry = findEntry(*header, toFile(key));
    if (!entry) {
        return std::nullopt;
    }
    return fromFile(lines_[*entry].value);
}

std::optional<std::string> IniDocument::pathValue(std::string_view section, std::string_view key) const
{
    const auto header = findSection(toFile(section));
    const auto entry = header ? findEntry(*header, toFile(key)) : std::nullopt;
    if (!entry) {
        return std::nullopt;
    }
    const std::string& text = lines_[*entry].value;
    return encoding_ == SettingsEncoding::Utf8 ? text : pathFromCodePage(CodePage::Ansi1251, text);
}

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && findSection(lines_[i].name) == i) {
            names.push_back(fromFile(lines_[i].name));
        }
    }
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const auto header = findSection(toFile(section));
    if (!header) {
        return names;
    }
    const size_t end = sectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Entry && findEntry(*header, lines_[i].name) == i) {
            names.push_back(fromFile(lines_[i].name));
        }
    }
    return names;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    setFileValue(toFile(section), toFile(key), toFile(value));
}

std::string IniDocument::setPathValue(std::string_view section, std::string_view key, std::string_view path)
{
    if (encoding_ == SettingsEncoding::Utf8) {
        setFileValue(toFile(section), toFile(key), path);
        return {};
    }
    const CodePagePath ansi = pathToCodePage(CodePage::Ansi1251, path);
    if (!ansi.ok()) {
        return ansi.failure;
    }
    setFileValue(section, key, ansi.bytes);
    return {};
}

void IniDocument::setFileValue(std::string_view section, std::string_view key, std::string_view value)
{
    auto header = findSection(section);
    if (!header) {
        // A blank line between the last section and the new one, as editors do.
        if (!lines_.empty() && lines_.back().kind != LineKind::Blank) {
            insertLine(lines_.size(), "");
        }
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        header = lines_.size() - 1;
    }
    if (const auto entry = findEntry(*header, key)) {
        // Keep the line's own spelling and spacing up to the '='.
        Line& line = lines_[*entry];
        const std::string end = line.end;
        line = parseLine(line.text.substr(0, line.text.find('=') + 1) + std::string(value));
        line.end = end;
        return;
    }
    // After the section's last non-blank line, so blank separators stay last.
    size_t insertAt = sectionEnd(*header);
    while (insertAt > *header + 1 && lines_[insertAt - 1].kind == LineKind::Blank) {
        --insertAt;
    }
    insertLine(insertAt, std::string(key) + "=" + std::string(value));
}

bool IniDocument::removeKey(std::string_view section, std::string_view key)
{
    const auto header = findSection(toFile(section));
    if (!header) {
        return false;
    }
    bool removed = false;
    while (const auto entry = findEntry(*header, toFile(key))) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*entry));
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(std::string_view section)
{
    const auto header = findSection(toFile(section));
    if (!header) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header)));
    return true;
}

} // namespace tevra
