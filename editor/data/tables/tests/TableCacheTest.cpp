// The open-table cache on real files: references, the structure check with its questions and
// messages, the upgrade of fields and index tags (read back by python3-dbfread), and a rebuild
// that fails part way.
#include "editor/data/tables/TableCache.h"
#include "TableFiles.h"

#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"
#include "platform/dbf/testsupport/forwarding_storage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "product/schemalib/schema.h"
#include "tools/testsupport/TempDir.h"
#include "product/tablewriter/schema_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace tevra::storage {
namespace {

using testing::DbfreadView;
using testing::fileBytes;
using testing::readWithDbfread;
using testing::Row;
using testing::writeTable;

// Converts the UTF-8 text of a test into code page 866 bytes, the form the tables store, so a
// Cyrillic name can be compared byte for byte with what dbfread reads back.
std::string toOem866(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// The result of find is dereferenced with no check, so every caller relies on the built-in schema
// having a table tk.
const schema::Table& tkSchema()
{
    return *schema::Schema::builtin().find("tk");
}

// Names in the order the table lists its tags; the tests compare whole vectors, so that order is
// part of what they check.
std::vector<std::string> tagNames(const dbf::Table& table)
{
    std::vector<std::string> names;
    for (const dbf::TagInfo& tag : table.tags())
        names.push_back(tag.name);
    return names;
}

// Field names in field order, from 0 to field_count() - 1, to compare a table's layout as one
// vector.
std::vector<std::string> fieldNames(const dbf::Table& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < table.field_count(); ++i)
        names.push_back(table.field(i).name);
    return names;
}

// Another program's open of the table that denies others writing.
std::unique_ptr<dbf::Table> holdDenyingWrites(const std::string& fullName)
{
    // DenyWrite asks that no one else may write while this open lasts, so it fails while the cache
    // holds the file and holds off a later open by the cache while the returned table lives.
    dbf::OpenOptions denyWrite;
    denyWrite.access = dbf::AccessMode::DenyWrite;
    return dbf::Table::open(fullName, denyWrite);
}

// True when another open of the file that denies writing is refused: the cache holds it open.
bool heldOpen(const std::string& fullName)
{
    // When the open succeeds, the temporary table is destroyed at the end of this expression, so
    // the check itself releases the file again and can be repeated.
    return holdDenyingWrites(fullName) == nullptr;
}

// Each test gets a fresh temporary folder, a scripted UI installed for the fixture's lifetime, an
// empty cache, and the tk requirements derived from the built-in schema.
class TableCacheTest : public ::testing::Test {
protected:
    // The trailing slash lets names be joined by plain concatenation, the same path form the
    // cache's messages show and the tests compare against.
    std::string directory() const { return dir_.path().string() + "/"; }
    std::string fullName(const std::string& name) const { return directory() + name; }

    // A one-field table of the name, no index.
    void writeSimpleTable(const std::string& name)
    {
        // One record with NAIM "A"; the tests that use it only open and close the table.
        writeTable(fullName(name), {{"NAIM", 'C', 10, 0}}, {{{{"NAIM", "A"}}}});
    }

    // The tk table of the schema without the fields `leftOut`, with `changed` in place of the field
    // of its name, and a field EXTRA at the end that nothing requires.
    static std::vector<dbf::FieldSpec> tkFields(const std::set<std::string>& leftOut,
                                                const std::vector<dbf::FieldSpec>& changed = {})
    {
        // Schema order is kept. For example, tkFields({"TIP2", "NOMER2"}) gives every schema field
        // but those two, then EXTRA C 7.
        std::vector<dbf::FieldSpec> fields;
        for (dbf::FieldSpec field : product::field_specs(tkSchema())) {
            if (leftOut.count(field.name))
                continue;
            // A replacement takes the whole spec of the field of its name (type, length and
            // decimals), while the field keeps its place.
            for (const dbf::FieldSpec& replacement : changed)
                if (replacement.name == field.name)
                    field = replacement;
            fields.push_back(field);
        }
        // EXTRA is in no requirement, so the tests can check that an upgrade leaves a field it
        // does not need as it was.
        fields.push_back({"EXTRA", 'C', 7, 0});
        return fields;
    }

