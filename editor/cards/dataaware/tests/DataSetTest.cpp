// The table and in-memory data sets on real scheme tables made from the product's templates:
// seeking, editing from a fresh copy, posting only the changed fields, cancelling, locking,
// blank numbers apart from 0, field events, ranges, filters and the open failures.
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/DataErrors.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/MemoryDataSet.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tevra/dbf/record_scan.h"
#include "tools/testsupport/ThreadReads.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace tevra::cards {
namespace {

using testing::Oem;
using testing::Utf;

// Tests the table data set and the memory data set against real scheme tables copied from the
// product's templates into a fresh temporary directory for each test. Each table test binds a
// TableDataSet to the node table through prepare, moves with findKey, first, next or locate, and
// edits, posts or cancels. It then checks the result against the file itself through stored, which
// reads a separately opened table and so sees only what reached the disk. Writes made by another
// program are imitated by a second table handle or by a forked process holding a record lock, and
// the scripted UI services collect every message the code shows.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copied table already holds the template's own record, which has no identifier; three
        // nodes, 101, 102 and 1020, are appended after it, so record numbers run template 1, then
        // 2, 3 and 4.
        testing::CopyTemplate("tk", dir_.path(), "s1");
        auto table = testing::OpenTable(tablePath());
        testing::AppendRecord(*table,
                              {{"SHAPEID", "77"}, {"ENTITYID", "101"}, {"NAIM", Oem("ТК-1")}, {"GEO_OTM", "120.5"}});
        testing::AppendRecord(*table,
                              {{"SHAPEID", "77"}, {"ENTITYID", "102"}, {"NAIM", Oem("ТК-2")}, {"GEO_OTM", "121"}});
        // ТК-20 gets no GEO_OTM, so its level stays blank: the blank-number test relies on this.
        testing::AppendRecord(*table, {{"SHAPEID", "77"}, {"ENTITYID", "1020"}, {"NAIM", Oem("ТК-20")}});
    }

    std::filesystem::path tablePath() const { return dir_.path() / "s1tk.dbf"; }

    // A data set on the node table, by entity identifier.
    void prepare(TableDataSet& set, bool persistent = true)
    {
        // The trailing '/' is needed because fullName joins the directory and the table name as
        // they stand.
        set.setDatabaseDir(dir_.path().string() + "/");
        set.setTableName("s1tk");
        // Persistent fields are declared before open; without them the opening builds one field
        // per table field, as the last opening test checks.
        if (persistent) {
            set.addField("NAIM", FieldKind::String, 10);
            set.addField("GEO_OTM", FieldKind::Float);
            set.addField("ENTITYID", FieldKind::String, 20);
        }
        set.open();
        // The tag is chosen after open, because selectTag works on the table the opening created;
        // findKey seeks in this tag.
        set.selectTag("entityID");
    }

    std::string stored(const std::string& entityId, const std::string& field) const
    {
        // Reads through its own table handle seeking by entityID, so the result is the bytes on
        // disk, blanks included, not the data set's copy.
        return testing::StoredField(tablePath(), "entityID", entityId, field);
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
};

TEST_F(DataSetTest, FindKeyMatchesTheWholeKeyAndLeavesTheCursorOnAMiss)
{
    TableDataSet set;
    prepare(set);
    // "1020" shares the prefix "102", so finding ТК-2 here shows the seek matches the whole key.
    ASSERT_TRUE(set.findKey("102"));
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-2");
    // "10" is a prefix of every identifier but the key of none; "1020" is not taken for "102".
    EXPECT_FALSE(set.findKey("10"));
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-2");
    ASSERT_TRUE(set.findKey("1020"));
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-20");
    // After a miss the cursor is still on the record the previous findKey reached, ТК-20.
    EXPECT_FALSE(set.findKey("999"));
    EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "1020");
}

