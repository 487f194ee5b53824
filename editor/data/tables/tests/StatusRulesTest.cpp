// The record status rules over cached tables: which records of which scheme change or go.
#include "editor/data/tables/StatusRules.h"
#include "TableFiles.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

using testing::Row;
using testing::writeTable;

// STATUS is numeric, two wide. The shape tag indexes SHAPEID with no filter.
const std::vector<dbf::FieldSpec> kKeyedFields = {
    {"SHAPEID", 'C', 20, 0}, {"ENTITYID", 'C', 20, 0}, {"STATUS", 'N', 2, 0}};
const std::vector<dbf::TagInfo> kShapeTag = {{"shapeID", "SHAPEID", "", false, false}};

Row keyed(const std::string& shapeId, const std::string& entityId, const std::string& status)
{
    return {{{"SHAPEID", shapeId}, {"ENTITYID", entityId}, {"STATUS", status}}};
}

// "entity:status" of every live record in natural order.
std::vector<std::string> liveRecords(dbf::Table& table)
{
    // The tag is cleared so the walk follows natural order. It stops at the first failed move or
    // at end of file.
    std::vector<std::string> records;
    EXPECT_EQ(table.select_tag(""), tevra::dbf::ErrorCode::Ok);
    for (tevra::dbf::ErrorCode moved = table.top(); moved == tevra::dbf::ErrorCode::Ok && !table.eof();
         moved = table.skip())
        if (!table.deleted())
            records.push_back(TrimmedField(table, "ENTITYID") + ":" + TrimmedField(table, "STATUS"));
    return records;
}

// Members are destroyed in reverse order. The cache goes first, closing its tables while the UI
// services and the directory still exist, and installUi_ needs ui_ declared before it.
class StatusRulesTest : public ::testing::Test {
protected:
    std::string directory() const { return dir_.path().string() + "/"; }