    // Three rows: the first two live, the third carrying a true flag that the later dbfread checks
    // find among the deleted records. Fields a row leaves out stay blank.
    static std::vector<Row> tkRows()
    {
        return {
            {{{"SHAPEID", "100"},
              {"ENTITYID", "201"},
              {"STATUS", "0"},
              {"NAIM", toOem866("ТК-1")},
              {"GEO_OTM", "12.5"},
              {"EXTRA", "keep1"}}},
            {{{"SHAPEID", "100"},
              {"ENTITYID", "202"},
              {"STATUS", "1"},
              {"NAIM", "TK-2"},
              {"TIP", "5"},
              {"NOMER", "17"},
              {"EXTRA", "keep2"}}},
            {{{"SHAPEID", "100"}, {"ENTITYID", "203"}, {"STATUS", "3"}, {"NAIM", "TK-3"}}, true},
        };
    }

    // The raw bytes dbfread shows for a record: each field's bytes from `raw`, blanks otherwise.
    static std::string expectedRecord(const std::vector<dbf::FieldSpec>& fields,
                                      const std::map<std::string, std::string>& raw)
    {
        // Fields are joined by '|', the form the dbfread view gives a record. For example, fields
        // A of width 2 and B of width 1 with raw {A: "xy"} give "xy| ".
        std::string record;
        for (const dbf::FieldSpec& field : fields) {
            // A separator goes before every field but the first. The address test still adds it
            // when the first field's text was empty, so an empty first field does not drop a
            // separator.
            if (!record.empty() || &field != &fields.front())
                record += '|';
            const auto found = raw.find(field.name);
            record += found != raw.end() ? found->second : std::string(static_cast<size_t>(field.length), ' ');
        }
        return record;
    }

    // The bytes each tkRows row stores under the template's fields. GEO_OTM 12.5 is right-aligned
    // with two decimals, "   12.50" in width 8, and STATUS 0 is " 0" in width 2, while TIP and
    // NOMER are left-aligned.
    static std::map<std::string, std::string> tkRecordBytes(int row)
    {
        using testing::padLeft;
        using testing::padRight;
        switch (row) {
        case 0:
            return {{"SHAPEID", padRight("100", 20)},         {"ENTITYID", padRight("201", 20)}, {"STATUS", " 0"},
                    {"NAIM", padRight(toOem866("ТК-1"), 10)}, {"GEO_OTM", padLeft("12.50", 8)},  {"EXTRA", "keep1  "}};
        case 1:
            return {{"SHAPEID", padRight("100", 20)},
                    {"ENTITYID", padRight("202", 20)},
                    {"STATUS", " 1"},
                    {"NAIM", padRight("TK-2", 10)},
                    {"TIP", "5 "},
                    {"NOMER", "17   "},
                    {"EXTRA", "keep2  "}};
        default:
            return {{"SHAPEID", padRight("100", 20)},
                    {"ENTITYID", padRight("203", 20)},
                    {"STATUS", " 3"},
                    {"NAIM", padRight("TK-3", 10)}};
        }
    }

