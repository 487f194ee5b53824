// The schema built into the library comes from C++ tables the build writes out of the schema
// texts. It must hold exactly what reading the texts themselves gives, table by table and field
// by field, so that the two can never drift apart.
#include "schemalib/schema.h"

#include <gtest/gtest.h>

using namespace tevra::schema;

namespace {

const Schema& textSchema()
{
    static const Schema schema = Schema::load_directory(TEVRA_SOURCE_DIR "/product/schema");
    return schema;
}

void expectSameField(const Field& built, const Field& read, const std::string& where)
{
    EXPECT_EQ(built.name, read.name) << where;
    EXPECT_EQ(built.type, read.type) << where;
    EXPECT_EQ(built.width, read.width) << where;
    EXPECT_EQ(built.decimals, read.decimals) << where;
    EXPECT_EQ(built.engine_in, read.engine_in) << where;
    EXPECT_EQ(built.engine_out, read.engine_out) << where;
    EXPECT_EQ(built.aka, read.aka) << where;
}

void expectSameTag(const Tag& built, const Tag& read, const std::string& where)
{
    EXPECT_EQ(built.name, read.name) << where;
    EXPECT_EQ(built.key, read.key) << where;
    EXPECT_EQ(built.filter, read.filter) << where;
    EXPECT_EQ(built.unique, read.unique) << where;
    EXPECT_EQ(built.descending, read.descending) << where;
}

} // namespace

TEST(SchemaBuiltin, EqualsTheSchemaTextsFieldByField)
{
    const std::vector<Table>& built = Schema::builtin().tables();
    const std::vector<Table>& read = textSchema().tables();
    ASSERT_EQ(built.size(), read.size());
    for (size_t t = 0; t < read.size(); ++t) {
        const std::string table = read[t].name;
        EXPECT_EQ(built[t].name, read[t].name) << "table " << t;
        EXPECT_EQ(built[t].kind, read[t].kind) << table;
        EXPECT_EQ(built[t].file, read[t].file) << table;
        EXPECT_EQ(built[t].has_template, read[t].has_template) << table;
        ASSERT_EQ(built[t].fields.size(), read[t].fields.size()) << table;
        for (size_t f = 0; f < read[t].fields.size(); ++f)
            expectSameField(built[t].fields[f], read[t].fields[f], table + "." + read[t].fields[f].name);
        ASSERT_EQ(built[t].tags.size(), read[t].tags.size()) << table;
        for (size_t g = 0; g < read[t].tags.size(); ++g)
            expectSameTag(built[t].tags[g], read[t].tags[g], table + " tag " + read[t].tags[g].name);
    }
}

// A single field or tag read from the rows is the one the whole built schema gives for the same
// names, in any letter case and by a field's other name too; what is not there gives nothing.
TEST(SchemaBuiltin, SingleEntriesAreThoseOfTheWholeSchema)
{
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    size_t akaNames = 0;
    for (const Table& table : Schema::builtin().tables()) {
        for (const Field& field : table.fields) {
            std::vector<std::string> names = {field.name, lower(field.name)};
            if (!field.aka.empty()) {
                names.push_back(lower(field.aka));
                ++akaNames;
            }
            for (const std::string& name : names) {
                const std::optional<Field> single = Schema::builtin_field(lower(table.name), name);
                const Field* whole = table.find_field(name);
                ASSERT_TRUE(single.has_value()) << table.name << "." << name;
                ASSERT_NE(whole, nullptr) << table.name << "." << name;
                expectSameField(*single, *whole, table.name + "." + name);
            }
        }
        for (const Tag& tag : table.tags) {
            const std::optional<Tag> single = Schema::builtin_tag(table.name, lower(tag.name));
            ASSERT_TRUE(single.has_value()) << table.name << " tag " << tag.name;
            expectSameTag(*single, tag, table.name + " tag " + tag.name);
        }
        EXPECT_FALSE(Schema::builtin_field(table.name, "NO_FIELD").has_value()) << table.name;
        EXPECT_FALSE(Schema::builtin_tag(table.name, "NO_TAG").has_value()) << table.name;
    }
    EXPECT_GT(akaNames, 0u); // the other names were looked up at all
    EXPECT_FALSE(Schema::builtin_field("no_table", "SHAPEID").has_value());
    EXPECT_FALSE(Schema::builtin_tag("no_table", "SHAPEID").has_value());
}

TEST(SchemaBuiltin, CarriesEveryKindOfValueTheTextsUse)
{
    // The comparison above means something only if the texts exercise every member: engine kinds
    // in and out, "aka" names, decimals, filtered tags, product tables and scheme tables without a
    // template. (No text marks a tag unique or descending today; the rows carry both all the same.)
    bool engineIn = false, engineOut = false, aka = false, decimals = false;
    bool filter = false, product = false, noTemplate = false;
    for (const Table& table : Schema::builtin().tables()) {
        product = product || table.kind == TableKind::Product;
        noTemplate = noTemplate || (table.kind == TableKind::Scheme && !table.has_template);
        for (const Field& field : table.fields) {
            engineIn = engineIn || field.engine_in != EngineKind::None;
            engineOut = engineOut || field.engine_out != EngineKind::None;
            aka = aka || !field.aka.empty();
            decimals = decimals || field.decimals != 0;
        }
        for (const Tag& tag : table.tags)
            filter = filter || !tag.filter.empty();
    }
    EXPECT_TRUE(engineIn);
    EXPECT_TRUE(engineOut);
    EXPECT_TRUE(aka);
    EXPECT_TRUE(decimals);
    EXPECT_TRUE(filter);
    EXPECT_TRUE(product);
    EXPECT_TRUE(noTemplate);
}
