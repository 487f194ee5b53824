// The description of every table of the complex: fields with their dBASE
// type, width and decimals, the kinds the calculation engine expects, and
// the index tags. It is read from the text files under product/schema
// (format in product/schema/README.md); a copy of them is built into the
// library, so a program can create any table without outside files.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::schema {

// What the engine expects of a field it reads or writes.
enum class EngineKind : char {
    None = 0,
    Character = 'C', // a C field
    Integer = 'I',   // an N field with 0 decimals
    Real = 'R',      // any N field
};

struct Field {
    std::string name; // upper case, at most 10 characters
    char type = 'C';  // 'C', 'N', 'L' or 'D'
    int width = 0;
    int decimals = 0;
    EngineKind engine_in = EngineKind::None;
    EngineKind engine_out = EngineKind::None;
    std::string aka; // another name a card or report uses, upper case
};

struct Tag {
    std::string name;
    std::string key;    // dBASE key expression
    std::string filter; // dBASE filter expression, empty for none
    bool unique = false;
    bool descending = false;
};

enum class TableKind { Scheme, Product };

struct Table {
    std::string name; // suffix of a scheme table, name of a catalogue
    TableKind kind = TableKind::Scheme;
    std::string file;         // file name without ".dbf" (may be empty)
    bool has_template = true; // scheme tables: a template lies in PROJECT/
    std::vector<Field> fields;
    std::vector<Tag> tags;

    // By name, case-insensitively; also finds a field by its "aka" name.
    const Field* find_field(std::string_view name) const;
    // Bytes of one record: the deletion flag plus every field's width.
    int record_length() const;
};

// A fault in the schema text, with the source name and line.
class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One named schema text (a file's name and contents).
struct SchemaSource {
    std::string name;
    std::string text;
};

class Schema {
public:
    // Parses and checks the texts together (a group may be used by a table
    // in another text). Throws SchemaError on any fault.
    static Schema parse(const std::vector<SchemaSource>& sources);
    // Every "*.schema" file under the directory, recursively.
    static Schema load_directory(const std::string& directory);
    // The schema built into the library from product/schema.
    static const Schema& builtin();
    // One field (by name, else by its "aka" name) or one tag of a built-in table, both names
    // ASCII case ignored, read from the built-in rows without building the whole schema: a
    // program that needs a few of them at start-up pays for those alone. Nothing when the table
    // or the entry is not there.
    static std::optional<Field> builtin_field(std::string_view table_name, std::string_view field_name);
    static std::optional<Tag> builtin_tag(std::string_view table_name, std::string_view tag_name);

    const std::vector<Table>& tables() const { return tables_; }
    // By table name (case-insensitive); nullptr when there is none.
    const Table* find(std::string_view table_name) const;
    // The scheme tables, or the product catalogues, in name order.
    std::vector<const Table*> tables_of_kind(TableKind kind) const;

private:
    std::vector<Table> tables_;
};

} // namespace tevra::schema