TEST_F(DataSetTest, EditingStartsFromTheRecordAsStoredNow)
{
    TableDataSet set;
    prepare(set);
    ASSERT_TRUE(set.findKey("101"));
    {
        // The other handle lives in a block so it is closed before the data set reads again.
        auto other = testing::OpenTable(tablePath());
        EXPECT_EQ(other->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(other->seek("101"), dbf::SeekResult::Found);
        ASSERT_EQ(other->write_field(other->field_index("NAIM"), Oem("Узел")), dbf::ErrorCode::Ok);
    }
    // Browsing keeps the copy read by findKey; only edit goes back to the file.
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-1"); // browsing shows the copy read
    set.edit();
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "Узел");
    set.cancel();
    // A refresh re-reads the record too.
    {
        auto other = testing::OpenTable(tablePath());
        EXPECT_EQ(other->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(other->seek("101"), dbf::SeekResult::Found);
        ASSERT_EQ(other->write_field(other->field_index("GEO_OTM"), "77.25"), dbf::ErrorCode::Ok);
    }
    EXPECT_EQ(set.fieldByName("GEO_OTM").asFloat(), 120.5);
    set.refresh();
    EXPECT_EQ(set.fieldByName("GEO_OTM").asFloat(), 77.25);
    EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "101");
}

TEST_F(DataSetTest, TwoDataSetsOnOneRecordKeepEachOthersChanges)
{
    TableDataSet first;
    TableDataSet second;
    prepare(first);
    prepare(second);
    ASSERT_TRUE(first.findKey("102"));
    ASSERT_TRUE(second.findKey("102"));
    first.edit();
    second.edit();
    first.fieldByName("GEO_OTM").setAsFloat(130.25);
    second.fieldByName("NAIM").setAsString(Oem("Камера"));
    EXPECT_EQ(first.changedFields().size(), 1u);
    first.post();
    // Only the changed fields are written: second changed NAIM alone, so the level first posted is
    // kept.
    second.post(); // writes NAIM only: the level posted by the first stays
    // The level is stored right-aligned in eight characters with two decimals, hence the leading
    // blanks.
    EXPECT_EQ(stored("102", "GEO_OTM"), "  130.25");
    EXPECT_EQ(Utf(stored("102", "NAIM")), "Камера    ");
    // After the post the second data set holds the record as merged on disk, not its own stale
    // level.
    EXPECT_EQ(second.fieldByName("GEO_OTM").asFloat(), 130.25); // the posted copy is the merged one
    // The neighbours are untouched.
    EXPECT_EQ(Utf(stored("101", "NAIM")), "ТК-1      ");
    EXPECT_EQ(stored("101", "GEO_OTM"), "  120.50");
}

TEST_F(DataSetTest, CancelDropsTheChangesAndWritesNothing)
{
    TableDataSet set;
    DataSource source(&set);
    int wholeRecordNotices = 0;
    // Counts only whole-record notices, which arrive with a null field.
    source.OnDataChange = [&](Field* field) { wholeRecordNotices += field == nullptr; };
    prepare(set);
    ASSERT_TRUE(set.findKey("101"));
    std::uintmax_t before = std::filesystem::file_size(tablePath());
    std::string bytesBefore = stored("101", "NAIM") + stored("101", "GEO_OTM");
    set.edit();
    set.fieldByName("NAIM").setAsString(Oem("Другое"));
    set.fieldByName("GEO_OTM").clear();
    wholeRecordNotices = 0;
    set.cancel();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-1");
    EXPECT_EQ(set.fieldByName("GEO_OTM").asFloat(), 120.5);
    // Cancelling gives exactly one whole-record notice, however many fields were changed.
    EXPECT_EQ(wholeRecordNotices, 1);
    EXPECT_EQ(stored("101", "NAIM") + stored("101", "GEO_OTM"), bytesBefore);
    // An unchanged file size shows the cancel appended nothing.
    EXPECT_EQ(std::filesystem::file_size(tablePath()), before);
}

