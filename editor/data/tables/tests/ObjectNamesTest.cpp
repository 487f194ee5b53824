// Unique object names in a real entity table: the numbering after a base, the check that a name
// belongs to one entity only, and what the tag's filter hides.
#include "editor/data/tables/ObjectNames.h"
#include "EntityTableFixture.h"

#include "editor/data/tables/TableCache.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

using testing::EntityRow;
using testing::makeEntityTable;

// Turns a UTF-8 literal into code page 866 bytes, the form in which the Cyrillic test passes the
// base and expects the result.
std::string oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// Pads a name with blanks to ten characters, the width the uniqueness checks are given names in.
// For example, "TK-1" gets six blanks.
std::string padded(const std::string& name)
{
    return name + std::string(10 - name.size(), ' ');
}

// One row of the table-driven numbering test: the records, the base and kind asked for, and the
// name expected. `what` is streamed on a failure to tell the cases apart.
struct NamingCase {
    const char* what;
    std::vector<EntityRow> rows;
    const char* base;
    int kind;
    const char* expected;
};

// Each case makes a new directory and table, so no case sees another's records. In "gap at 3",
// TK-1, TK-2 and TK-4 are taken, so 3 is the lowest free number. The status-3 record is hidden by
// the NaimByObj filter, which leaves TK-1 free.
TEST(MakeUniqueObjectName, NumbersAfterTheBase)
{
    const std::vector<NamingCase> cases = {
        {"empty table", {}, "TK-", 3, "TK-1"},
        {"gap at 3", {{"11", 3, "TK-1"}, {"12", 3, "TK-2"}, {"13", 3, "TK-4"}}, "TK-", 3, "TK-3"},
        {"1 to 3 taken", {{"11", 3, "TK-1"}, {"12", 3, "TK-2"}, {"13", 3, "TK-3"}}, "TK-", 3, "TK-4"},
        {"other kind ignored", {{"11", 6, "TK-1"}, {"12", 7, "TK-2"}}, "TK-", 3, "TK-1"},
        {"other base ignored", {{"11", 3, "NS-1"}, {"12", 3, "TKA1"}}, "TK-", 3, "TK-1"},
        {"deleted status hidden by the tag filter", {{"11", 3, "TK-1", 3}}, "TK-", 3, "TK-1"},
        {"text after the number does not count", {{"11", 3, "TK-1a"}}, "TK-", 3, "TK-1"},
        {"buildings", {{"11", 6, "Dom-1"}}, "Dom-", 6, "Dom-2"},
    };
    for (const NamingCase& c : cases) {
        tevra::testing::TempDir dir;
        auto table = makeEntityTable(dir, c.rows);
        // The In variant is handed the table with NaimByObj already selected. ASSERT stops the
        // test when the tag cannot be selected.
        ASSERT_EQ(table->select_tag("NaimByObj"), dbf::ErrorCode::Ok);
        EXPECT_EQ(MakeUniqueObjectNameIn(*table, c.base, c.kind), c.expected) << c.what;
    }
}

TEST(MakeUniqueObjectName, CyrillicBaseInTheOemCodePage)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"11", 3, "ТК-1"}, {"12", 3, "ТК-3"}});
    EXPECT_EQ(table->select_tag("NaimByObj"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(MakeUniqueObjectNameIn(*table, oem("ТК-"), 3), oem("ТК-2"));
}

TEST(MakeUniqueObjectName, TakenCandidateGoesPastTheHighestNumber)
{
    // "TK-2" is read as the number 2 and "TK-1 x" is not a number, yet the padded key of the
    // first free candidate "TK-1" finds "TK-1 x": the name moves past the highest number.
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"11", 3, "TK-2"}, {"12", 3, "TK-1    x"}});
    EXPECT_EQ(table->select_tag("NaimByObj"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(MakeUniqueObjectNameIn(*table, "TK-", 3), "TK-3");
}

// The last argument is the asking entity's ID. A name counts as taken only by a record of the same
// kind, not deleted, that belongs to another entity. TK-3 is free for kind 3 because its record is
// kind 6.
TEST(IsObjectNameUnique, OnlyOtherEntitiesMakeANameTaken)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"11", 3, "TK-1"}, {"12", 3, "TK-2"}, {"13", 6, "TK-3"}, {"14", 3, "TK-4", 3}});
    EXPECT_EQ(table->select_tag("NaimByObj"), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 11)) << "its own record";
    EXPECT_FALSE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 12)) << "another entity's";
    EXPECT_TRUE(IsObjectNameUniqueIn(*table, padded("TK-3"), 3, 12)) << "a building's name";
    EXPECT_TRUE(IsObjectNameUniqueIn(*table, padded("TK-4"), 3, 12)) << "a deleted record";
    EXPECT_TRUE(IsObjectNameUniqueIn(*table, padded("TK-9"), 3, 12)) << "nobody's";
}

// When two records share TK-1, each entity sees the other's record, so neither of them may keep
// the name.
TEST(IsObjectNameUnique, TwoRecordsOfOneNameOneOfThemOwn)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"11", 3, "TK-1"}, {"12", 3, "TK-1"}});
    EXPECT_EQ(table->select_tag("NaimByObj"), tevra::dbf::ErrorCode::Ok);
    EXPECT_FALSE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 11));
    EXPECT_FALSE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 12));
}

// Opens the table through the cache as the editor does. Opened as "s1", it is found under the
// upper-cased full name ending in "S1". entityID is selected first to show that
// MakeUniqueObjectName selects the name tag itself.
TEST(ObjectNamesOnTheEntityTable, ANewNameSelectsTheNameTagItself)
{
    tevra::testing::TempDir dir;
    makeEntityTable(dir, {{"11", 3, "TK-1"}, {"12", 3, "TK-2"}, {"13", 3, "TK-4"}});
    const std::string directory = dir.path().string() + "/";
    TableCache cache;
    cache.OpenSchemeTables(directory, {{"s1"}}, false, true);
    dbf::Table* table = cache.FindOpenTable(directory + "S1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(MakeUniqueObjectName(*table, "TK-", 3), "TK-3");
    // The tag stays selected for the checks that follow.
    EXPECT_TRUE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 11));
    EXPECT_FALSE(IsObjectNameUniqueIn(*table, padded("TK-1"), 3, 12));
}

// With no name tag to search, no name is looked up: the base comes back unnumbered, and a name
// already in the table comes back unchanged.
TEST(ObjectNamesOnTheEntityTable, TableWithoutTheNameTagTakesEveryNameAsUnique)
{
    tevra::testing::TempDir dir;
    auto table = product::create_table(testing::entityTableSchema(), (dir.path() / "s1").string(), false);
    product::append_record(*table, testing::entityTableSchema(),
                           {{"ENTITYID", "11"}, {"ENTITIES", "3"}, {"ADD1", "TK-1"}}, false, "test row");
    EXPECT_EQ(MakeUniqueObjectName(*table, "TK-", 3), "TK-") << "the base, unnumbered";
    EXPECT_EQ(MakeUniqueObjectName(*table, "TK-1", 3), "TK-1") << "a name already there";
}

// A one-digit kind gets a leading blank, so every kind key is two characters wide.
TEST(ObjectKindKey, TwoRightAlignedCharacters)
{
    EXPECT_EQ(ObjectKindKey(3), " 3");
    EXPECT_EQ(ObjectKindKey(11), "11");
}

} // namespace
} // namespace tevra::storage