    // Members are destroyed in reverse order, so cache_ closes its tables while the scripted UI is
    // still installed and before the temporary folder is removed.
    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices installUi_{ui_};
    TableCache cache_;
    const RequiredFields tkRequiredFields_ = product::field_specs(tkSchema());
    // Both are kept as members because tests hand the cache their addresses, which must stay valid
    // for as long as the cache is open.
    const RequiredTags tkRequiredTags_ = product::tag_infos(tkSchema());
};

// Two opens of one table make one entry with two references, and only the second close releases
// the file.
TEST_F(TableCacheTest, SameTableTwiceIsOneEntryClosedByTheSecondClose)
{
    writeSimpleTable("s1pos");
    // The third argument governs the add-fields question and the fourth the report of a missing
    // file, as the tests below that turn each off show.
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, false, true);
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, false, true);

    ASSERT_EQ(cache_.Entries().size(), 1u);
    // The entry's key is the full name with Latin letters upper-cased by UpperLatin.
    EXPECT_EQ(cache_.Entries()[0]->fullName, UpperLatin(fullName("s1pos")));
    EXPECT_EQ(cache_.OpenTableRefCount(fullName("s1pos")), 2);
    // The key compares upper-cased: any letter case finds the entry.
    EXPECT_EQ(cache_.FindOpenTable(fullName("S1POS")), cache_.FindOpenTable(fullName("s1pos")));

    cache_.CloseSchemeTables(directory(), {"s1pos"});
    EXPECT_EQ(cache_.OpenTableRefCount(fullName("s1pos")), 1);
    EXPECT_NE(cache_.FindOpenTable(fullName("s1pos")), nullptr);
    // With one reference left, the file is still held open against a deny-write open.
    EXPECT_TRUE(heldOpen(fullName("s1pos")));

    // A name the cache does not hold is passed over without effect and without a message.
    cache_.CloseSchemeTables(directory(), {"s1pos", "notcached"});
    EXPECT_EQ(cache_.FindOpenTable(fullName("s1pos")), nullptr);
    EXPECT_EQ(cache_.OpenTableRefCount(fullName("s1pos")), 0);
    EXPECT_TRUE(cache_.Entries().empty());
    EXPECT_FALSE(heldOpen(fullName("s1pos")));
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(TableCacheTest, BlankNamesAreSkippedAndFreeClosesEverything)
{
    writeSimpleTable("s1pos");
    writeSimpleTable("s1tk");
    // A name of blanks and an empty name are both skipped, and entries keep the order of opening,
    // so s1tk is the second.
    cache_.OpenSchemeTables(directory(), {{"  "}, {"s1pos"}, {""}, {"s1tk"}}, false, true);
    ASSERT_EQ(cache_.Entries().size(), 2u);
    EXPECT_EQ(cache_.Entries()[1]->fullName, UpperLatin(fullName("s1tk")));
    // Each table is opened once here, so freeing the cache leaves no entry and no file held.
    cache_.FreeTableCache();
    EXPECT_TRUE(cache_.Entries().empty());
    EXPECT_FALSE(heldOpen(fullName("s1pos")));
    EXPECT_TRUE(ui_.shown().empty());
}

// With no .cdx file, opening with a tag list creates one holding exactly the required tags, in the
// order the schema gives them.
TEST_F(TableCacheTest, TableWithoutIndexGetsExactlyTheRequiredTags)
{
    writeTable(fullName("s1tk"), tkFields({}), tkRows());
    ASSERT_FALSE(std::filesystem::exists(fullName("s1tk.cdx")));
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);

    dbf::Table* table = cache_.FindOpenTableIndex(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(std::filesystem::exists(fullName("s1tk.cdx")));
    EXPECT_EQ(tagNames(*table), (std::vector<std::string>{"SHAPEID", "ENTITYID", "NOMER2"}));
    // The new index holds the records: the live ones are found by their key.
    ASSERT_EQ(table->select_tag("entityID"), dbf::ErrorCode::Ok);
    EXPECT_EQ(table->seek("202"), dbf::SeekResult::Found);
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(TableCacheTest, TableWithoutIndexOpenedWithoutTagListStaysWithoutIndex)
{
    writeTable(fullName("s1tk"), tkFields({}), tkRows());
    // A null tag list means no index is made: the table opens through FindOpenTable only, and
    // hasIndex stays false.
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, nullptr}}, true, true);

    EXPECT_NE(cache_.FindOpenTable(fullName("s1tk")), nullptr);
    EXPECT_EQ(cache_.FindOpenTableIndex(fullName("s1tk")), nullptr);
    EXPECT_FALSE(cache_.FindOpenTableEntry(fullName("s1tk"))->hasIndex);
    EXPECT_FALSE(std::filesystem::exists(fullName("s1tk.cdx")));
}

TEST_F(TableCacheTest, DamagedIndexIsMadeAgainFromTheRequiredTags)
{
    writeTable(fullName("s1tk"), tkFields({}), tkRows());
    // 1024 bytes of 'x' stand where the compound index file should be, a file the library cannot
    // read as an index.
    dir_.write("s1tk.cdx", std::string(1024, 'x'));
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);
    dbf::Table* table = cache_.FindOpenTableIndex(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tagNames(*table), (std::vector<std::string>{"SHAPEID", "ENTITYID", "NOMER2"}));
    // check_index confirms that the index made again agrees with the records.
    EXPECT_EQ(table->check_index(), dbf::ErrorCode::Ok);
}