TEST_F(DataSetTest, ALockedRecordRefusesThePostAndKeepsTheEdit)
{
    TableDataSet set;
    prepare(set);
    ASSERT_TRUE(set.findKey("102"));
    // The record number is taken before forking so the child locks the very record the data set
    // will post.
    std::int64_t recno = set.buffer().record_number();

    // Another program holds the record's lock until told to let go.
    int ready[2];
    // One pipe lets the child report that it holds the lock, the other tells it when to let go.
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto table = dbf::Table::open(tablePath().string());
        // 'y' only when both the open and the lock succeed; the parent fails the test on anything
        // else.
        char byte = table && table->lock_record(recno) == dbf::ErrorCode::Ok ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        // _exit ends the child without running the test framework's exit handlers and destructors
        // a second time.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    set.edit();
    set.fieldByName("GEO_OTM").setAsFloat(99);
    // PostCardTable reports the locked record in a message and returns false instead of throwing.
    EXPECT_FALSE(PostCardTable(set));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Закрытие карточки");
    EXPECT_EQ(ui_.shown()[0].text, "База данных заблокирована. Изменения не были сохранены");
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.fieldByName("GEO_OTM").asFloat(), 99);
    // The level on disk is still 121, written as "  121.00".
    EXPECT_EQ(stored("102", "GEO_OTM"), "  121.00");

    char go = 'g';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    // Once the child has exited its lock is gone, and the same edit posts without being retyped.
    EXPECT_TRUE(PostCardTable(set)); // the retry after the lock is gone
    EXPECT_EQ(stored("102", "GEO_OTM"), "   99.00");
    // Still one message: the successful retry shows nothing.
    EXPECT_EQ(ui_.shown().size(), 1u);
}

TEST_F(DataSetTest, ABlankNumberIsNotZero)
{
    TableDataSet set;
    prepare(set);
    Field& level = set.fieldByName("GEO_OTM");
    ASSERT_TRUE(set.findKey("1020"));
    EXPECT_TRUE(level.isNull());
    // A blank number reads as 0 and as "", so only isNull and the monostate value tell it from a
    // stored zero.
    EXPECT_EQ(level.asFloat(), 0);
    EXPECT_EQ(level.asString(), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(level.value()));

    struct Case {
        const char* typed;
        bool null;
        const char* onDisk;
    };
    // "0" stays a real zero; empty and all-blank input become null and are written as eight
    // blanks; "12.345" is rounded to the field's two decimals, giving "   12.35".
    for (const Case& c : {Case{"0", false, "    0.00"}, Case{"", true, "        "}, Case{"  ", true, "        "},
                          Case{"-0.5", false, "   -0.50"}, Case{"12.345", false, "   12.35"}}) {
        SCOPED_TRACE(c.typed);
        set.edit();
        level.setAsString(c.typed);
        set.post();
        EXPECT_EQ(level.isNull(), c.null);
        EXPECT_EQ(stored("1020", "GEO_OTM"), c.onDisk);
    }
    set.edit();
    // Text that is not a number is refused with a DatabaseError; cancel then leaves the record as
    // stored.
    EXPECT_THROW(level.setAsString("abc"), DatabaseError);
    set.cancel();
}

TEST_F(DataSetTest, FieldChangeFiresOnEveryWriteAndDataSourcesHearIt)
{
    TableDataSet set;
    DataSource source(&set);
    std::vector<std::string> heard;
    source.OnDataChange = [&](Field* field) { heard.push_back(field ? field->fieldName() : "*"); };
    prepare(set);
    int changes = 0;
    set.fieldByName("GEO_OTM").OnChange = [&](Field& field) {
        ++changes;
        EXPECT_EQ(field.fieldName(), "GEO_OTM");
    };
    ASSERT_TRUE(set.findKey("101"));
    heard.clear();
    set.edit();
    set.fieldByName("GEO_OTM").setAsFloat(1);
    set.fieldByName("GEO_OTM").clear();
    // An integer value given to a float field counts as a change like the other writes.
    set.fieldByName("GEO_OTM").setValue(storage::FieldVariant{int64_t{7}});
    set.fieldByName("NAIM").setAsString("X");
    // OnChange on GEO_OTM fires for setAsFloat, clear and setValue, but not for NAIM.
    EXPECT_EQ(changes, 3);
    // The leading "*" is the whole-record notice from edit re-reading the stored record; the data
    // source then hears each field write, NAIM included.
    EXPECT_EQ(heard, (std::vector<std::string>{"*", "GEO_OTM", "GEO_OTM", "GEO_OTM", "NAIM"}));
}

