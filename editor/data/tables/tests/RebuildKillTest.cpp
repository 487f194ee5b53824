// Tables upgraded on opening, killed with SIGKILL at many of the upgrade's file operations (a
// child process counts them and kills itself at the chosen one, so every point is the same on any
// machine). After each kill, what the next open finds first (the interrupted rebuild finished or
// rolled back) is for each table either its old files byte for byte or the upgraded table of an
// uninterrupted run, records and index together; no staging file is left, a user's look-alike
// files stay, and the next open then gives the upgraded tables with every record.
#include "editor/data/journal/SaveJournal.h"
#include "editor/data/tables/TableCache.h"
#include "TableFiles.h"

#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "product/schemalib/schema.h"
#include "tools/testsupport/KillChild.h"
#include "tools/testsupport/RawDbf.h"
#include "tools/testsupport/TempDir.h"
#include "product/tablewriter/schema_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace tevra::storage {
namespace {

namespace fs = std::filesystem;
using tevra::testing::rawDbfValues;
using RawValues = std::vector<std::map<std::string, std::string>>;

const std::vector<std::string> kTables = {"s1tk", "s1pos"};
// Files of a user that look like a rebuild's staging files and its journal.
const std::map<std::string, std::string> kLookAlikes = {{"5.tmp.dbf", "a user's table"}, {"~5.sav", "a user's notes"}};

// A table as an upgrade leaves it: its records read raw, its index's tags and whether the index
// holds exactly the records' keys.
struct TableState {
    RawValues records;
    std::vector<std::string> tags;
    bool indexMatches = false;

    bool operator==(const TableState&) const = default;
    friend void PrintTo(const TableState& state, std::ostream* out)
    {
        *out << state.records.size() << " records, tags";
        for (const std::string& tag : state.tags)
            *out << " " << tag;
        *out << (state.indexMatches ? ", the index matches" : ", the index does not match");
    }
};

TableState tableState(const std::string& fullName)
{
    TableState state;
    state.records = rawDbfValues(testing::fileBytes(fullName + ".dbf"));
    dbf::OpenOptions readOnly;
    readOnly.read_only = true;
    if (auto table = dbf::Table::open(fullName, readOnly)) {
        for (const dbf::TagInfo& tag : table->tags())
            state.tags.push_back(tag.name + ":" + tag.key);
        state.indexMatches = table->has_index() && table->check_index() == dbf::ErrorCode::Ok;
    }
    return state;
}

std::set<std::string> listing(const fs::path& directory)
{
    const std::vector<std::string> names = testing::directoryListing(directory);
    return {names.begin(), names.end()};
}

class RebuildKillTest : public ::testing::Test {
protected:
    // s1tk: the chamber table without TIP2 and NOMER2, with a field nothing requires, 24 records
    // (two deleted) and only the shapeID tag: its fields and its index are rebuilt. s1pos: the
    // pipe table's fields with 12 records and an entityID tag of another key: its index is made
    // again. Beside them, a user's files that look like staging files.
    void SetUp() override
    {
        const fs::path original = dir_.path() / "original";
        fs::create_directories(original);
        std::vector<dbf::FieldSpec> tkFields;
        for (const dbf::FieldSpec& field : product::field_specs(*schema::Schema::builtin().find("tk")))
            if (field.name != "TIP2" && field.name != "NOMER2")
                tkFields.push_back(field);
        tkFields.push_back({"EXTRA", 'C', 7, 0});
        std::vector<testing::Row> tkRows;
        for (int i = 0; i < 24; ++i)
            tkRows.push_back({{{"SHAPEID", "100"},
                               {"ENTITYID", std::to_string(300 + i)},
                               {"NAIM", fromUtf8(CodePage::Oem866, "ТК-" + std::to_string(i))},
                               {"GEO_OTM", std::to_string(i) + ".25"},
                               {"EXTRA", "keep" + std::to_string(i)}},
                              i % 10 == 3});
        testing::writeTable((original / "s1tk").string(), tkFields, tkRows, {{"shapeID", "SHAPEID", "", false, false}});
        std::vector<testing::Row> posRows;
        for (int i = 0; i < 12; ++i)
            posRows.push_back(
                {{{"SHAPEID", "100"}, {"ENTITYID", std::to_string(400 + i)}, {"NAIM", "P" + std::to_string(i)}}});
        testing::writeTable((original / "s1pos").string(), product::field_specs(*schema::Schema::builtin().find("pos")),
                            posRows, {{"entityID", "NAIM", "", false, false}});
        for (const auto& [name, bytes] : kLookAlikes)
            dir_.write("original/" + name, bytes);
    }

