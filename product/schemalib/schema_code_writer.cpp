// The build step that turns the schema texts into C++ tables:
//   schema_code_writer <output.cpp> <schema directory>
// It reads and checks every "*.schema" file under the directory with the schema reader and writes
// a source that defines Schema::builtin() from constant rows, so that a program gets its schema
// without reading text at run time, and Schema::builtin_field and builtin_tag, which read single
// entries from those rows. A fault in the texts fails the build with the reader's message.
#include "schemalib/schema.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using tevra::schema::EngineKind;
using tevra::schema::Field;
using tevra::schema::Schema;
using tevra::schema::Table;
using tevra::schema::TableKind;
using tevra::schema::Tag;

// A C++ string literal of the bytes: printable ASCII as it stands, every other byte as a
// three-digit octal escape (which no following character can lengthen).
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f && c != '?') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

const char* kindName(EngineKind kind)
{
    switch (kind) {
    case EngineKind::Character:
        return "EngineKind::Character";
    case EngineKind::Integer:
        return "EngineKind::Integer";
    case EngineKind::Real:
        return "EngineKind::Real";
    case EngineKind::None:
        break;
    }
    return "EngineKind::None";
}

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

void writeField(std::ostream& out, const Field& field)
{
    out << "    {" << literal(field.name) << ", '" << field.type << "', " << field.width << ", " << field.decimals
        << ", " << kindName(field.engine_in) << ", " << kindName(field.engine_out) << ", " << literal(field.aka)
        << "},\n";
}

void writeTag(std::ostream& out, const Tag& tag)
{
    out << "    {" << literal(tag.name) << ", " << literal(tag.key) << ", " << literal(tag.filter) << ", "
        << boolean(tag.unique) << ", " << boolean(tag.descending) << "},\n";
}

// Schema::builtin_field and builtin_tag: a walk over one table's rows, the names compared in place.
void writeRowLookups(std::ostream& out)
{
    out << "namespace {\n\n"
           "char upperAscii(char c)\n{\n"
           "    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;\n}\n\n"
           "// A row's name is the wanted one, ASCII case ignored; most differ at the first letter, so the\n"
           "// row's name is not measured first.\n"
           "bool rowNamed(const char* row, std::string_view name)\n{\n"
           "    for (const char c : name) {\n"
           "        if (*row == '\\0' || upperAscii(*row) != upperAscii(c))\n"
           "            return false;\n"
           "        ++row;\n"
           "    }\n"
           "    return *row == '\\0';\n}\n\n"
           "const TableRow* builtinTable(std::string_view name)\n{\n"
           "    for (const TableRow& row : kTables)\n"
           "        if (rowNamed(row.name, name))\n"
           "            return &row;\n"
           "    return nullptr;\n}\n\n"
           "Field fieldOfRow(const FieldRow& f)\n{\n"
           "    return {f.name, f.type, f.width, f.decimals, f.engine_in, f.engine_out, f.aka};\n}\n\n"
           "} // namespace\n\n"
           "std::optional<Field> Schema::builtin_field(std::string_view table_name, std::string_view field_name)\n{\n"
           "    const TableRow* table = builtinTable(table_name);\n"
           "    if (table == nullptr)\n"
           "        return std::nullopt;\n"
           "    const FieldRow* first = kFields + table->first_field;\n"
           "    const FieldRow* end = first + table->field_count;\n"
           "    for (const FieldRow* f = first; f != end; ++f)\n"
           "        if (rowNamed(f->name, field_name))\n"
           "            return fieldOfRow(*f);\n"
           "    for (const FieldRow* f = first; f != end; ++f)\n"
           "        if (f->aka[0] != '\\0' && rowNamed(f->aka, field_name))\n"
           "            return fieldOfRow(*f);\n"
           "    return std::nullopt;\n}\n\n"
           "std::optional<Tag> Schema::builtin_tag(std::string_view table_name, std::string_view tag_name)\n{\n"
           "    const TableRow* table = builtinTable(table_name);\n"
           "    if (table == nullptr)\n"
           "        return std::nullopt;\n"
           "    for (std::size_t i = table->first_tag; i < table->first_tag + table->tag_count; ++i)\n"
           "        if (rowNamed(kTags[i].name, tag_name))\n"
           "            return Tag{kTags[i].name, kTags[i].key, kTags[i].filter, kTags[i].unique, "
           "kTags[i].descending};\n"
           "    return std::nullopt;\n}\n\n";
}

