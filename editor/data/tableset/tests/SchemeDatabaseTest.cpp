// A scheme's table set on disk: a new scheme prepared from the product's templates or without
// them, an existing scheme's table upgraded on open, the scheme-level record made once, another
// library left without tables, and the window's tables released. What was written is read back
// with python3-dbfread.
#include "editor/data/tableset/ConfigTable.h"
#include "editor/data/tableset/CreateMissingTables.h"
#include "editor/data/tableset/SchemeDatabase.h"
#include "editor/data/tableset/SchemeLevelRecords.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/tests/TableFiles.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/ui/ScriptedUiServices.h"
#include "product/tablewriter/schema_table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tevra::storage {
namespace {

namespace fs = std::filesystem;
using testing::readWithDbfread;

constexpr int64_t kShapeId = 20261214174501;
constexpr LibrarySymbolCounts kHeatSymbolCounts{12, 3, 3};

const std::vector<std::string> kSuffixes = {"oid", "uch", "bui", "",    "pos", "nas", "ctp", "krd", "tk", "zdv",
                                            "obp", "pot", "zad", "dre", "voz", "k-k", "lik", "jun", "dop"};

// A scheme "s1" in scheme/, the catalogue directory product/ with a configuration table, and the
// template directory PROJECT/ (a copy of the product's templates when asked for).
class SchemeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.path() / "scheme");
        fs::create_directories(dir_.path() / "product");
        paths_.schemeDir = (dir_.path() / "scheme").string() + "/";
        paths_.catalogueDir = (dir_.path() / "product").string() + "/";
        paths_.templateDir = TemplateDirOf(paths_.catalogueDir);
        const schema::Table& config = *schema::Schema::builtin().find("config");
        auto table = product::create_table(config, paths_.catalogueDir + "config");
        product::append_record(*table, config, {{"GOTM_DEF", "112.25"}}, false, "test config");
    }

    void copyProductTemplates() { fs::copy(fs::path(TEVRA_BINARY_DIR) / "product" / "PROJECT", paths_.templateDir); }

    std::string schemeFile(const std::string& suffix, const char* extension = ".dbf") const
    {
        return paths_.schemeDir + "s1" + suffix + extension;
    }

    dbf::Table* schemeTable(const std::string& suffix)
    {
        return cache_.FindOpenTable(paths_.schemeDir + "s1" + suffix);
    }

    void prepareNewScheme(const std::string& library = "HEAT.CML")
    {
        PrepareNewTables(set_, cache_, paths_, library, "s1", kHeatSymbolCounts, kShapeId);
    }

    tevra::testing::TempDir dir_;
    SchemeTablePaths paths_;
    ScriptedUiServices ui_;
    ScopedUiServices scopedUi_{ui_};
    TableCache cache_;
    SchemeTableSet set_;
};

// Emptied copies of the templates, but for the common data: a new scheme has its record (the
// template's first record with the scheme's ShapeID) from the moment it is made, so that its
// cards open before the first save.
TEST_F(SchemeDatabaseTest, NewSchemeTablesAreEmptyCopiesOfTheTemplates)
{
    copyProductTemplates();
    prepareNewScheme();
    // The product's templates hold every required field and tag: nothing is asked.
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(set_.CreatedTableFlags, std::vector<bool>(19, true));
    for (const std::string& suffix : kSuffixes) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(fs::exists(schemeFile(suffix)));
        ASSERT_NE(schemeTable(suffix), nullptr);
        EXPECT_EQ(cache_.OpenTableRefCount(paths_.schemeDir + "s1" + suffix), 1);
        const testing::DbfreadView scheme = readWithDbfread(schemeFile(suffix));
        EXPECT_TRUE(scheme.deleted.empty());
        if (suffix == "oid") {
            const testing::DbfreadView defaults = readWithDbfread(paths_.templateDir + "oid.dbf");
            ASSERT_EQ(scheme.records.size(), 1u);
            ASSERT_FALSE(defaults.records.empty());
            EXPECT_EQ(scheme.records[0], testing::padRight(std::to_string(kShapeId), 20) +
                                             defaults.records[0].substr(defaults.records[0].find('|')));
        } else {
            EXPECT_TRUE(scheme.records.empty());
        }
        if (!suffix.empty()) {
            EXPECT_TRUE(fs::exists(schemeFile(suffix, ".cdx")));
            EXPECT_EQ(scheme.fields, readWithDbfread(paths_.templateDir + suffix + ".dbf").fields);
            EXPECT_EQ(cache_.OpenTableRefCount(paths_.templateDir + suffix), 1);
        }
    }
    EXPECT_EQ(readWithDbfread(schemeFile("")).fields.size(), 11u);
    EXPECT_TRUE(set_.configOpen);
    EXPECT_EQ(ReadGroundLevelDefault(cache_, paths_.catalogueDir), "112.25");
}

