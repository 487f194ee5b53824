// The schema reader: groups, options, quoting, lookups, and the faults it
// must refuse with a message naming the place.
#include "schemalib/schema.h"

#include <gtest/gtest.h>

using namespace tevra::schema;

namespace {

// A single text is parsed under the name "test.schema", so error messages carry that name and the
// line, as in "test.schema:3:".
Schema parse_one(const std::string& text)
{
    return Schema::parse({{"test.schema", text}});
}

// Returns the SchemaError text, or "" when the text is accepted. An empty result then fails every
// expected-substring check.
std::string parse_error(const std::string& text)
{
    try {
        parse_one(text);
    } catch (const SchemaError& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(SchemaParser, ReadsFieldsGroupsTagsAndOptions)
{
    // The group keys is defined in the second file but used in the first, so groups resolve across
    // files whatever their order. A # outside quotes starts a comment, while one inside a quoted
    // filter is kept.
    Schema schema = Schema::parse({
        {"a.schema", "table pot   # consumers\n"
                     "  kind scheme\n"
                     "  file \"pot\"\n"
                     "  field naim C 10 in:C\n"
                     "  use keys\n"
                     "  field Rash_Msor N 10 3 in:R aka:Rash_Mso\n"
                     "  tag SearchNaim \"Add1\" filter \"(.NOT. DELETED()) # not a comment\" descending\n"
                     "end\n"},
        {"b.schema", "group keys\n  field STATUS N 2\n  field PRIZN_F N 1 0 out:I\nend\n"},
    });
    const Table* pot = schema.find("POT");
    ASSERT_NE(pot, nullptr);
    // There are four fields: naim, the two from the group spliced in at the use line, then
    // Rash_Msor. Names are stored upper case.
    ASSERT_EQ(pot->fields.size(), 4u);
    EXPECT_EQ(pot->fields[0].name, "NAIM");
    EXPECT_EQ(pot->fields[0].engine_in, EngineKind::Character);
    EXPECT_EQ(pot->fields[1].name, "STATUS");
    // A numeric field given without decimals gets 0.
    EXPECT_EQ(pot->fields[1].decimals, 0);
    EXPECT_EQ(pot->fields[2].engine_out, EngineKind::Integer);
    // Lookups by the aka name and by the real name in another case return the same pointer.
    EXPECT_EQ(pot->find_field("rash_mso"), pot->find_field("RASH_MSOR"));
    EXPECT_EQ(pot->find_field("RASH_MSOR")->decimals, 3);
    EXPECT_EQ(pot->find_field("NOTHING"), nullptr);
    // One byte for the deletion flag of the dBASE record, then the widths of NAIM, STATUS, PRIZN_F
    // and RASH_MSOR.
    EXPECT_EQ(pot->record_length(), 1 + 10 + 2 + 1 + 10);
    ASSERT_EQ(pot->tags.size(), 1u);
    EXPECT_EQ(pot->tags[0].key, "Add1");
    EXPECT_EQ(pot->tags[0].filter, "(.NOT. DELETED()) # not a comment");
    EXPECT_TRUE(pot->tags[0].descending);
    EXPECT_FALSE(pot->tags[0].unique);
}

TEST(SchemaParser, EmptyFileNameAndProductTables)
{
    // An explicit empty file name is kept empty, while the product table with no file statement
    // takes its table name.
    Schema schema = parse_one("table entity\n kind scheme\n file \"\"\n template no\n field ADD1 C 10\nend\n"
                              "table config\n kind product\n field GOTM_MIN N 8 0\nend\n");
    EXPECT_EQ(schema.find("entity")->file, "");
    EXPECT_FALSE(schema.find("entity")->has_template);
    EXPECT_EQ(schema.find("config")->file, "config");
    // A product table without a template statement has has_template false.
    EXPECT_FALSE(schema.find("config")->has_template);
    EXPECT_EQ(schema.tables_of_kind(TableKind::Product).size(), 1u);
}

TEST(SchemaParser, RefusesFaultsWithTheirPlace)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"table t\n kind scheme\n field A C 10\n", "missing \"end\""},
        {"table t\n field A C 10\nend\n", "lacks \"kind\""},
        {"table t\n kind scheme\n field A C\nend\n", "test.schema:3: field needs"},
        {"table t\n kind scheme\n field A N 10 x\nend\n", "unknown field option"},
        {"table t\n kind scheme\n field A N 10 2 in:X\nend\n", "engine kind"},
        {"table t\n kind scheme\n field A C 10\n field a N 2\nend\n", "field A twice"},
        {"table t\n kind scheme\n field TOO_LONG_NAM C 1\nend\n", "bad field name"},
        {"table t\n kind scheme\n field A C 255\nend\n", "C needs width"},
        {"table t\n kind scheme\n field A N 21\nend\n", "N needs width"},
        {"table t\n kind scheme\n field A N 4 3\nend\n", "decimals do not fit"},
        {"table t\n kind scheme\n field A L 2\nend\n", "L has width 1"},
        {"table t\n kind scheme\n field A N 8 2 in:I\nend\n", "does not fit the engine kind"},
        {"table t\n kind scheme\n field A C 8 out:R\nend\n", "does not fit the engine kind"},
        {"table t\n kind scheme\n field A C 100 in:C\nend\n", "at most 99"},
        {"table t\n kind scheme\n use nowhere\nend\n", "unknown group nowhere"},
        {"table t\n kind scheme\n field A C 1\n tag x A\nend\n", "quoted key"},
        {"table t\n kind scheme\n field A C 1 aka:A\nend\n", "also a field name"},
        {"table t\n kind scheme\n field A C 1\n tag x \"A\nend\n", "unterminated"},
        {"table t\n kind other\nend\n", "malformed statement: kind"},
        {"field A C 1\n", "field outside a block"},
        {"table t\n kind scheme\n table u\n", "inside another block"},
        {"table t\n kind scheme\nend\n", "no fields"},
    };
    // Each message only has to contain the expected part, so wording around it may vary.
    for (const Case& c : cases) {
        std::string message = parse_error(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\ngave: " << message;
    }
}

TEST(SchemaParser, RefusesMoreFieldsThanAHeaderHolds)
{
    // 256 fields, one more than the limit of 255 that the test expects.
    std::string text = "table t\n kind product\n";
    for (int i = 0; i < 256; ++i)
        text += " field F" + std::to_string(i) + " N 1\n";
    text += "end\n";
    EXPECT_NE(parse_error(text).find("more than 255 fields"), std::string::npos);
}