TEST_F(TableCacheTest, DamagedIndexWithoutTagListStaysOutWhileFieldsAreAdded)
{
    // TIP2 is missing and the question is off, so the field is added without asking. The
    // unreadable index stays out because no tag list is given.
    writeTable(fullName("s1tk"), tkFields({"TIP2"}), tkRows());
    dir_.write("s1tk.cdx", std::string(1024, 'x'));
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, nullptr}}, false, true);
    dbf::Table* table = cache_.FindOpenTable(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cache_.FindOpenTableIndex(fullName("s1tk")), nullptr);
    // An added field goes in front of all the old ones.
    EXPECT_EQ(table->field(0).name, "TIP2");
    // The record count includes the deleted third row, so the rebuild carried every record over.
    EXPECT_EQ(table->record_count(), 3);
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(TableCacheTest, DifferingTagIsReplacedAndMissingOnesComeFirst)
{
    // entityID is keyed on NAIM, not the key the schema requires, and MyTag is a tag the schema
    // does not name.
    writeTable(fullName("s1tk"), tkFields({}), tkRows(),
               {{"entityID", "NAIM", "", false, false}, {"MyTag", "EXTRA", "", false, false}});
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);

    dbf::Table* table = cache_.FindOpenTableIndex(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    // The missing SHAPEID and NOMER2 come first, ENTITYID follows rebuilt on its required key, and
    // MyTag is kept, its name upper-cased.
    EXPECT_EQ(tagNames(*table), (std::vector<std::string>{"SHAPEID", "NOMER2", "ENTITYID", "MYTAG"}));
    // The key is compared upper-cased so the check does not depend on the letter case in which the
    // tag's expression is stored.
    EXPECT_EQ(tevra::asciiToUpper(table->tags()[2].key), "ENTITYID");
}

TEST_F(TableCacheTest, MissingFieldsAreAddedInFrontAfterYesKeepingEveryRecord)
{
    const std::vector<dbf::FieldSpec> oldFields = tkFields({"TIP2", "NOMER2"});
    writeTable(fullName("s1tk"), oldFields, tkRows());
    // The answer is queued before the open, and the cache's add-fields question takes it.
    ui_.answerNext(MessageAnswer::Yes);
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);

    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::YesNo);
    // The question lists the missing fields in schema order and names the data file with its .dbf
    // extension.
    EXPECT_EQ(ui_.shown()[0].text, "Следующие необходимые поля TIP2, NOMER2 не были найдены в файле " +
                                       fullName("s1tk") +
                                       ".dbf, или имеют неправильные свойства. Без данных полей работа с базой "
                                       "невозможна. Добавить поля?");

    dbf::Table* table = cache_.FindOpenTableIndex(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    // The two added fields come first, in schema order, followed by every old field in its old
    // order.
    std::vector<dbf::FieldSpec> newFields = {{"TIP2", 'C', 2, 0}, {"NOMER2", 'C', 20, 0}};
    newFields.insert(newFields.end(), oldFields.begin(), oldFields.end());
    std::vector<std::string> expectedNames;
    for (const dbf::FieldSpec& field : newFields)
        expectedNames.push_back(field.name);
    EXPECT_EQ(fieldNames(*table), expectedNames);
    EXPECT_EQ(tagNames(*table), (std::vector<std::string>{"SHAPEID", "ENTITYID", "NOMER2"}));

    // An independent reader sees the new layout and every old record with its values.
    const DbfreadView view = readWithDbfread(fullName("s1tk.dbf"));
    ASSERT_EQ(view.fields.size(), newFields.size());
    EXPECT_EQ(view.fields[0], "TIP2 C 2 0");
    EXPECT_EQ(view.fields[1], "NOMER2 C 20 0");
    EXPECT_EQ(view.fields[2], "SHAPEID C 20 0");
    EXPECT_EQ(view.fields.back(), "EXTRA C 7 0");
    ASSERT_EQ(view.records.size(), 2u);
    EXPECT_EQ(view.records[0], expectedRecord(newFields, tkRecordBytes(0)));
    EXPECT_EQ(view.records[1], expectedRecord(newFields, tkRecordBytes(1)));
    // The deleted row survives the rebuild as a deleted record with its own bytes.
    ASSERT_EQ(view.deleted.size(), 1u);
    EXPECT_EQ(view.deleted[0], expectedRecord(newFields, tkRecordBytes(2)));
    // No temporary file is left behind.
    EXPECT_EQ(testing::directoryListing(dir_.path()), (std::vector<std::string>{"s1tk.cdx", "s1tk.dbf"}));
}

