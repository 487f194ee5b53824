// Operations over whole tables and records: structure comparison, tables made like a prototype,
// record copies with their message, appended copies, DOS record identifiers and field values.
#include "editor/data/tables/CopyTableRecords.h"
#include "editor/data/tables/DosRecordIds.h"
#include "editor/data/tables/FieldVariant.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableStructures.h"
#include "TableFiles.h"

#include "platform/dbf/testsupport/read_counting_storage.h"
#include "tevra/dbf/record_scan.h"

#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

using testing::Row;
using testing::writeTable;

// Each test works in its own directory `dir_`. The scripted UI is installed for the fixture's
// whole life, so every message an operation shows lands in `ui_.shown()`, and every question takes
// the answer queued with `answerNext`.
class TableRecordsTest : public ::testing::Test {
protected:
    // The path has no extension, as the table functions take it. Only raw byte reads add ".dbf".
    std::string path(const std::string& name) const { return dir_.path().string() + "/" + name; }
    // Ends with "/" because the operations join it directly with a bare table name, and that join
    // must equal `path(name)` for the cache lookups to find the table.
    std::string directory() const { return dir_.path().string() + "/"; }

    // A failed open is recorded with the table's name and the test goes on.
    std::unique_ptr<dbf::Table> open(const std::string& name)
    {
        auto table = dbf::Table::open(path(name));
        EXPECT_NE(table, nullptr) << name;
        return table;
    }

    // Every record's fields, trimmed and joined with ',' ("*" first for a deleted record).
    static std::vector<std::string> rows(dbf::Table& table)
    {
        std::vector<std::string> out;
        // The empty tag selects record order, so the rows come out by record number even when a
        // tag was left selected, as in the DOS identifier test.
        EXPECT_EQ(table.select_tag(""), tevra::dbf::ErrorCode::Ok);
        // The walk ends at end of file or at the first move that fails.
        for (tevra::dbf::ErrorCode moved = table.top(); moved == tevra::dbf::ErrorCode::Ok && !table.eof();
             moved = table.skip()) {
            std::string row = table.deleted() ? "*" : "";
            for (int i = 0; i < table.field_count(); ++i)
                row += (i ? "," : "") + TrimBlanks(table.field_text(i));
            out.push_back(row);
        }
        return out;
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    // Declared after `ui_`, since members are built in declaration order and `ui_` must exist when
    // it is installed.
    ScopedUiServices installUi_{ui_};
};

TEST_F(TableRecordsTest, CompareTableStructuresLooksAtFieldsBeforeTags)
{
    const dbf::TagInfo tagA{"BYNAME", "NAIM", "", false, false};
    const dbf::TagInfo tagB{"BYCODE", "STR(KOD,4)", "", false, false};
    writeTable(path("a"), {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 4, 0}}, {}, {tagA, tagB});
    // "same" has the fields of "a" with other types, widths and order, plus a field of its own,
    // and the two tags in the opposite order.
    writeTable(path("same"), {{"KOD", 'N', 9, 2}, {"NAIM", 'C', 3, 0}, {"MORE", 'C', 1, 0}}, {}, {tagB, tagA});
    writeTable(path("nofield"), {{"NAIM", 'C', 10, 0}}, {}, {});
    writeTable(path("notag"), {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 4, 0}}, {}, {tagA});
    auto a = open("a");
    auto same = open("same");
    auto noField = open("nofield");
    auto noTag = open("notag");
    EXPECT_EQ(CompareTableStructures(*a, *same), 0);    // types, widths and order do not count
    EXPECT_EQ(CompareTableStructures(*a, *noField), 1); // a field and the tags missing: 1
    // "notag" has every field of "a" but only BYNAME, so a missing tag alone gives 2.
    EXPECT_EQ(CompareTableStructures(*a, *noTag), 2);
    // The check is one-way: the first table's fields and tags are sought in the second. A field of
    // "a" that "nofield" lacks does not count here.
    EXPECT_EQ(CompareTableStructures(*noField, *a), 0);
}

TEST_F(TableRecordsTest, CreateTableLikeUpgradesTheTableToThePrototype)
{
    writeTable(path("proto"), {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 4, 0}}, {},
               {{"BYCODE", "STR(KOD,4)", "", false, false}});
    writeTable(path("s2pos"), {{"NAIM", 'C', 10, 0}}, {{{{"NAIM", "kept"}}}});
    auto prototype = open("proto");
    TableCache cache;
    // The answer for the question the upgrade asks. Exactly one Yes/No message is expected.
    ui_.answerNext(MessageAnswer::Yes);
    CreateTableLike(cache, directory(), "s2pos", *prototype, true);

    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::YesNo);
    // After the upgrade the table is left open in the cache.
    dbf::Table* table = cache.FindOpenTableIndex(path("s2pos"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CompareTableStructures(*prototype, *table), 0);
    EXPECT_EQ(rows(*table), (std::vector<std::string>{",kept"})); // the added field first, blank
}