    // Scheme 100 has records of every status; schemes 1000 (whose identifier begins with 100)
    // and 200 have added and deleted records of their own.
    dbf::Table& openKeyedTable()
    {
        // Scheme 100 holds entities 1 (status 0), 2 (1), 4 (3) and 7 (1). Scheme 1000 holds 3 (1)
        // and 6 (3), and scheme 200 holds 5 (3) and 8 (1).
        writeTable(directory() + "s1tk", kKeyedFields,
                   {keyed("100", "1", "0"), keyed("100", "2", "1"), keyed("1000", "3", "1"), keyed("100", "4", "3"),
                    keyed("200", "5", "3"), keyed("1000", "6", "3"), keyed("100", "7", "1"), keyed("200", "8", "1")},
                   kShapeTag);
        // The returned reference lives only while the cache holds the table. Each case therefore
        // frees the cache and opens again.
        cache_.OpenSchemeTables(directory(), {{"s1tk"}}, false, true);
        return *cache_.FindOpenTable(directory() + "s1tk");
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices installUi_{ui_};
    TableCache cache_;
};

TEST_F(StatusRulesTest, RuleSetsTreatOnlyTheSchemesRecords)
{
    struct Case {
        const char* what;
        std::vector<StatusRule> rules;
        std::vector<std::string> expected;
    };
    // Save, traced: 2 and 7 go from 1 to 0, and 4 (status 3) is removed. Scheme 1000's 3 and 6
    // stay, although "1000" begins with "100". In the third case, 2 and 7 first become 0, and the
    // 0 rule then removes them along with 1.
    const std::vector<Case> cases = {
        {"save: added become saved, deleted go",
         {kSaveStatusRules.begin(), kSaveStatusRules.end()},
         {"1:0", "2:0", "3:1", "5:3", "6:3", "7:0", "8:1"}},
        {"close: added and deleted go",
         {kCloseStatusRules.begin(), kCloseStatusRules.end()},
         {"1:0", "3:1", "5:3", "6:3", "8:1"}},
        {"a later rule sees what an earlier one wrote",
         {{1, StatusAction::MarkSaved}, {0, StatusAction::MarkDeleted}},
         {"3:1", "4:3", "5:3", "6:3", "8:1"}},
    };
    for (const Case& c : cases) {
        cache_.FreeTableCache();
        dbf::Table& table = openKeyedTable();
        // The list names a table the cache never opened, and the rules must pass it by without
        // disturbing s1tk.
        ApplyStatusRules(cache_, "100", directory(), {"s1tk", "notcached"}, c.rules);
        EXPECT_EQ(liveRecords(table), c.expected) << c.what;
        // Packed: the removed records are gone from the file, not only marked.
        EXPECT_EQ(table.record_count(), static_cast<int64_t>(c.expected.size())) << c.what;
    }
}

// With no SHAPEID field, every record is treated: status 1 becomes 0, status 3 is removed, and
// status 0 stays.
TEST_F(StatusRulesTest, TableWithoutShapeIdHasEveryRecordTreated)
{
    writeTable(directory() + "s1oid", {{"ENTITYID", 'C', 20, 0}, {"STATUS", 'N', 2, 0}},
               {{{{"ENTITYID", "1"}, {"STATUS", "1"}}},
                {{{"ENTITYID", "2"}, {"STATUS", "3"}}},
                {{{"ENTITYID", "3"}, {"STATUS", "0"}}}});
    cache_.OpenSchemeTables(directory(), {{"s1oid"}}, false, true);
    ApplyStatusRules(cache_, "100", directory(), {"s1oid"}, kSaveStatusRules);
    EXPECT_EQ(liveRecords(*cache_.FindOpenTable(directory() + "s1oid")), (std::vector<std::string>{"1:0", "3:0"}));
}

// With no STATUS field, no rule applies and no pack is done, so the record already flagged deleted
// still counts.
TEST_F(StatusRulesTest, TableWithoutStatusIsLeftAlone)
{
    writeTable(directory() + "s1lik", {{"SHAPEID", 'C', 20, 0}, {"NAIM", 'C', 10, 0}},
               {{{{"SHAPEID", "100"}}}, {{{"SHAPEID", "100"}}, true}});
    cache_.OpenSchemeTables(directory(), {{"s1lik"}}, false, true);
    ApplyStatusRules(cache_, "100", directory(), {"s1lik"}, kCloseStatusRules);
    EXPECT_EQ(cache_.FindOpenTable(directory() + "s1lik")->record_count(), 2); // not even packed
}

// The table has no index at all. Records are still chosen by exact SHAPEID: 100's entity 1 is
// saved and its entity 3 removed, while 1000's entity 2 keeps its status 3.
TEST_F(StatusRulesTest, WithoutTheShapeTagTheSchemesRecordsAreFoundAllTheSame)
{
    writeTable(directory() + "s1tk", kKeyedFields,
               {keyed("100", "1", "1"), keyed("1000", "2", "3"), keyed("100", "3", "3")});
    cache_.OpenSchemeTables(directory(), {{"s1tk"}}, false, true);
    ApplyStatusRules(cache_, "100", directory(), {"s1tk"}, kSaveStatusRules);
    EXPECT_EQ(liveRecords(*cache_.FindOpenTable(directory() + "s1tk")), (std::vector<std::string>{"1:0", "2:3"}));
}

// The rules as they were applied by walking the "shapeID" tag and going to each record it finds:
// the reference the one-pass application must match byte for byte.
void applyRulesThroughTheTag(dbf::Table& table, const std::string& shapeId, std::span<const StatusRule> rules)
{
    // Record numbers are all gathered before any write, so the tag walk ends before the table
    // changes. The trimmed SHAPEID check keeps out the 1000 records the seek loop can reach.
    std::vector<int64_t> records;
    EXPECT_EQ(table.select_tag("shapeID"), tevra::dbf::ErrorCode::Ok);
    for (auto found = table.seek(shapeId); found == dbf::SeekResult::Found; found = table.seek_next(shapeId))
        if (TrimmedField(table, "SHAPEID") == shapeId)
            records.push_back(table.record_number());
    for (int64_t record : records) {
        EXPECT_EQ(table.go(record), tevra::dbf::ErrorCode::Ok);
        // Each rule tests STATUS as it stands after the earlier rules, as ApplyStatusRules is
        // expected to.
        for (const StatusRule& rule : rules) {
            if (TrimmedField(table, "STATUS") != std::to_string(rule.value))
                continue;
            if (rule.action == StatusAction::MarkDeleted)
                EXPECT_EQ(table.set_deleted(true), tevra::dbf::ErrorCode::Ok);
            else
                EXPECT_TRUE((SetFieldText(table, "STATUS", "0")).ok());
        }
    }
    EXPECT_EQ(table.pack(), tevra::dbf::ErrorCode::Ok);
}

TEST_F(StatusRulesTest, OnePassWritesTheSameFilesAsTheTagWalk)
{
    // Two tags (one on STATUS, so that every rule changes a key), several schemes interleaved,
    // a record already marked deleted.
    const std::vector<dbf::TagInfo> tags = {{"shapeID", "SHAPEID", "", false, false},
                                            {"status", "STR(STATUS,2)", "", false, false}};
    std::vector<Row> rows;
    // For row i, the scheme is 1000 when i%3 is 0, else 200 when i%5 is 0, else 100. Status is
    // i%4, and the row is deleted when i%17 is 0. For example, i=34 gives scheme 100, status 2,
    // deleted.
    for (int i = 0; i < 300; ++i) {
        Row row = keyed(i % 3 == 0 ? "1000" : (i % 5 == 0 ? "200" : "100"), std::to_string(i), std::to_string(i % 4));
        row.deleted = i % 17 == 0;
        rows.push_back(row);
    }
    for (const auto& rules : {std::vector<StatusRule>(kSaveStatusRules.begin(), kSaveStatusRules.end()),
                              std::vector<StatusRule>(kCloseStatusRules.begin(), kCloseStatusRules.end())}) {
        cache_.FreeTableCache();
        writeTable(directory() + "s1tk", kKeyedFields, rows, tags);
        // Both tables start from the same rows and tags, so any byte difference afterwards comes
        // from the two ways of applying the rules.
        writeTable(directory() + "reftk", kKeyedFields, rows, tags);
        cache_.OpenSchemeTables(directory(), {{"s1tk"}, {"reftk"}}, false, true);
        ApplyStatusRules(cache_, "100", directory(), {"s1tk"}, rules);
        applyRulesThroughTheTag(*cache_.FindOpenTable(directory() + "reftk"), "100", rules);
        EXPECT_EQ(cache_.FindOpenTable(directory() + "s1tk")->selected_tag(),
                  "SHAPEID"); // tag names are stored upper-case
        // Freeing the cache closes both tables before their files are read.
        cache_.FreeTableCache();
        for (const char* extension : {".dbf", ".cdx"}) {
            const std::string ours = testing::fileBytes(directory() + "s1tk" + extension);
            // Without this check, two missing or empty files would compare equal.
            ASSERT_FALSE(ours.empty()) << extension;
            EXPECT_EQ(ours, testing::fileBytes(directory() + "reftk" + extension)) << extension;
        }
    }
}

TEST_F(StatusRulesTest, ATableWithNothingToDropIsNotRewrittenButADeletedRecordIsPackedAway)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<std::string> live; // afterwards, in natural order
        int64_t count;                 // records left in the file
        bool untouched;                // both files keep their bytes
    };
    // This record belongs to scheme 200, so no rule touches it, but its deletion flag still makes
    // the table get packed.
    Row deletedElsewhere = keyed("200", "9", "0");
    deletedElsewhere.deleted = true;
    const std::vector<Case> cases = {
        {"every record saved", {keyed("100", "1", "0"), keyed("200", "2", "1")}, {"1:0", "2:1"}, 2, true},
        {"a record of another scheme marked deleted before",
         {keyed("100", "1", "0"), deletedElsewhere, keyed("100", "3", "0")},
         {"1:0", "3:0"},
         2,
         false},
        {"a rule deletes", {keyed("100", "1", "3"), keyed("100", "2", "0")}, {"2:0"}, 1, false},
    };
    for (const Case& c : cases) {
        cache_.FreeTableCache();
        writeTable(directory() + "s1tk", kKeyedFields, c.rows, kShapeTag);
        const std::string data = testing::fileBytes(directory() + "s1tk.dbf");
        const std::string index = testing::fileBytes(directory() + "s1tk.cdx");
        cache_.OpenSchemeTables(directory(), {{"s1tk"}}, false, true);
        dbf::Table& table = *cache_.FindOpenTable(directory() + "s1tk");
        ApplyStatusRules(cache_, "100", directory(), {"s1tk"}, kSaveStatusRules);
        EXPECT_EQ(liveRecords(table), c.live) << c.what;
        EXPECT_EQ(table.record_count(), c.count) << c.what;
        // After any pack, the shape tag must still find scheme 100's records.
        EXPECT_EQ(table.select_tag("shapeID"), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(table.seek("100"), dbf::SeekResult::Found) << c.what;
        cache_.FreeTableCache();
        // Only the case with nothing to drop keeps both files byte for byte.
        const bool same = testing::fileBytes(directory() + "s1tk.dbf") == data &&
                          testing::fileBytes(directory() + "s1tk.cdx") == index;
        EXPECT_EQ(same, c.untouched) << c.what;
    }
}

} // namespace
} // namespace tevra::storage