TEST_F(DataSetTest, RangeErrorsSayTheRangeAndLeaveTheValue)
{
    TableDataSet set;
    prepare(set);
    ASSERT_TRUE(set.findKey("101"));
    Field& level = set.fieldByName("GEO_OTM");
    set.edit();

    level.setMinValue(0.5);
    level.setMaxValue(1.5);
    // Without a label of its own the field raises a database error and shows nothing itself.
    try {
        level.setAsFloat(2);
        FAIL() << "no range error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Допустимый диапазон от 0.5 до 1.5.");
    }
    EXPECT_TRUE(ui_.shown().empty());
    // A refused value leaves the field at its old 120.5.
    EXPECT_EQ(level.asFloat(), 120.5);

    level.setDisplayLabel("Геодезическая отметка");
    level.setMinValue(-100);
    level.setMaxValue(3000);
    // With a label the field shows the message itself, captioned with the label, and then throws
    // SilentAbort.
    EXPECT_THROW(level.setAsString("3000.01"), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Геодезическая отметка");
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от -100 до 3000.");
    EXPECT_EQ(level.asFloat(), 120.5);
    level.setAsFloat(3000); // the bounds themselves are inside
    level.setAsFloat(-100);
    EXPECT_EQ(level.asFloat(), -100);
    // 0 and 0: no range.
    level.setMinValue(0);
    level.setMaxValue(0);
    level.setAsFloat(99999);
    EXPECT_EQ(ui_.shown().size(), 1u);
    // A number wider than the field is refused rather than stored as asterisks.
    EXPECT_THROW(level.setAsFloat(1e6), DatabaseError);
    EXPECT_EQ(level.asFloat(), 99999);
    set.cancel();
}

TEST_F(DataSetTest, AFilterHidesRecordsFromNavigation)
{
    TableDataSet set;
    prepare(set);
    // Only 102, level 121, passes; 101 is below the bound and 1020 is blank.
    set.setFilter("GEO_OTM > 120.7");
    set.setFiltered(true);
    std::vector<std::string> seen;
    for (set.first(); !set.eof(); set.next())
        seen.push_back(set.fieldByName("ENTITYID").asString());
    EXPECT_EQ(seen, std::vector<std::string>{"102"});
    // findKey sees only records the filter lets through.
    EXPECT_FALSE(set.findKey("101")); // a hidden record is not found either
    set.setFiltered(false);
    seen.clear();
    for (set.first(); !set.eof(); set.next())
        seen.push_back(set.fieldByName("ENTITYID").asString());
    // The template's own first record has no identifier and sorts first.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "101", "102", "1020"}));
    EXPECT_TRUE(set.locate("NAIM", std::string(Oem("ТК-20"))));
    EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "1020");
    // locate compares numbers as numbers: 121.0 finds the record stored as "  121.00".
    EXPECT_TRUE(set.locate("GEO_OTM", 121.0));
    EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "102");
    // A failed locate leaves the cursor on the record found before.
    EXPECT_FALSE(set.locate("GEO_OTM", 5.0));
    EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "102");
}