TEST_F(TableRecordsTest, CopyTableRecordsConvertsFieldsByNameAndKeepsDeletionMarks)
{
    writeTable(path("src"), {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 4, 0}},
               {{{{"NAIM", "first"}, {"KOD", "12"}}},
                {{{"NAIM", "gone"}, {"KOD", "7"}}, true},
                {{{"NAIM", "third"}, {"KOD", "-3"}}}});
    // The destination keeps its own record first. KOD of width 6 with one decimal turns "12" into
    // "12.0". EXTRA is not in the source and stays blank. NAIM of width 5 just holds "first".
    writeTable(path("dst"), {{"KOD", 'N', 6, 1}, {"EXTRA", 'C', 3, 0}, {"NAIM", 'C', 5, 0}},
               {{{{"KOD", "1"}, {"EXTRA", "old"}, {"NAIM", "old"}}}});

    EXPECT_TRUE(CopyTableRecords(path("src"), path("dst"), false));
    auto destination = open("dst");
    EXPECT_EQ(rows(*destination),
              (std::vector<std::string>{"1.0,old,old", "12.0,,first", "*7.0,,gone", "-3.0,,third"}));
    EXPECT_TRUE(ui_.shown().empty());
}

// A text longer than its new field is not cut: the copy stops at that record
// and says which record and field (the destination is then the caller's to
// throw away).
TEST_F(TableRecordsTest, CopyTableRecordsRefusesATextItWouldCut)
{
    // "gone" has 4 characters and fits the width 4. "first" has 5 and would lose one, so the copy
    // stops at the second record.
    writeTable(path("src"), {{"NAIM", 'C', 10, 0}}, {{{{"NAIM", "gone"}}}, {{{"NAIM", "first"}}}});
    writeTable(path("dst"), {{"NAIM", 'C', 4, 0}}, {{{{"NAIM", "old"}}}});

    EXPECT_FALSE(CopyTableRecords(path("src"), path("dst"), false));
    auto destination = open("dst");
    EXPECT_EQ(rows(*destination), (std::vector<std::string>{"old", "gone"})) << "nothing of the second record";
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_NE(ui_.shown()[0].text.find("запись 2, поле NAIM"), std::string::npos) << ui_.shown()[0].text;
}

TEST_F(TableRecordsTest, CopyTableRecordsByTagFollowsTheTagTmp)
{
    // Record order is b, c, a. The tag TMP on NAIM orders them a, b, c.
    writeTable(path("src"), {{"NAIM", 'C', 10, 0}}, {{{{"NAIM", "b"}}}, {{{"NAIM", "c"}}}, {{{"NAIM", "a"}}}},
               {{"TMP", "NAIM", "", false, false}});
    writeTable(path("dst"), {{"NAIM", 'C', 10, 0}}, {});
    EXPECT_TRUE(CopyTableRecords(path("src"), path("dst"), true));
    auto destination = open("dst");
    EXPECT_EQ(rows(*destination), (std::vector<std::string>{"a", "b", "c"}));
}