TEST_F(TableCacheTest, FieldOfRequiredNameWithOtherWidthIsRedefinedWithoutAskingWhenAskIsOff)
{
    // GEO_OTM is stored as N 6 1, so 12.5 is "  12.5". Redefined to the template's N 8 2, it
    // becomes "   12.50", the bytes tkRecordBytes(0) expects.
    const std::vector<dbf::FieldSpec> oldFields = tkFields({}, {{"GEO_OTM", 'N', 6, 1}});
    writeTable(fullName("s1tk"), oldFields, tkRows());
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, nullptr}}, false, true);

    EXPECT_TRUE(ui_.shown().empty());
    dbf::Table* table = cache_.FindOpenTable(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    const DbfreadView view = readWithDbfread(fullName("s1tk.dbf"));
    const std::vector<dbf::FieldSpec> newFields = tkFields({});
    ASSERT_EQ(view.fields.size(), newFields.size());
    const auto geoOtm = static_cast<size_t>(table->field_index("GEO_OTM"));
    EXPECT_EQ(view.fields[geoOtm], "GEO_OTM N 8 2");
    EXPECT_EQ(view.fields.back(), "EXTRA C 7 0"); // not required: unchanged
    ASSERT_EQ(view.records.size(), 2u);
    EXPECT_EQ(view.records[0], expectedRecord(newFields, tkRecordBytes(0)));
    EXPECT_EQ(view.records[1], expectedRecord(newFields, tkRecordBytes(1)));
    // The deleted row is carried over too.
    EXPECT_EQ(view.deleted.size(), 1u);
}

// A text "N" in a narrower character field is a name like any other: it arrives padded, not as the
// engine's not-calculated mark refilled over the new width (read back by dbfread).
TEST_F(TableCacheTest, UpgradeKeepsALetterNInATextFieldAsText)
{
    // NAIM is narrowed to C 6, so the upgrade must widen it to the template's C 10 while the
    // single letter N stays text.
    const std::vector<dbf::FieldSpec> oldFields = tkFields({}, {{"NAIM", 'C', 6, 0}});
    writeTable(fullName("s1tk"), oldFields, {{{{"SHAPEID", "100"}, {"ENTITYID", "201"}, {"NAIM", "N"}}}});
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, nullptr}}, false, true);

    EXPECT_TRUE(ui_.shown().empty());
    ASSERT_NE(cache_.FindOpenTable(fullName("s1tk")), nullptr);
    const std::vector<dbf::FieldSpec> newFields = tkFields({});
    const DbfreadView view = readWithDbfread(fullName("s1tk.dbf"));
    ASSERT_EQ(view.records.size(), 1u);
    EXPECT_EQ(view.records[0], expectedRecord(newFields, {{"SHAPEID", testing::padRight("100", 20)},
                                                          {"ENTITYID", testing::padRight("201", 20)},
                                                          {"NAIM", "N         "}}));
}