    // A fresh copy of the original directory under `name`.
    fs::path copyOfOriginal(const std::string& name)
    {
        const fs::path copy = dir_.path() / name;
        fs::copy(dir_.path() / "original", copy);
        return copy;
    }

    // The openings of the directories one after another, each killed at its operation (0: none) in
    // a process of its own forked by one start of the child.
    std::vector<tevra::testing::KillChildRun> runChildren(const std::vector<std::pair<fs::path, long>>& openings)
    {
        std::vector<std::vector<std::string>> runs;
        for (const auto& [directory, killAt] : openings)
            runs.push_back({directory.string() + "/", std::to_string(killAt)});
        return tevra::testing::runKillChildren(std::string(TEVRA_BINARY_DIR) + "/tests/rebuild_kill_child", runs,
                                               dir_.path());
    }

    // What the next open does first: the rebuilds of these tables a kill interrupted are finished
    // or rolled back.
    static void recover(const fs::path& directory)
    {
        RecoverInterruptedJournals(dbf::disk_storage(), directory.string() + "/", {"s1tk.dbf", "s1pos.dbf"});
    }

    std::map<std::string, std::string> originalBytes(const std::string& table)
    {
        return {{".dbf", testing::fileBytes(dir_.path() / "original" / (table + ".dbf"))},
                {".cdx", testing::fileBytes(dir_.path() / "original" / (table + ".cdx"))}};
    }

