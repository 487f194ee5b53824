// The limits every described table must keep: names, types, widths and
// decimals that a dBASE III file can hold, the kinds the engine expects,
// widths the engine can convert (at most 99 for the fields it locates), and
// at most 255 fields, which keeps a record below 65 536 bytes.
#include "schemalib/schema_check.h"

#include "platform/bytes/AsciiCase.h"

#include <set>

namespace tevra::schema {
namespace {

constexpr int kMaxNameLength = 10;
// This limit applies only to fields with an engine kind on either side. Other fields are held to
// their type's limits alone.
constexpr int kMaxEngineWidth = 99;
// Field descriptors a dBASE III header holds. With C fields of at most 254
// bytes this also keeps a record below 65 536 bytes (255 x 254 + 1).
constexpr size_t kMaxFields = 255;

// The first fault ends the whole check, so only one fault is reported per run.
[[noreturn]] void fail(const Table& table, const std::string& what)
{
    throw SchemaError("table " + table.name + ": " + what);
}

bool valid_name(const std::string& name)
{
    // Names are 1 to 10 upper case ASCII letters, digits or underscores, starting with a letter.
    // "FLOW_1" passes; "1FLOW" and "flow" fail.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return name[0] >= 'A' && name[0] <= 'Z';
}

void check_type(const Table& table, const Field& field)
{
    const std::string where = "field " + field.name + ": ";
    switch (field.type) {
    case 'C':
        if (field.width < 1 || field.width > 254 || field.decimals != 0)
            fail(table, where + "C needs width 1..254");
        break;
    case 'N':
        if (field.width < 1 || field.width > 20)
            fail(table, where + "N needs width 1..20");
        // Zero decimals pass at any width. Otherwise the width must exceed the decimals by at
        // least two, so width 8 allows at most 6 decimals.
        if (field.decimals < 0 || (field.decimals > 0 && field.decimals > field.width - 2))
            fail(table, where + "decimals do not fit the width");
        break;
    case 'L':
        if (field.width != 1 || field.decimals != 0)
            fail(table, where + "L has width 1");
        break;
    case 'D':
        if (field.width != 8 || field.decimals != 0)
            fail(table, where + "D has width 8");
        break;
    default:
        fail(table, where + "unknown type");
    }
}

// None accepts any field. Integer needs an N field with no decimals, so an N field of width 10
// with 2 decimals may be Real but not Integer.
bool kind_accepts(EngineKind kind, const Field& field)
{
    switch (kind) {
    case EngineKind::None:
        return true;
    case EngineKind::Character:
        return field.type == 'C';
    case EngineKind::Integer:
        return field.type == 'N' && field.decimals == 0;
    case EngineKind::Real:
        return field.type == 'N';
    }
    // This is reached only for a value outside the named enumerators.
    return false;
}

void check_field(const Table& table, const Field& field)
{
    if (!valid_name(field.name))
        fail(table, "bad field name " + field.name);
    check_type(table, field);
    if (!kind_accepts(field.engine_in, field) || !kind_accepts(field.engine_out, field))
        fail(table, "field " + field.name + ": its type does not fit the engine kind");
    // An engine kind on either the in side or the out side puts the field under the 99-byte limit.
    bool engine_field = field.engine_in != EngineKind::None || field.engine_out != EngineKind::None;
    if (engine_field && field.width > kMaxEngineWidth)
        fail(table, "field " + field.name + ": the engine converts at most 99 bytes");
    if (!field.aka.empty() && !valid_name(field.aka))
        fail(table, "bad aka name " + field.aka);
}

void check_table(const Table& table)
{
    if (table.fields.empty())
        fail(table, "no fields");
    if (table.fields.size() > kMaxFields)
        fail(table, "more than 255 fields");
    // Field names go into this set first, then the aka names join the same set. An aka that equals
    // any field name, or another aka, fails.
    std::set<std::string> names;
    for (const Field& field : table.fields) {
        check_field(table, field);
        if (!names.insert(field.name).second)
            fail(table, "field " + field.name + " twice");
    }
    for (const Field& field : table.fields)
        if (!field.aka.empty() && !names.insert(field.aka).second)
            fail(table, "aka " + field.aka + " is also a field name");
    std::set<std::string> tags;
    for (const Tag& tag : table.tags) {
        if (tag.name.empty() || tag.name.size() > kMaxNameLength)
            fail(table, "bad tag name " + tag.name);
        if (tag.key.empty())
            fail(table, "tag " + tag.name + " has no key");
        // Tag names are compared upper-cased, so "Flow" and "FLOW" count as the same tag. Only
        // their length is checked, not their characters.
        if (!tags.insert(asciiToUpper(tag.name)).second)
            fail(table, "tag " + tag.name + " twice");
    }
}

} // namespace

void check_schema(const std::vector<Table>& tables)
{
    std::set<std::string> names;
    for (const Table& table : tables) {
        // Each table is checked fully before its name is compared, so a faulty second definition
        // reports its own fault first.
        check_table(table);
        if (!names.insert(asciiToUpper(table.name)).second)
            throw SchemaError("table " + table.name + " defined twice");
    }
}

} // namespace tevra::schema
