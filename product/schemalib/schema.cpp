// Lookups on the schema model and loading the schema files from a directory.
#include "schemalib/schema.h"

#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tevra::schema {

// Every real name is tried before any aka, so a field whose name matches wins over a field whose
// aka is the same text. The pointer refers into fields and stays valid only while the table is
// unchanged.
const Field* Table::find_field(std::string_view name) const
{
    // Stored field names and aka names are already upper case, so only the wanted name is folded.
    // Table names below are folded on both sides.
    const std::string wanted = asciiToUpper(name);
    for (const Field& field : fields)
        if (field.name == wanted)
            return &field;
    for (const Field& field : fields)
        if (!field.aka.empty() && field.aka == wanted)
            return &field;
    return nullptr;
}

int Table::record_length() const
{
    // Example: fields of widths 10, 8 and 1 give 1 + 10 + 8 + 1 = 20 bytes.
    int length = 1; // the deletion flag
    for (const Field& field : fields)
        length += field.width;
    return length;
}

// The first matching table is returned. check_schema rejects two table names that differ only by
// case, so a parsed schema has at most one match.
const Table* Schema::find(std::string_view table_name) const
{
    const std::string wanted = asciiToUpper(table_name);
    for (const Table& table : tables_)
        if (asciiToUpper(table.name) == wanted)
            return &table;
    return nullptr;
}

std::vector<const Table*> Schema::tables_of_kind(TableKind kind) const
{
    std::vector<const Table*> result;
    for (const Table& table : tables_)
        if (table.kind == kind)
            result.push_back(&table);
    // The names are compared byte by byte as stored, so upper case letters sort before lower case
    // ones.
    std::sort(result.begin(), result.end(), [](const Table* a, const Table* b) { return a->name < b->name; });
    return result;
}

Schema Schema::load_directory(const std::string& directory)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    // The error_code overloads stop at the first fault instead of throwing, and that fault is
    // reported just below.
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".schema")
            paths.push_back(it->path().string());
    if (error)
        throw SchemaError("cannot read the schema directory " + directory + ": " + error.message());
    if (paths.empty())
        throw SchemaError("no schema files in " + directory);
    // Sorting fixes the order of the texts given to parse, and so the order of the tables,
    // whatever order the directory lists them in.
    std::sort(paths.begin(), paths.end());
    std::vector<SchemaSource> sources;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that cannot be opened leaves the stream failed without end-of-file, so it is
        // reported here.
        if (!in && !in.eof())
            throw SchemaError("cannot read " + path);
        sources.push_back({path, text.str()});
    }
    return parse(sources);
}

} // namespace tevra::schema