// A walk forward reads a block of records at a time, in record order and in a tag's order alike,
// and visits what the table's own walk visits, in its order.
TEST_F(DataSetTest, AWalkForwardReadsABlockOfRecordsAtATime)
{
    // Three thousand more records make the walk span many blocks, so the read count is dominated
    // by block reads.
    constexpr int kMore = 3000;
    {
        // The records first, then the index rebuilt once: upkeep on each append would take far longer.
        dbf::OpenOptions withoutIndex;
        withoutIndex.open_index = false;
        auto table = dbf::Table::open(tablePath().string(), withoutIndex);
        ASSERT_TRUE(table);
        // The file is locked once for the whole batch of appends and unlocked before the index is
        // opened and rebuilt.
        ASSERT_EQ(table->lock_file(), dbf::ErrorCode::Ok);
        for (int i = 0; i < kMore; ++i)
            testing::AppendRecord(*table, {{"SHAPEID", "77"},
                                           {"ENTITYID", std::to_string(5000 + i * 7919 % kMore)},
                                           {"NAIM", "N" + std::to_string(i)}});
        table->unlock();
        ASSERT_EQ(table->open_index(), dbf::ErrorCode::Ok);
        ASSERT_EQ(table->reindex(), dbf::ErrorCode::Ok);
    }
    // "" walks the records in natural order, "entityID" in the tag's order.
    for (const char* tag : {"", "entityID"}) {
        SCOPED_TRACE(tag);
        std::vector<std::string> expected;
        std::int64_t blocks = 0;
        {
            auto table = testing::OpenTable(tablePath());
            ASSERT_EQ(table->select_tag(tag), dbf::ErrorCode::Ok);
            ASSERT_EQ(table->top(), dbf::ErrorCode::Ok);
            // The expected sequence comes from the table's own walk, which the data set must
            // reproduce record for record.
            while (!table->eof()) {
                expected.push_back(storage::TrimmedField(*table, "ENTITYID"));
                ASSERT_EQ(table->skip(), dbf::ErrorCode::Ok);
            }
            const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / table->structure().record_length;
            // Rounds up: with, say, 100 records to a block, 3004 records take 31 blocks.
            blocks = (table->record_count() + perBlock - 1) / perBlock;
        }
        TableDataSet set;
        prepare(set);
        set.selectTag(tag);
        std::vector<std::string> seen;
        // Counts the reads made by this thread, so the difference measures the walk alone.
        const std::int64_t before = tevra::testing::threadReadCalls();
        for (set.first(); !set.eof(); set.next())
            seen.push_back(storage::TrimBlanks(set.fieldByName("ENTITYID").asString()));
        const std::int64_t reads = tevra::testing::threadReadCalls() - before;
        EXPECT_EQ(seen, expected);
        // Besides the blocks, about ten reads of the record count (at the moves to the first record
        // and back from the end) and of the first record; in tag order also the tag's nodes, read
        // once each.
        EXPECT_GE(reads, blocks);
        // In tag order the index nodes add reads, bounded here by one per twenty of the added
        // records; in natural order only a dozen reads besides the blocks are allowed.
        EXPECT_LE(reads, *tag ? blocks + kMore / 20 : blocks + 12) << blocks << " blocks";
    }
}

// Editing after a walk starts from the record as stored now and writes that record; the walk goes
// on from it, and stops on the last record at the end.
TEST_F(DataSetTest, AfterAWalkEditingReadsTheStoredRecordAndTheWalkGoesOnFromIt)
{
    // Both orders put the template record, 101 and 102 first, so two steps from the first record
    // reach 102 in either pass.
    for (const char* tag : {"", "entityID"}) {
        SCOPED_TRACE(tag);
        TableDataSet set;
        prepare(set);
        set.selectTag(tag);
        set.first();
        set.next();
        set.next();
        ASSERT_EQ(set.fieldByName("ENTITYID").asString(), "102");
        {
            auto other = testing::OpenTable(tablePath());
            // Record 3 is node 102 in record order; each pass writes a different name, so the
            // second pass cannot pass on the first pass's write.
            ASSERT_EQ(other->go(3), dbf::ErrorCode::Ok);
            ASSERT_EQ(other->write_field(other->field_index("NAIM"), Oem(*tag ? "Узел" : "Камера")),
                      dbf::ErrorCode::Ok);
        }
        set.edit();
        // Edit reads the record as stored now, not the copy read by the walk.
        EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), *tag ? "Узел" : "Камера");
        set.fieldByName("GEO_OTM").setAsFloat(*tag ? 98.5 : 99.5);
        set.post();
        EXPECT_EQ(stored("102", "GEO_OTM"), *tag ? "   98.50" : "   99.50");
        // Only the edited record was written: the node before it keeps its name.
        EXPECT_EQ(Utf(stored("101", "NAIM")), "ТК-1      ");
        set.next();
        EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "1020");
        set.next();
        // Stepping past the last record sets eof and leaves the fields on 1020.
        EXPECT_TRUE(set.eof());
        EXPECT_EQ(set.fieldByName("ENTITYID").asString(), "1020");
        // locate after the walk moves the table itself and finds a record the walk had passed.
        EXPECT_TRUE(set.locate("ENTITYID", std::string("101")));
        EXPECT_EQ(Utf(set.fieldByName("NAIM").asString()), "ТК-1");
    }
}