// A copy reads its source a block of records at a time, in record order and in the order of the
// tag "TMP" alike, and copies every record the order holds, deleted ones included.
TEST_F(TableRecordsTest, CopyTableRecordsReadsTheSourceABlockOfRecordsAtATime)
{
    constexpr int kRecords = 3000;
    const std::vector<dbf::FieldSpec> fields = {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 5, 0}, {"PAD", 'C', 100, 0}};
    std::vector<Row> sourceRows;
    for (int i = 1; i <= kRecords; ++i)
        sourceRows.push_back(
            {{{"NAIM", "N" + std::to_string(i * 37 % 1000)}, {"KOD", std::to_string(i)}}, i % 10 == 0});
    // The index is built once the records are in: upkeep on each append would take far longer.
    writeTable(path("src"), fields, sourceRows);
    // The tag's expression "KOD > 100" shapes which records its order holds. `expected` walks that
    // same order through the table, so the test relies on the engine's walk rather than on a count
    // worked out here.
    ASSERT_EQ(open("src")->create_index({{"TMP", "NAIM", "KOD > 100", false, false}}), dbf::ErrorCode::Ok);
    // What each order holds, as the table's own walk visits it.
    auto expected = [&](const char* tag) {
        auto source = open("src");
        EXPECT_EQ(source->select_tag(tag), tevra::dbf::ErrorCode::Ok);
        std::vector<std::string> out;
        EXPECT_EQ(source->top(), tevra::dbf::ErrorCode::Ok);
        while (!source->eof()) {
            const dbf::Record record = *source->read_record();
            // The trailing "," stands for PAD, which is blank and trims to nothing. The strings
            // then match what `rows` gives for the three-field destination.
            out.push_back((record.deleted() ? "*" : "") + TrimBlanks(record.field(0)) + "," +
                          TrimBlanks(record.field(1)) + ",");
            EXPECT_EQ(source->skip(), tevra::dbf::ErrorCode::Ok);
        }
        return out;
    };
    // A record takes one deletion-mark byte plus its field widths, 1 + 10 + 5 + 100 = 116 bytes.
    // `blocks` is the ceiling of 3000 / `perBlock`.
    const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / (1 + 10 + 5 + 100);
    const int blocks = static_cast<int>((kRecords + perBlock - 1) / perBlock);
    for (const bool byTag : {false, true}) {
        SCOPED_TRACE(byTag ? "in the order of TMP" : "in record order");
        // The destination is made anew, empty, on each pass, so the second copy does not add to
        // the first one's records.
        writeTable(path("dst"), fields, {});
        dbf::testing::ReadCountingStorage counter;
        // The counting storage is the one the copy reads through, and it counts reads per file
        // name.
        ASSERT_TRUE(CopyTableRecords(path("src"), path("dst"), byTag, counter));
        // Besides the blocks: the header read at the open, and the record count read anew at the
        // lock and at the end of the records.
        EXPECT_GE(counter.reads("src.dbf"), blocks);
        EXPECT_LE(counter.reads("src.dbf"), blocks + 6);
        // The tag is walked once, its nodes read once each: far fewer reads than records.
        EXPECT_LT(counter.reads("src.cdx"), kRecords / 20);
        auto destination = open("dst");
        // The destination is listed in record order, which is the order the copy appended in:
        // record order on the first pass, the tag's order on the second.
        EXPECT_EQ(rows(*destination), expected(byTag ? "TMP" : ""));
    }
}

TEST_F(TableRecordsTest, CopyTableRecordsRefusesASourceFieldTheDestinationLacks)
{
    // ODD has no counterpart in the destination. The refusal comes before anything is written,
    // which the byte comparison with `before` shows.
    writeTable(path("src"), {{"NAIM", 'C', 10, 0}, {"ODD", 'C', 2, 0}}, {{{{"NAIM", "x"}}}});
    writeTable(path("dst"), {{"NAIM", 'C', 10, 0}}, {{{{"NAIM", "y"}}}});
    const std::string before = testing::fileBytes(path("dst.dbf"));

    EXPECT_FALSE(CopyTableRecords(path("src"), path("dst"), false));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text,
              "Файл " + path("src") + " содержит имена полей которые несуществуют в файле-прототипе");
    EXPECT_EQ(testing::fileBytes(path("dst.dbf")), before);
}