TEST_F(SchemeDatabaseTest, SchemeLevelRecordIsMadeOnceFromTheTemplate)
{
    copyProductTemplates();
    prepareNewScheme();
    EnsureSchemeLevelRecords(set_, cache_, paths_, kShapeId);
    EnsureSchemeLevelRecords(set_, cache_, paths_, kShapeId);
    EnsureSchemeLevelRecords(set_, cache_, paths_, kShapeId + 1);

    // Two records, one per scheme, each the template's first record with its own ShapeID (the
    // first made with the new scheme's tables).
    const testing::DbfreadView oid = readWithDbfread(schemeFile("oid"));
    const testing::DbfreadView defaults = readWithDbfread(paths_.templateDir + "oid.dbf");
    ASSERT_EQ(oid.records.size(), 2u);
    ASSERT_FALSE(defaults.records.empty());
    const std::string templateTail = defaults.records[0].substr(defaults.records[0].find('|'));
    EXPECT_EQ(oid.records[0], testing::padRight(std::to_string(kShapeId), 20) + templateTail);
    EXPECT_EQ(oid.records[1], testing::padRight(std::to_string(kShapeId + 1), 20) + templateTail);
}

TEST_F(SchemeDatabaseTest, NewSchemeWithoutTemplatesGetsTheBuiltInStructures)
{
    // Every table but the entity table starts with the default fields; the twelve that require
    // more are asked about.
    for (int question = 0; question < 12; ++question)
        ui_.answerNext(MessageAnswer::Yes);
    prepareNewScheme();
    EXPECT_EQ(ui_.pendingAnswers(), 0u);
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].text, MissingTemplateDirText(paths_.templateDir));
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui_.shown().size(), 13u);
    // uch holds the keys already; its section fields are missing.
    EXPECT_EQ(ui_.shown()[1].text, "Следующие необходимые поля Tip1, Nomer1, Naim1, Tip2, Nomer2, Naim2 не были "
                                   "найдены в файле " +
                                       schemeFile("uch") +
                                       ", или имеют неправильные свойства. Без данных полей работа с базой "
                                       "невозможна. Добавить поля?");

    for (const std::string& suffix : kSuffixes)
        EXPECT_TRUE(fs::exists(schemeFile(suffix))) << suffix;
    // The missing required fields stand in front of the old ones.
    EXPECT_EQ(readWithDbfread(schemeFile("pos")).fields,
              (std::vector<std::string>{"NAIM C 10 0", "TIP C 2 0", "TIP2 C 2 0", "NOMER2 C 20 0", "SHAPEID C 20 0",
                                        "ENTITYID C 20 0", "STATUS N 2 0"}));
    EXPECT_EQ(readWithDbfread(schemeFile("bui")).fields,
              (std::vector<std::string>{"SHAPEID C 20 0", "ENTITYID C 20 0", "STATUS N 2 0"}));
    EXPECT_EQ(readWithDbfread(schemeFile("oid")).fields,
              (std::vector<std::string>{"SHAPEID C 20 0", "ENTITYID C 20 0", "STATUS N 2 0"}));
    EXPECT_EQ(readWithDbfread(schemeFile("")).fields.front(), "ENTITYID C 20 0");

    std::vector<std::string> posTags;
    for (const dbf::TagInfo& tag : schemeTable("pos")->tags())
        posTags.push_back(tevra::asciiToUpper(tag.name));
    std::sort(posTags.begin(), posTags.end());
    EXPECT_EQ(posTags, (std::vector<std::string>{"ENTITYID", "NOMER2", "SHAPEID"}));
}