    tevra::testing::TempDir dir_;
};

TEST_F(RebuildKillTest, AnUpgradeKilledAtAnyOperationLeavesTheOldTableOrTheUpgradedOne)
{
    const std::set<std::string> expectedFiles = listing(dir_.path() / "original");

    // The upgrade uninterrupted: the upgraded tables, and the operations it takes.
    const fs::path whole = copyOfOriginal("whole");
    const std::vector<tevra::testing::KillChildRun> uninterrupted = runChildren({{whole, 0}});
    ASSERT_EQ(uninterrupted.size(), 1u);
    const tevra::testing::KillChildRun& full = uninterrupted[0];
    ASSERT_EQ(full.exitCode, 0) << full.output;
    const tevra::testing::KillChildOperations counted = tevra::testing::parseKillChildOperations(full.output);
    ASSERT_GT(counted.operations, 0) << full.output;
    ASSERT_EQ(counted.kinds.size(), static_cast<size_t>(counted.operations)) << full.output;
    EXPECT_EQ(listing(whole), expectedFiles);
    std::map<std::string, TableState> upgraded;
    for (const std::string& table : kTables) {
        upgraded[table] = tableState((whole / table).string());
        EXPECT_TRUE(upgraded[table].indexMatches) << table;
    }
    // The upgraded chamber table holds every record with the bytes it had in each old field and
    // blanks in the new ones.
    const RawValues before = rawDbfValues(originalBytes("s1tk").at(".dbf"));
    const RawValues& after = upgraded["s1tk"].records;
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(after.size(), 24u);
    for (size_t i = 0; i < after.size(); ++i)
        for (const auto& [field, bytes] : after[i]) {
            const auto old = before[i].find(field);
            EXPECT_EQ(bytes, old != before[i].end() ? old->second : std::string(bytes.size(), ' '))
                << "record " << i + 1 << ", field " << field;
        }
    EXPECT_EQ(upgraded["s1tk"].tags,
              (std::vector<std::string>{"ENTITYID:ENTITYID", "NOMER2:NOMER2", "SHAPEID:SHAPEID"}));
    EXPECT_EQ(upgraded["s1pos"].records, rawDbfValues(originalBytes("s1pos").at(".dbf")));
    EXPECT_NE(upgraded["s1pos"].tags, tableState((dir_.path() / "original" / "s1pos").string()).tags);

    std::map<std::string, int> keptOld;
    std::map<std::string, int> gotNew;
    const std::vector<long> points = tevra::testing::killPoints(counted, 16);
    // The kills cut the files' data too, not only the renames between them: the rebuild's writes,
    // truncations and syncs of the staged tables and of the journal.
    const std::map<char, long> byKind = tevra::testing::killPointsByKind(counted.kinds, points);
    for (const char kind : std::string("wts"))
        EXPECT_GT(byKind.contains(kind) ? byKind.at(kind) : 0L, 0L)
            << "no kill at an operation of kind " << kind
            << "; kills by kind: " << tevra::testing::killPointsByKindText(byKind);
    std::vector<std::pair<fs::path, long>> openings;
    for (long k : points)
        openings.emplace_back(copyOfOriginal("kill" + std::to_string(k)), k);
    const std::vector<tevra::testing::KillChildRun> killed = runChildren(openings);
    ASSERT_EQ(killed.size(), points.size()) << (killed.empty() ? "" : killed.back().output);
    for (size_t i = 0; i < points.size(); ++i) {
        const long k = points[i];
        const char kind = counted.kinds[static_cast<size_t>(k - 1)];
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " (" + kind + ")");
        const fs::path root = openings[i].first;
        const tevra::testing::KillChildRun& run = killed[i];
        ASSERT_TRUE(run.killed) << run.output;

        recover(root);
        for (const std::string& table : kTables) {
            const bool isOld = testing::fileBytes(root / (table + ".dbf")) == originalBytes(table).at(".dbf") &&
                               testing::fileBytes(root / (table + ".cdx")) == originalBytes(table).at(".cdx");
            const bool isNew = tableState((root / table).string()) == upgraded[table];
            EXPECT_TRUE(isOld || isNew) << table << " is neither the old table nor the upgraded one";
            keptOld[table] += isOld ? 1 : 0;
            gotNew[table] += isNew ? 1 : 0;
        }
        EXPECT_EQ(listing(root), expectedFiles);

        // The next open upgrades what was left old, with nothing to report.
        {
            ScriptedUiServices ui;
            ScopedUiServices scopedUi(ui);
            TableCache cache;
            const schema::Table& tk = *schema::Schema::builtin().find("tk");
            const schema::Table& pos = *schema::Schema::builtin().find("pos");
            const RequiredFields tkFields = product::field_specs(tk);
            const RequiredTags tkTags = product::tag_infos(tk);
            const RequiredFields posFields = product::field_specs(pos);
            const RequiredTags posTags = product::tag_infos(pos);
            cache.OpenSchemeTables(root.string() + "/", {{"s1tk", &tkFields, &tkTags}, {"s1pos", &posFields, &posTags}},
                                   false, true);
            EXPECT_TRUE(ui.shown().empty()) << ui.shown().front().text;
        }
        for (const std::string& table : kTables)
            EXPECT_EQ(tableState((root / table).string()), upgraded[table]) << table << " after the next open";
        EXPECT_EQ(listing(root), expectedFiles);
        fs::remove_all(root);
    }
    for (const std::string& table : kTables) {
        EXPECT_GT(keptOld[table], 0) << table;
        EXPECT_GT(gotNew[table], 0) << table;
    }
}

} // namespace
} // namespace tevra::storage