// A number too wide for the template's field stops the upgrade: the message names the table, the
// record and the field, and the table's files keep every byte (no half-upgraded table, no
// temporary file).
TEST_F(TableCacheTest, UpgradeRefusesANumberTooWideAndLeavesTheTableUnchanged)
{
    // In the second record, GEO_OTM "123456789.25" fills all 12 places, and the template's N 8 2
    // cannot hold it without changing its value.
    const std::vector<dbf::FieldSpec> oldFields = tkFields({}, {{"NAIM", 'C', 6, 0}, {"GEO_OTM", 'N', 12, 2}});
    writeTable(fullName("s1tk"), oldFields,
               {{{{"SHAPEID", "100"}, {"ENTITYID", "201"}, {"NAIM", "A"}, {"GEO_OTM", "12.5"}}},
                {{{"SHAPEID", "100"}, {"ENTITYID", "202"}, {"NAIM", "N"}, {"GEO_OTM", "123456789.25"}}}},
               {{"shapeID", "SHAPEID", "", false, false}});
    // The bytes of both files are taken before the open, so any write by a refused upgrade would
    // show.
    const std::string dataBefore = fileBytes(fullName("s1tk.dbf"));
    const std::string indexBefore = fileBytes(fullName("s1tk.cdx"));

    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, nullptr}}, false, true);

    ASSERT_EQ(ui_.shown().size(), 1u);
    const std::string& text = ui_.shown()[0].text;
    // The message names the data file, record 2 counted from 1, and the field GEO_OTM.
    for (const std::string& named : {fullName("s1tk.dbf"), std::string("запись 2"), std::string("поле GEO_OTM")})
        EXPECT_NE(text.find(named), std::string::npos) << text;
    EXPECT_EQ(fileBytes(fullName("s1tk.dbf")), dataBefore);
    EXPECT_EQ(fileBytes(fullName("s1tk.cdx")), indexBefore);
    EXPECT_EQ(testing::directoryListing(dir_.path()), (std::vector<std::string>{"s1tk.cdx", "s1tk.dbf"}));
    // The table is used as it was, with its own fields.
    dbf::Table* table = cache_.FindOpenTable(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    // The table keeps its own width of 12 for GEO_OTM.
    EXPECT_EQ(table->field(table->field_index("GEO_OTM")).length, 12);
}

// Answering No keeps the table out of the cache entirely: it is not opened, not changed, and not
// held.
TEST_F(TableCacheTest, NoToTheAddFieldsQuestionLeavesTheTableOutAndUnchanged)
{
    writeTable(fullName("s1tk"), tkFields({"TIP2"}), tkRows());
    const std::string before = fileBytes(fullName("s1tk.dbf"));
    ui_.answerNext(MessageAnswer::No);
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);

    EXPECT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(cache_.FindOpenTable(fullName("s1tk")), nullptr);
    EXPECT_EQ(fileBytes(fullName("s1tk.dbf")), before);
    EXPECT_FALSE(heldOpen(fullName("s1tk")));
}

TEST_F(TableCacheTest, DamagedFileIsReportedThenRetriedOrIgnored)
{
    // Each attempt shows two messages: an Ok notice that the file is damaged, then the open-error
    // question. Retry repeats both and Ignore ends, giving four in all.
    dir_.write("s1pos.dbf", "not a table");
    ui_.answerNext(MessageAnswer::Retry);
    ui_.answerNext(MessageAnswer::Ignore);
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, true, true);

    const std::string damaged = "Файл " + fullName("s1pos") + ".dbf поврежден или не является базой данных";
    // The open-error question shows the full name upper-cased, while the damaged-file notice shows
    // it as given with .dbf.
    const std::string openError = "Ошибка при открытии файл " + UpperLatin(fullName("s1pos"));
    ASSERT_EQ(ui_.shown().size(), 4u);
    EXPECT_EQ(ui_.shown()[0].text, damaged);
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui_.shown()[1].text, openError);
    EXPECT_EQ(ui_.shown()[1].buttons, MessageButtons::RetryIgnore);
    EXPECT_EQ(ui_.shown()[2].text, damaged);
    EXPECT_EQ(ui_.shown()[3].text, openError);
    EXPECT_EQ(cache_.FindOpenTable(fullName("s1pos")), nullptr);
}

TEST_F(TableCacheTest, MissingFileIsReportedOnlyWithReportOn)
{
    // With the report off, a missing file is passed over in silence and makes no entry.
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, true, false);
    EXPECT_TRUE(ui_.shown().empty());

    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, true, true);
    ASSERT_EQ(ui_.shown().size(), 1u);
    // The missing-file text uses the upper-cased name without an extension.
    EXPECT_EQ(ui_.shown()[0].text, "Файл " + UpperLatin(fullName("s1pos")) + " - отсутствует на диске");
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(cache_.Entries().empty());
}

// Answers the open-error question by releasing the table another holder keeps locked, then Retry.
class ReleasingUiServices : public ScriptedUiServices {
public:
    std::function<void()> onQuestion;
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override
    {
        if (buttons == MessageButtons::RetryIgnore && onQuestion) {
            onQuestion();
            answerNext(MessageAnswer::Retry);
        }
        return ScriptedUiServices::showMessage(kind, caption, text, buttons);
    }
};

