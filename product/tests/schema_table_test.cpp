// Writing a table through the schema: structure and index from the schema,
// UTF-8 texts stored in code page 866, numbers with the field's decimals,
// and values that do not fit refused with the record's origin in the text.
#include "tablewriter/schema_table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tevra;

namespace {

// The schema is parsed once and shared by every test. NAIM C 10 gives the length refusal, GEO_OTM
// N 8 2 and KOL N 2 0 the number refusals, and the named tag carries a filter.
const schema::Schema& test_schema()
{
    static const schema::Schema schema = schema::Schema::parse(
        {{"t.schema", "table t\n kind scheme\n"
                      " field ENTITYID C 20\n field NAIM C 10\n field GEO_OTM N 8 2\n field KOL N 2 0\n"
                      " field FLAG L 1\n"
                      " tag entityID \"ENTITYID\"\n tag named \"NAIM\" filter \"FLAG\"\n"
                      "end\n"}});
    return schema;
}

// Each test gets its own temporary directory, so files from one test never reach another.
class SchemaTableTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    tevra::testing::TempDir dir_;
};

TEST_F(SchemaTableTest, WritesStructureIndexAndValues)
{
    const schema::Table& table = *test_schema().find("t");
    {
        auto file = product::create_table(table, path("t"));
        product::append_record(
            *file, table, {{"ENTITYID", "1001"}, {"naim", "Дом-1"}, {"GEO_OTM", "120.5"}, {"KOL", "3"}, {"FLAG", "T"}},
            false, "r1");
        // Only NAIM is given and the record is marked deleted; the other fields stay blank.
        product::append_record(*file, table, {{"NAIM", "ТК"}}, true, "r2");
    }
    // The index file exists because create_table defaults to with_index and the table has two
    // tags.
    EXPECT_TRUE(std::filesystem::exists(path("t.cdx")));
    auto file = dbf::Table::open(path("t"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->field_count(), 5);
    EXPECT_EQ(file->field(2).name, "GEO_OTM");
    EXPECT_EQ(file->field(2).length, 8);
    EXPECT_EQ(file->field(2).decimals, 2);
    ASSERT_EQ(file->tags().size(), 2u);
    EXPECT_EQ(file->tags()[1].filter, "FLAG");
    ASSERT_EQ(file->record_count(), 2);
    // Records are numbered from 1 here, while fields are numbered from 0.
    EXPECT_EQ(file->go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(file->field_text(1), "\x84\xAE\xAC-1     "); // "Дом-1" in CP866
    EXPECT_EQ(file->field_text(2), "  120.50");
    EXPECT_EQ(file->field_text(3), " 3");
    EXPECT_TRUE(file->field_true(4));
    EXPECT_FALSE(file->deleted());
    EXPECT_EQ(file->go(2), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(file->deleted());
    EXPECT_EQ(file->field_text(2), "        ");
}

TEST_F(SchemaTableTest, RefusesValuesThatDoNotFit)
{
    const schema::Table& table = *test_schema().find("t");
    // The table is created without an index, which is why no .cdx may exist at the end.
    auto file = product::create_table(table, path("t"), false);
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"NAIM", "Котельная-1", "longer than 10"}, // 11 characters
        {"GEO_OTM", "12a", "not a number"},        {"GEO_OTM", "123456", "does not fit 8.2"},
        {"KOL", "100", "does not fit 2.0"},        {"FLAG", "yes", "T or F"},
        {"NOSUCH", "1", "has no field NOSUCH"},
    };
    for (const Case& c : cases) {
        try {
            // Every case throws before the append, so the table stays empty after all six cases.
            product::append_record(*file, table, {{c.field, c.value}}, false, "net:7");
            ADD_FAILURE() << c.field << "=" << c.value << " was accepted";
        } catch (const product::TableWriteError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("net:7"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    EXPECT_EQ(file->record_count(), 0);
    EXPECT_FALSE(std::filesystem::exists(path("t.cdx")));
}

// Every table of the built-in schema can be created with its index: the
// table engine accepts each structure and parses each tag's key and filter.
TEST_F(SchemaTableTest, EveryBuiltInTableIsCreatedWithItsIndex)
{
    for (const schema::Table& table : schema::Schema::builtin().tables()) {
        // A table with an empty file name is written as "scheme1"; all the files share one
        // directory.
        std::string name = table.file.empty() ? "scheme1" : table.file;
        ASSERT_NO_THROW(product::create_table(table, path(name.c_str()))) << table.name;
        auto file = dbf::Table::open(path(name.c_str()));
        ASSERT_NE(file, nullptr) << table.name;
        EXPECT_EQ(file->field_count(), static_cast<int>(table.fields.size())) << table.name;
        // The record length the schema computes must equal the one the engine derives from the
        // created structure.
        EXPECT_EQ(file->structure().record_length, table.record_length()) << table.name;
        EXPECT_EQ(file->tags().size(), table.tags.size()) << table.name;
    }
}

} // namespace