TEST_F(SchemeDatabaseTest, MissingFieldOfAnExistingSchemeIsAddedOnOpen)
{
    struct Case {
        bool ask;
        MessageAnswer answer;
        bool upgraded;
    };
    for (const Case& c : {Case{true, MessageAnswer::Yes, true}, Case{false, MessageAnswer::Ok, true},
                          Case{true, MessageAnswer::No, false}}) {
        SCOPED_TRACE(c.ask ? "asked" : "not asked");
        tevra::testing::TempDir dir;
        paths_.schemeDir = dir.path().string() + "/";
        if (!fs::exists(paths_.templateDir))
            copyProductTemplates();
        // An existing scheme: every table from its template, the tk table of an older kind
        // without most of its fields but with a record.
        BuildTableDescriptions(set_, "HEAT.CML", "s1", kHeatSymbolCounts);
        CreateMissingTables(set_, cache_, paths_);
        fs::remove(schemeFile("tk", ".cdx"));
        testing::writeTable(paths_.schemeDir + "s1tk",
                            {{"SHAPEID", 'C', 20, 0}, {"ENTITYID", 'C', 20, 0}, {"STATUS", 'N', 2, 0}},
                            {{{{"SHAPEID", std::to_string(kShapeId)}, {"ENTITYID", "77"}, {"STATUS", "0"}}}});
        ui_.clear();
        if (c.ask)
            ui_.answerNext(c.answer);

        OpenSchemeDatabase(set_, cache_, paths_, kShapeId, c.ask);
        const size_t questions = c.ask ? 1 : 0;
        ASSERT_EQ(ui_.shown().size(), questions);
        if (c.ask) {
            EXPECT_NE(ui_.shown()[0].text.find("не были найдены в файле " + schemeFile("tk")), std::string::npos);
        }

        const testing::DbfreadView tk = readWithDbfread(schemeFile("tk"));
        const testing::DbfreadView tkTemplate = readWithDbfread(paths_.templateDir + "tk.dbf");
        if (c.upgraded) {
            ASSERT_NE(schemeTable("tk"), nullptr);
            std::vector<std::string> have = tk.fields, want = tkTemplate.fields;
            std::sort(have.begin(), have.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(have, want);
            ASSERT_EQ(tk.records.size(), 1u);
            ASSERT_TRUE(schemeTable("tk")->select_tag("entityID") == dbf::ErrorCode::Ok);
            EXPECT_TRUE(SeekEntityID(*schemeTable("tk"), "EntityID", 77));
        } else {
            EXPECT_EQ(schemeTable("tk"), nullptr);
            EXPECT_EQ(tk.fields.size(), 3u);
        }
        ReleaseSchemeDatabase(set_, cache_, paths_, kShapeId, false);
        EXPECT_TRUE(cache_.Entries().empty());
    }
}

TEST_F(SchemeDatabaseTest, MissingSchemeTableIsReportedAndLeftClosed)
{
    copyProductTemplates();
    prepareNewScheme();
    ReleaseSchemeDatabase(set_, cache_, paths_, kShapeId, false);
    fs::remove(schemeFile("dre"));
    ui_.clear();

    OpenSchemeDatabase(set_, cache_, paths_, kShapeId, true);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Файл " + UpperLatin(paths_.schemeDir + "s1dre") + " - отсутствует на диске");
    EXPECT_EQ(schemeTable("dre"), nullptr);
    EXPECT_NE(schemeTable("voz"), nullptr);
    EXPECT_FALSE(fs::exists(schemeFile("dre"))) << "opening never makes a table";
}

TEST_F(SchemeDatabaseTest, OtherLibraryHasNoTablesAndNoConfiguration)
{
    copyProductTemplates();
    prepareNewScheme("PLAIN.CML");
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_TRUE(testing::directoryListing(paths_.schemeDir).empty());
    EXPECT_TRUE(cache_.Entries().empty());
    EXPECT_FALSE(set_.configOpen);
    EXPECT_EQ(set_.schemeDatabaseDir, paths_.schemeDir);
    EXPECT_EQ(set_.catalogueDatabaseDir, paths_.catalogueDir);
    ReleaseSchemeDatabase(set_, cache_, paths_, kShapeId, true);
    EXPECT_TRUE(cache_.Entries().empty());
}

TEST_F(SchemeDatabaseTest, ClosingANewSchemeDropsTheTablesItMade)
{
    copyProductTemplates();
    prepareNewScheme();
    // A table another window also holds stays; so does one with another scheme's record.
    cache_.OpenSchemeTables(paths_.schemeDir, {{"s1uch"}}, false, true);
    dbf::Table* bui = schemeTable("bui");
    ASSERT_EQ(bui->append_blank(), dbf::ErrorCode::Ok);
    EXPECT_TRUE((SetFieldText(*bui, "ShapeID", "1")).ok());
    EXPECT_TRUE((SetFieldText(*bui, "Status", "0")).ok());
    bui->unlock();
    // k-k holds a record of another scheme too, so it stays; the record this scheme added since
    // the last save goes with the closing rules.
    dbf::Table* k = schemeTable("k-k");
    for (const std::string& shapeId : {std::string("1"), std::to_string(kShapeId)}) {
        ASSERT_EQ(k->append_blank(), dbf::ErrorCode::Ok);
        EXPECT_TRUE((SetFieldText(*k, "ShapeID", shapeId)).ok());
        EXPECT_TRUE((SetFieldText(*k, "Status", "1")).ok());
        k->unlock();
    }

    ReleaseSchemeDatabase(set_, cache_, paths_, kShapeId, true);
    std::vector<std::string> left = testing::directoryListing(paths_.schemeDir);
    EXPECT_EQ(left,
              (std::vector<std::string>{"s1bui.cdx", "s1bui.dbf", "s1k-k.cdx", "s1k-k.dbf", "s1uch.cdx", "s1uch.dbf"}));
    EXPECT_EQ(readWithDbfread(schemeFile("bui")).records.size(), 1u);
    const testing::DbfreadView kk = readWithDbfread(schemeFile("k-k"));
    ASSERT_EQ(kk.records.size(), 1u);
    EXPECT_TRUE(kk.records[0].starts_with(testing::padRight("1", 20) + "|"));
    EXPECT_EQ(cache_.OpenTableRefCount(paths_.schemeDir + "s1uch"), 1);
    EXPECT_EQ(cache_.Entries().size(), 1u);
    EXPECT_EQ(cache_.FindOpenTable(paths_.catalogueDir + "config"), nullptr);
}

} // namespace
} // namespace tevra::storage