// Every table's fields and tags as one run of rows each; a table names its first row and count.
void writeSource(std::ostream& out, const Schema& schema)
{
    out << "// Generated from product/schema by schema_code_writer; do not edit.\n"
           "#include \"schemalib/schema.h\"\n\n"
           "#include <cstddef>\n\n"
           "namespace tevra::schema {\n\nnamespace {\n\n"
           "struct FieldRow {\n    const char* name;\n    char type;\n    int width;\n    int decimals;\n"
           "    EngineKind engine_in;\n    EngineKind engine_out;\n    const char* aka;\n};\n\n"
           "struct TagRow {\n    const char* name;\n    const char* key;\n    const char* filter;\n    bool unique;\n"
           "    bool descending;\n};\n\n"
           "struct TableRow {\n    const char* name;\n    TableKind kind;\n    const char* file;\n"
           "    bool has_template;\n    std::size_t first_field;\n    std::size_t field_count;\n"
           "    std::size_t first_tag;\n    std::size_t tag_count;\n};\n\n";
    out << "const FieldRow kFields[] = {\n";
    for (const Table& table : schema.tables())
        for (const Field& field : table.fields)
            writeField(out, field);
    out << "};\n\nconst TagRow kTags[] = {\n";
    bool anyTag = false;
    for (const Table& table : schema.tables())
        for (const Tag& tag : table.tags) {
            writeTag(out, tag);
            anyTag = true;
        }
    if (!anyTag)
        out << "    {\"\", \"\", \"\", false, false},\n";
    out << "};\n\nconst TableRow kTables[] = {\n";
    std::size_t field = 0;
    std::size_t tag = 0;
    for (const Table& table : schema.tables()) {
        out << "    {" << literal(table.name) << ", "
            << (table.kind == TableKind::Scheme ? "TableKind::Scheme" : "TableKind::Product") << ", "
            << literal(table.file) << ", " << boolean(table.has_template) << ", " << field << ", "
            << table.fields.size() << ", " << tag << ", " << table.tags.size() << "},\n";
        field += table.fields.size();
        tag += table.tags.size();
    }
    out << "};\n\n} // namespace\n\n"
           "const Schema& Schema::builtin()\n{\n"
           "    static const Schema schema = [] {\n"
           "        Schema built;\n"
           "        built.tables_.reserve(std::size(kTables));\n"
           "        for (const TableRow& row : kTables) {\n"
           "            Table& table = built.tables_.emplace_back();\n"
           "            table.name = row.name;\n"
           "            table.kind = row.kind;\n"
           "            table.file = row.file;\n"
           "            table.has_template = row.has_template;\n"
           "            table.fields.reserve(row.field_count);\n"
           "            for (std::size_t i = row.first_field; i < row.first_field + row.field_count; ++i) {\n"
           "                const FieldRow& f = kFields[i];\n"
           "                table.fields.push_back({f.name, f.type, f.width, f.decimals, f.engine_in, f.engine_out, "
           "f.aka});\n"
           "            }\n"
           "            table.tags.reserve(row.tag_count);\n"
           "            for (std::size_t i = row.first_tag; i < row.first_tag + row.tag_count; ++i) {\n"
           "                const TagRow& t = kTags[i];\n"
           "                table.tags.push_back({t.name, t.key, t.filter, t.unique, t.descending});\n"
           "            }\n"
           "        }\n"
           "        return built;\n"
           "    }();\n"
           "    return schema;\n}\n\n";
    writeRowLookups(out);
    out << "} // namespace tevra::schema\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: schema_code_writer <output.cpp> <schema directory>\n";
        return 2;
    }
    try {
        const Schema schema = Schema::load_directory(argv[2]);
        std::ostringstream source;
        writeSource(source, schema);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << source.str();
        out.close();
        if (!out) {
            std::cerr << "schema_code_writer: cannot write " << argv[1] << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "schema_code_writer: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
