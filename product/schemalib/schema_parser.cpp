// Reads the schema text: splits lines into words and quoted strings, builds
// the groups and tables, and expands "use <group>" once every text is read.
#include "schemalib/schema.h"
#include "schemalib/schema_check.h"

#include "platform/bytes/AsciiCase.h"

#include <cctype>
#include <charconv>
#include <map>

namespace tevra::schema {
namespace {

// parse_int refuses quoted text, and a tag key and a "file" value must be quoted, so the flag is
// kept with the text.
struct Word {
    std::string text;
    bool quoted = false;
};

struct Position {
    std::string source;
    int line = 0;
};

[[noreturn]] void fail(const Position& at, const std::string& message)
{
    // Every message starts with "source:line: " of the statement being read.
    throw SchemaError(at.source + ":" + std::to_string(at.line) + ": " + message);
}

// Words of one line; '#' outside quotes ends the line.
std::vector<Word> split_line(std::string_view line, const Position& at)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // Quoted text has no escapes. It runs to the next double quote and keeps any '#'
            // inside; "" gives an empty word.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                fail(at, "unterminated quoted text");
            words.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else {
            size_t end = i;
            // An unquoted word ends at a blank or '#', so "8#note" gives the word "8" and drops
            // the rest as a comment.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            words.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return words;
}

int parse_int(const Word& word, const Position& at)
{
    int value = 0;
    const char* first = word.text.data();
    const char* last = first + word.text.size();
    // from_chars takes a leading minus but no plus or spaces. Overflow sets error, and end != last
    // rejects trailing text such as "8x".
    auto [end, error] = std::from_chars(first, last, value);
    if (word.quoted || error != std::errc() || end != last)
        fail(at, "not a number: " + word.text);
    return value;
}

EngineKind parse_kind(std::string_view text, const Position& at)
{
    if (text == "C")
        return EngineKind::Character;
    if (text == "I")
        return EngineKind::Integer;
    if (text == "R")
        return EngineKind::Real;
    fail(at, "engine kind must be C, I or R: " + std::string(text));
}

Field parse_field(const std::vector<Word>& words, const Position& at)
{
    // The layout is field NAME TYPE WIDTH [DECIMALS] options. "field TEMP N 8 2 in:R" gives width
    // 8, decimals 2 and engine_in Real.
    if (words.size() < 4)
        fail(at, "field needs a name, a type and a width");
    Field field;
    field.name = asciiToUpper(words[1].text);
    if (words[2].text.size() != 1)
        fail(at, "field type must be one letter");
    // The letter is not upper-cased here; check_type rejects anything but C, N, L and D.
    field.type = words[2].text[0];
    field.width = parse_int(words[3], at);
    size_t next = 4;
    // A word after the width that starts with a digit is the decimals. Any other word is taken as
    // an option.
    if (next < words.size() && !words[next].text.empty() &&
        std::isdigit(static_cast<unsigned char>(words[next].text[0])))
        field.decimals = parse_int(words[next++], at);
    for (; next < words.size(); ++next) {
        const std::string& option = words[next].text;
        // rfind with position 0 tests for a prefix. A repeated option overwrites the earlier one.
        if (option.rfind("in:", 0) == 0) {
            field.engine_in = parse_kind(std::string_view(option).substr(3), at);
        } else if (option.rfind("out:", 0) == 0) {
            field.engine_out = parse_kind(std::string_view(option).substr(4), at);
        } else if (option.rfind("aka:", 0) == 0) {
            field.aka = asciiToUpper(std::string_view(option).substr(4));
        } else {
            fail(at, "unknown field option: " + option);
        }
    }
    return field;
}

Tag parse_tag(const std::vector<Word>& words, const Position& at)
{
    if (words.size() < 3 || !words[2].quoted)
        fail(at, "tag needs a name and a quoted key");
    Tag tag;
    // The tag name keeps its case; the check compares tag names upper-cased.
    tag.name = words[1].text;
    tag.key = words[2].text;
    for (size_t next = 3; next < words.size(); ++next) {
        const std::string& option = words[next].text;
        // "filter" counts only when a quoted word follows it; otherwise it is reported as an
        // unknown option.
        if (option == "filter" && next + 1 < words.size() && words[next + 1].quoted) {
            tag.filter = words[++next].text;
        } else if (option == "unique") {
            tag.unique = true;
        } else if (option == "descending") {
            tag.descending = true;
        } else {
            fail(at, "unknown tag option: " + option);
        }
    }
    return tag;
}

// A table's body before groups are expanded: fields and "use" lines in order.
struct Item {
    Field field;
    std::string group; // non-empty for "use <group>"
    Position at;
};

struct TableDraft {
    Table table;
    std::vector<Item> items;
    Position at;
    // kind already defaults to Scheme, but finish still demands an explicit "kind" line.
    bool kind_given = false;
};

struct GroupDraft {
    std::vector<Field> fields;
};

class Reader {
public:
    void read(const SchemaSource& source)
    {
        Position at{source.name, 0};
        size_t start = 0;
        // "<=" makes the text after the last newline a line of its own, so a final line without a
        // newline is read. A trailing newline yields one extra empty line, which split_line turns
        // into no words.
        while (start <= source.text.size()) {
            size_t end = source.text.find('\n', start);
            if (end == std::string::npos)
                end = source.text.size();
            ++at.line;
            statement(split_line(std::string_view(source.text).substr(start, end - start), at), at);
            start = end + 1;
        }
        // A block still open at the end of a text fails there, so a block cannot run on into the
        // next text.
        if (table_ || group_)
            fail(at, "missing \"end\"");
    }