TEST_F(TableRecordsTest, CopyTableRecordsReportsATableThatDoesNotOpen)
{
    writeTable(path("dst"), {{"NAIM", 'C', 10, 0}}, {});
    // A source that does not open and a destination that does not open are both reported. The
    // message names the path without extension.
    EXPECT_FALSE(CopyTableRecords(path("missing"), path("dst"), false));
    EXPECT_FALSE(CopyTableRecords(path("dst"), path("absent"), false));
    ASSERT_EQ(ui_.shown().size(), 2u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка при открытии файл " + path("missing"));
    EXPECT_EQ(ui_.shown()[1].text, "Ошибка при открытии файл " + path("absent"));
    EXPECT_EQ(ui_.shown()[1].kind, MessageKind::Error);
}

TEST_F(TableRecordsTest, AppendRecordAppendsACopyOfTheCurrentRecordAndMovesToIt)
{
    writeTable(path("t"), {{"NAIM", 'C', 10, 0}, {"KOD", 'N', 4, 0}},
               {{{{"NAIM", "a"}, {"KOD", "1"}}}, {{{"NAIM", "b"}, {"KOD", "2"}}}});
    auto table = open("t");
    // Records are numbered from 1, so this is "a".
    EXPECT_EQ(table->go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(AppendRecord(*table), dbf::ErrorCode::Ok);
    // The copy is appended as record 3 and becomes the current record.
    EXPECT_EQ(table->record_number(), 3);
    EXPECT_EQ(rows(*table), (std::vector<std::string>{"a,1", "b,2", "a,1"}));
}

TEST_F(TableRecordsTest, ConvertDosRecordIdsJoinsTypeCodesAndNumbers)
{
    const std::vector<dbf::FieldSpec> fields = {
        {"SHAPEID", 'C', 20, 0}, {"ENTITYID", 'C', 20, 0}, {"TIP", 'N', 2, 0},  {"NOMER", 'N', 9, 0},
        {"TIP1", 'C', 2, 0},     {"NOMER1", 'C', 20, 0},   {"TIP2", 'C', 2, 0}, {"NOMER2", 'C', 20, 0}};
    writeTable(path("s3uch"), fields,
               {{{{"TIP", "18"}, {"NOMER", "345"}, {"TIP1", "5"}, {"NOMER1", "42"}, {"TIP2", "3"}, {"NOMER2", "7"}}},
                {{{"NOMER", "77"}}},                       // no type code: 0 joined in front
                {{{"TIP", "99"}, {"NOMER", "999999999"}}}, // no 32-bit integer: 0
                {{{"TIP", "-1"}, {"NOMER", "5"}}}},        // "-15"
               {{"entityID", "ENTITYID", "", false, false}});
    writeTable(path("s3tk"), {{"ENTITYID", 'C', 20, 0}, {"TIP", 'N', 2, 0}}, {{{{"TIP", "4"}}}});
    TableCache cache;
    // Only s3uch goes into the cache. s3tk is named in the conversion, but it is not cached and
    // keeps its ",4".
    cache.OpenSchemeTables(directory(), {{"s3uch"}}, false, true);
    // The tag is selected before the conversion. `rows` later switches back to record order for
    // the listing.
    EXPECT_EQ(cache.FindOpenTable(path("s3uch"))->select_tag("entityID"), dbf::ErrorCode::Ok);

    // The text lands in SHAPEID of every record. ENTITYID gets TIP followed by NOMER, so 18 and
    // 345 give "18345". NOMER1 and NOMER2 get their type codes in front ("5"+"42" gives "542",
    // "3"+"7" gives "37"), and the type columns keep their values.
    ConvertDosRecordIds(cache, "26121320384112", directory(), {"s3uch", "s3tk"});
    EXPECT_EQ(rows(*cache.FindOpenTable(path("s3uch"))),
              (std::vector<std::string>{"26121320384112,18345,18,345,5,542,3,37", "26121320384112,77,,77,,,,",
                                        "26121320384112,0,99,999999999,,,,", "26121320384112,-15,-1,5,,,,"}));
    auto notCached = open("s3tk");
    EXPECT_EQ(rows(*notCached), (std::vector<std::string>{",4"}));
}

TEST_F(TableRecordsTest, FieldValuesByTypeAndBackToText)
{
    writeTable(path("v"), {{"NAIM", 'C', 6, 0}, {"SUM", 'N', 8, 2}, {"FLAG", 'L', 1, 0}, {"DAY", 'D', 8, 0}},
               {{{{"NAIM", "ab"}, {"SUM", "12.5"}, {"FLAG", "T"}, {"DAY", "20261214"}}}});
    auto table = open("v");
    // A character field keeps its padding to the width 6.
    EXPECT_EQ(FieldToVariant(*table, 0), FieldVariant(std::string("ab    ")));
    EXPECT_EQ(FieldToVariant(*table, 1), FieldVariant(12.5));
    // A logical "T" comes back as the integer 1.
    EXPECT_EQ(FieldToVariant(*table, 2), FieldVariant(int64_t{1}));
    // A date field stays its eight-character text.
    EXPECT_EQ(FieldToVariant(*table, 3), FieldVariant(std::string("20261214")));

    const std::string owned = "by reference";
    EXPECT_EQ(VariantToFieldText(FieldVariant()), "");
    // Text passes through untrimmed.
    EXPECT_EQ(VariantToFieldText(std::string(" text ")), " text ");
    EXPECT_EQ(VariantToFieldText(TextReference{&owned}), "by reference");
    // An empty reference gives empty text, like an empty variant.
    EXPECT_EQ(VariantToFieldText(TextReference{}), "");
    EXPECT_EQ(VariantToFieldText(true), "T");
    EXPECT_EQ(VariantToFieldText(false), "F");
    EXPECT_EQ(VariantToFieldText(int64_t{-42}), "-42");
    EXPECT_EQ(VariantToFieldText(12.5), "12.5");
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point. It is written at a precision that
    // gives "0.3".
    EXPECT_EQ(VariantToFieldText(0.1 + 0.2), "0.3");
}

} // namespace
} // namespace tevra::storage