// Another open holds the table, so the cache's first attempt fails and asks. The release then lets
// the retry open it, with only one message shown.
TEST_F(TableCacheTest, RetryOpensTheTableOnceAnotherProgramLetsItGo)
{
    writeSimpleTable("s1pos");
    auto otherProgram = holdDenyingWrites(fullName("s1pos"));
    ASSERT_NE(otherProgram, nullptr);

    ReleasingUiServices ui;
    ui.onQuestion = [&otherProgram] { otherProgram.reset(); };
    // For this scope, ui replaces the fixture's ui_, so the cache's messages are recorded in ui.
    ScopedUiServices install(ui);
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, true, true);

    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка при открытии файл " + UpperLatin(fullName("s1pos")));
    EXPECT_EQ(cache_.OpenTableRefCount(fullName("s1pos")), 1);
}

// Ignore leaves the held table out after the single question.
TEST_F(TableCacheTest, IgnoreSkipsATableAnotherProgramHolds)
{
    writeSimpleTable("s1pos");
    auto otherProgram = holdDenyingWrites(fullName("s1pos"));
    ASSERT_NE(otherProgram, nullptr);
    ui_.answerNext(MessageAnswer::Ignore);
    cache_.OpenSchemeTables(directory(), {{"s1pos"}}, true, true);
    EXPECT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(cache_.FindOpenTable(fullName("s1pos")), nullptr);
}

TEST_F(TableCacheTest, StaleIndexIsRebuiltOnOpen)
{
    // The index is written with every required tag, so the open below has no tag to add.
    writeTable(fullName("s1tk"), tkFields({}), tkRows(), tkRequiredTags_);
    {
        // Another program appends without keeping the index.
        dbf::OpenOptions withoutIndex;
        // The append goes to the data file only, so the existing index no longer lists the new
        // record.
        withoutIndex.open_index = false;
        auto other = dbf::Table::open(fullName("s1tk"), withoutIndex);
        ASSERT_NE(other, nullptr);
        dbf::Record record = other->blank_record();
        EXPECT_EQ(record.set_text(other->field_index("ENTITYID"), "999"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(other->append(record), dbf::ErrorCode::Ok);
    }
    // Opening finds the index out of step with the records and rebuilds it silently, so 999 can be
    // found by its key.
    cache_.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);
    dbf::Table* table = cache_.FindOpenTableIndex(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->check_index(), dbf::ErrorCode::Ok);
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->seek("999"), dbf::SeekResult::Found);
    EXPECT_TRUE(ui_.shown().empty());
}

// Disk files, except that the temporary table of a rebuild refuses every write after its header.
class FailingFile : public dbf::testing::ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;
    // Only a write at offset 0 reaches the file. Any other write returns false without being
    // passed on, since the && stops first.
    bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
    {
        return offset == 0 && ForwardingFile::write_at(offset, data, size);
    }
};

// Only files whose path ends in ".tmp.dbf" are wrapped; every other file is handed back unchanged.
class CopyFailingStorage : public dbf::testing::ForwardingStorage {
private:
    std::unique_ptr<dbf::FileIo> wrap(std::unique_ptr<dbf::FileIo> file, const std::string& path) override
    {
        if (path.ends_with(".tmp.dbf"))
            return std::make_unique<FailingFile>(std::move(file));
        return file;
    }
};

// The missing fields are added through a temporary table whose writes fail, so after Yes the
// rebuild cannot finish.
TEST_F(TableCacheTest, FailedCopyOfARebuildLeavesTheOldFilesUnchanged)
{
    writeTable(fullName("s1tk"), tkFields({"TIP2", "NOMER2"}), tkRows(), {{"shapeID", "SHAPEID", "", false, false}});
    const std::string dataBefore = fileBytes(fullName("s1tk.dbf"));
    const std::string indexBefore = fileBytes(fullName("s1tk.cdx"));

    CopyFailingStorage storage;
    // A cache of its own over the failing storage, separate from cache_.
    TableCache cache(storage);
    ui_.answerNext(MessageAnswer::Yes);
    cache.OpenSchemeTables(directory(), {{"s1tk", &tkRequiredFields_, &tkRequiredTags_}}, true, true);

    EXPECT_EQ(fileBytes(fullName("s1tk.dbf")), dataBefore);
    EXPECT_EQ(fileBytes(fullName("s1tk.cdx")), indexBefore);
    EXPECT_EQ(testing::directoryListing(dir_.path()), (std::vector<std::string>{"s1tk.cdx", "s1tk.dbf"}));
    // The table is used as it was.
    dbf::Table* table = cache.FindOpenTable(fullName("s1tk"));
    ASSERT_NE(table, nullptr);
    // TIP2 is absent (-1) and all three records remain, so the failed rebuild changed nothing the
    // table shows.
    EXPECT_EQ(table->field_index("TIP2"), -1);
    EXPECT_EQ(table->record_count(), 3);
}