    // Groups are expanded only here, after every text is read. A table may therefore use a group
    // defined later or in another text, and the group's fields take the place of the "use" line.
    std::vector<Table> finish()
    {
        std::vector<Table> tables;
        for (TableDraft& draft : tables_) {
            if (!draft.kind_given)
                fail(draft.at, "table " + draft.table.name + " lacks \"kind\"");
            for (const Item& item : draft.items) {
                if (item.group.empty()) {
                    draft.table.fields.push_back(item.field);
                    continue;
                }
                auto found = groups_.find(item.group);
                if (found == groups_.end())
                    fail(item.at, "unknown group " + item.group);
                for (const Field& field : found->second.fields)
                    draft.table.fields.push_back(field);
            }
            // A product table never has a template, whatever its "template" line said.
            if (draft.table.kind == TableKind::Product)
                draft.table.has_template = false;
            // The draft's table is moved out, leaving the drafts emptied.
            tables.push_back(std::move(draft.table));
        }
        return tables;
    }

private:
    void statement(const std::vector<Word>& words, const Position& at)
    {
        if (words.empty())
            return;
        const std::string& keyword = words[0].text;
        if (keyword == "table" || keyword == "group") {
            // Blocks do not nest.
            if (table_ || group_)
                fail(at, "\"" + keyword + "\" inside another block");
            if (words.size() != 2)
                fail(at, keyword + " needs one name");
            if (keyword == "table") {
                tables_.push_back({});
                table_ = &tables_.back();
                table_->table.name = words[1].text;
                // The file name defaults to the table name until a "file" line replaces it.
                table_->table.file = words[1].text;
                table_->at = at;
            } else {
                // Duplicate groups fail here. Duplicate tables are caught later,
                // case-insensitively, by check_schema.
                if (groups_.count(words[1].text))
                    fail(at, "group defined twice: " + words[1].text);
                // A pointer into a std::map stays valid while further groups are inserted.
                group_ = &groups_[words[1].text];
            }
        } else if (keyword == "end") {
            if (!table_ && !group_)
                fail(at, "\"end\" without a block");
            table_ = nullptr;
            group_ = nullptr;
        } else if (keyword == "field") {
            Field field = parse_field(words, at);
            if (group_)
                group_->fields.push_back(field);
            else if (table_)
                table_->items.push_back({field, "", at});
            else
                fail(at, "field outside a block");
        } else if (table_) {
            // Only a table block reaches table_statement; inside a group, only "field" and "end"
            // are accepted.
            table_statement(words, at);
        } else {
            fail(at, "unknown statement: " + keyword);
        }
    }

    void table_statement(const std::vector<Word>& words, const Position& at)
    {
        const std::string& keyword = words[0].text;
        Table& table = table_->table;
        // Each form must have exactly the words shown. Anything else, such as "use" without a
        // group name, falls through to the error.
        if (keyword == "use" && words.size() == 2) {
            table_->items.push_back({{}, words[1].text, at});
        } else if (keyword == "tag") {
            table.tags.push_back(parse_tag(words, at));
        } else if (keyword == "kind" && words.size() == 2 &&
                   (words[1].text == "scheme" || words[1].text == "product")) {
            table.kind = words[1].text == "scheme" ? TableKind::Scheme : TableKind::Product;
            table_->kind_given = true;
        } else if (keyword == "file" && words.size() == 2 && words[1].quoted) {
            table.file = words[1].text;
        } else if (keyword == "template" && words.size() == 2 && (words[1].text == "yes" || words[1].text == "no")) {
            table.has_template = words[1].text == "yes";
        } else {
            fail(at, "unknown or malformed statement: " + keyword);
        }
    }

    // table_ points at the last draft; nothing is appended while it is set.
    std::vector<TableDraft> tables_;
    std::map<std::string, GroupDraft> groups_;
    TableDraft* table_ = nullptr;
    GroupDraft* group_ = nullptr;
};

} // namespace

Schema Schema::parse(const std::vector<SchemaSource>& sources)
{
    Reader reader;
    for (const SchemaSource& source : sources)
        reader.read(source);
    Schema schema;
    schema.tables_ = reader.finish();
    // The check runs after expansion, so fields brought in by a group are checked in every table
    // that uses it.
    check_schema(schema.tables_);
    return schema;
}

} // namespace tevra::schema