TEST_F(DataSetTest, OpeningReportsWhatIsMissing)
{
    TableDataSet missingField;
    missingField.setDatabaseDir(dir_.path().string() + "/");
    missingField.setTableName("s1tk");
    missingField.addField("NO_SUCH", FieldKind::Float);
    try {
        missingField.open();
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Поле 'NO_SUCH' отсутствует в базе данных");
    }
    // A failed open leaves the data set inactive.
    EXPECT_FALSE(missingField.active());

    TableDataSet missingTable;
    missingTable.setDatabaseDir(dir_.path().string() + "/");
    // No s2 table was copied, so the open fails, and the message gives the full path of the
    // missing file.
    missingTable.setTableName("s2tk");
    try {
        missingTable.open();
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Ошибка открытия базы данных: " + dir_.path().string() + "/s2tk.dbf. (-60)");
    }

    // A damaged index.
    testing::CopyTemplate("tk", dir_.path(), "s3");
    {
        // The index file is overwritten with 700 bytes of one repeated value, so it can no longer
        // be read as an index.
        std::ofstream damaged(dir_.path() / "s3tk.cdx", std::ios::binary | std::ios::trunc);
        damaged << std::string(700, '\x5a');
    }
    TableDataSet damagedIndex;
    damagedIndex.setDatabaseDir(dir_.path().string() + "/");
    damagedIndex.setTableName("s3tk");
    try {
        damagedIndex.open();
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Ошибка открытия индексного файла (-300): " + dir_.path().string() + "/s3tk.cdx");
    }

    // A table without persistent fields gets one field object per table field.
    TableDataSet dynamic;
    prepare(dynamic, false);
    // Fields are created from the table's structure, one for each of its fields.
    EXPECT_EQ(dynamic.fields().size(), dynamic.structure().fields.size());
    // Field names are matched regardless of case: the lower-case names find the table's fields.
    EXPECT_EQ(dynamic.fieldByName("status").kind(), FieldKind::Integer);
    EXPECT_EQ(dynamic.fieldByName("geo_otm").kind(), FieldKind::Float);
}

TEST(MemoryDataSetTest, HoldsAppendedRecordsAndNavigates)
{
    MemoryDataSet set;
    // Fields are defined with dBASE type letters, width and decimals: 'C' for text, 'N' for
    // numbers.
    set.addFieldDef("NAIM", 'C', 10);
    set.addFieldDef("H1", 'N', 8, 2);
    set.open();
    EXPECT_TRUE(set.isEmpty());
    for (double head : {10.0, 20.0, 30.0}) {
        set.append();
        set.fieldByName("NAIM").setAsString("P" + std::to_string(static_cast<int>(head)));
        set.fieldByName("H1").setAsFloat(head);
        set.post();
    }
    EXPECT_EQ(set.recordCount(), 3);
    double sum = 0;
    for (set.first(); !set.eof(); set.next())
        sum += set.fieldByName("H1").asFloat();
    EXPECT_EQ(sum, 60);
    set.last();
    EXPECT_EQ(set.fieldByName("NAIM").asString(), "P30");
    set.first();
    set.next();
    // After first and next the cursor is on P20, so the edit changes the second record from 20 to
    // 25.
    set.edit();
    set.fieldByName("H1").setAsFloat(25);
    set.post();
    set.first();
    set.next();
    EXPECT_EQ(set.fieldByName("H1").asFloat(), 25);
    storage::DRecord copy = RecordFromDataSet(set);
    // The record copy takes its values from the current record and finds them by name in any case.
    EXPECT_EQ(std::get<std::string>(copy.GetValue("naim")), "P20");
    EXPECT_EQ(std::get<double>(copy.GetValue("H1")), 25);
    // Emptying drops every record while the data set stays open.
    set.emptyDataSet();
    EXPECT_TRUE(set.isEmpty());
}

} // namespace
} // namespace tevra::cards
