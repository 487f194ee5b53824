// The field check (see FieldCheck.h).
#include "FieldCheck.h"

#include <map>
#include <set>
#include <tuple>

namespace tevra::fieldcheck {

namespace {

// Gives the word a message uses for the use: anything other than `EngineUse::In` reads as "out".
const char* UseName(EngineUse use)
{
    return use == EngineUse::In ? "in" : "out";
}

// The schema's mark for that use, as a char to compare with a located field's kind; 0 means the
// field carries no mark for that use.
char MarkOf(const schema::Field& field, EngineUse use)
{
    return static_cast<char>(use == EngineUse::In ? field.engine_in : field.engine_out);
}

// The schema's own field of that name: a name a card uses ("aka") is not the engine's.
const schema::Field* OwnField(const schema::Table& table, const std::string& name)
{
    const schema::Field* field = table.find_field(name);
    // A lookup that matched the name through its aka counts as not found, so the engine is
    // reported for using that name.
    return field != nullptr && field->aka != name ? field : nullptr;
}

std::string Where(const std::string& table, const std::string& name)
{
    return table + "." + name;
}

bool Holds(const schema::Field& field, CardKind kind)
{
    // Integer is the only kind that looks at decimals: an N 10.2 field holds a Number but not an
    // Integer, while an N 10.0 field holds both.
    switch (kind) {
    case CardKind::Text:
        return field.type == 'C';
    case CardKind::Number:
        return field.type == 'N';
    case CardKind::Integer:
        return field.type == 'N' && field.decimals == 0;
    case CardKind::Logical:
        return field.type == 'L';
    case CardKind::Date:
        return field.type == 'D';
    }
    // Reached only for a kind value outside the listed cases; such a kind never holds.
    return false;
}

const char* KindName(CardKind kind)
{
    switch (kind) {
    case CardKind::Text:
        return "text";
    case CardKind::Number:
        return "number";
    case CardKind::Integer:
        return "integer";
    case CardKind::Logical:
        return "logical";
    case CardKind::Date:
        return "date";
    }
    return "?";
}

} // namespace

// Works in two passes: every located field is checked against the schema and recorded, then every
// marked field of the listed tables that was never recorded is reported. Tables absent from
// `tables` get only the first pass, and a field located twice is checked and reported twice.
std::vector<std::string> CheckEngineFields(const schema::Schema& schema, const std::vector<EngineField>& located,
                                           const std::vector<std::string>& tables)
{
    std::vector<std::string> problems;
    // Keyed by use as well as name, so a field marked both in and out must be located once for
    // each.
    std::set<std::tuple<std::string, std::string, EngineUse>> seen;
    for (const EngineField& f : located) {
        seen.insert({f.table, f.name, f.use});
        const schema::Table* table = schema.find(f.table);
        const schema::Field* field = table ? OwnField(*table, f.name) : nullptr;
        if (field == nullptr) {
            problems.push_back("engine: " + Where(f.table, f.name) + " (" + UseName(f.use) +
                               ") is not a field of the schema's table");
            continue;
        }
        const char mark = MarkOf(*field, f.use);
        if (mark != f.kind) {
            problems.push_back("engine: " + Where(f.table, f.name) + " is located as " + UseName(f.use) + ":" +
                               std::string(1, f.kind) + ", the schema marks " +
                               (mark == 0 ? std::string("no ") + UseName(f.use) + ":"
                                          : std::string(UseName(f.use)) + ":" + std::string(1, mark)));
        }
    }
    for (const std::string& name : tables) {
        const schema::Table* table = schema.find(name);
        if (table == nullptr) {
            problems.push_back("engine: the schema has no table " + name);
            continue;
        }
        for (const schema::Field& field : table->fields) {
            for (EngineUse use : {EngineUse::In, EngineUse::Out}) {
                // Only fields with a nonzero mark for this use must have been located.
                if (MarkOf(field, use) != 0 && !seen.count({name, field.name, use}))
                    problems.push_back("schema: " + Where(name, field.name) + " is marked " + UseName(use) + ":" +
                                       std::string(1, MarkOf(field, use)) + ", but the engine never locates it");
            }
        }
    }
    return problems;
}

// Unlike the engine check, this looks names up with `find_field` directly, so a card may name a
// field by its aka. Each declared field yields at most two problems: one for its kind and one for
// its width.
std::vector<std::string> CheckCardFields(const schema::Schema& schema, const std::vector<CardField>& declared)
{
    std::vector<std::string> problems;
    for (const CardField& f : declared) {
        const std::string where = f.card + ": " + Where(f.table, f.name);
        const schema::Table* table = schema.find(f.table);
        if (table == nullptr) {
            problems.push_back(where + ": the schema has no table " + f.table);
            continue;
        }
        const schema::Field* field = table->find_field(f.name);
        if (field == nullptr) {
            problems.push_back(where + " is not a field of the schema's table");
            continue;
        }
        if (!Holds(*field, f.kind))
            problems.push_back(where + " is declared as " + KindName(f.kind) + ", the schema's field is of type " +
                               std::string(1, field->type) + " " + std::to_string(field->width) + "." +
                               std::to_string(field->decimals));
        // A declared size wider than the field is reported, for example 12 against a width of 10;
        // a narrower size passes.
        if (f.size > field->width)
            problems.push_back(where + " is declared " + std::to_string(f.size) + " wide, the schema's field " +
                               std::to_string(field->width));
    }
    return problems;
}

} // namespace tevra::fieldcheck