// A journal beside the table that no save wrote (it would put a file of the folder over one
// outside it, or remove one outside) is acted on in no part when the table is opened: every file
// inside and outside the folder keeps its bytes, the table opens as it is, and the engineer is told
// once, the journal named.
TEST_F(TableCacheTest, AHostileJournalBesideATableIsActedOnInNoPartWhenItOpens)
{
    // The folder sits three levels below dir_, so "../../../victim.txt" from it leads to
    // victim.txt at the root of dir_.
    const std::filesystem::path folder = dir_.path() / "a" / "b" / "scheme";
    std::filesystem::create_directories(folder);
    writeTable(folder.string() + "/s1tk", tkFields({}), tkRows(), {{"shapeID", "SHAPEID", "", false, false}});
    const auto write = [](const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // Builds one journal line: tag, text length, a colon, the text, then a newline. For example,
    // entry('F', "s1tk.dbf") gives "F8:s1tk.dbf\n".
    const auto entry = [](char tag, const std::string& text) {
        return tag + std::to_string(text.size()) + ":" + text + "\n";
    };
    write(dir_.path() / "victim.txt", "outside");
    write(folder / "~7_0.dbf", "a file of the folder");
    const std::string head = "Tevraed save journal\nC\n" + entry('F', "s1tk.dbf");
    write(folder / "~101.sav", head + entry('R', "~7_0.dbf") + entry('T', "../../../victim.txt"));
    write(folder / "~102.sav", "Tevraed save journal\nS\n" + entry('F', "s1tk.dbf") + entry('M', "../../victim.txt"));
    // Every regular file under dir_, including the folder's and victim.txt, is recorded with its
    // bytes.
    std::map<std::string, std::string> before;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir_.path()))
        if (item.is_regular_file())
            before[item.path().string()] = fileBytes(item.path().string());

    // The table is opened and closed twice, and only two messages are expected, so each journal is
    // reported once over both opens.
    for (int open = 0; open < 2; ++open) {
        cache_.OpenSchemeTables(folder.string() + "/", {{"s1tk"}}, false, true);
        cache_.CloseSchemeTables(folder.string() + "/", {"s1tk"});
    }
    std::map<std::string, std::string> after;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir_.path()))
        if (item.is_regular_file())
            after[item.path().string()] = fileBytes(item.path().string());
    // The maps compare paths as well as bytes, so a file created or removed anywhere under dir_
    // also fails.
    EXPECT_EQ(after, before);
    ASSERT_EQ(ui_.shown().size(), 2u);
    // Each message names its own journal by full path.
    EXPECT_NE(ui_.shown()[0].text.find((folder / "~101.sav").string()), std::string::npos) << ui_.shown()[0].text;
    EXPECT_NE(ui_.shown()[1].text.find((folder / "~102.sav").string()), std::string::npos) << ui_.shown()[1].text;
}

// The storage a save hands the cache for its staging is the cache's no longer than the save: it
// is handed back however the save's scope is left.
TEST_F(TableCacheTest, TheStorageOfAScopeIsHandedBackOnAnException)
{
    dbf::MemoryStorage staging;
    dbf::Storage& own = cache_.storage();
    try {
        // For its lifetime, the scope makes staging the cache's storage, and its destructor, run
        // while the exception unwinds, hands back the cache's own storage.
        const ScopedCacheStorage scope(cache_, staging);
        EXPECT_EQ(&cache_.storage(), &staging);
        throw std::runtime_error("a staging that failed");
    } catch (const std::runtime_error&) {}
    // After unwinding, the cache uses its own storage again.
    EXPECT_EQ(&cache_.storage(), &own);
}

} // namespace
} // namespace tevra::storage
