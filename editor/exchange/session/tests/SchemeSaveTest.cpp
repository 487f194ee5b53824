// Saving a scheme with its tables on real files: over itself, under a new name in another
// directory (tables copied), over another scheme of the same name (records merged), the
// overwrite question, and writes that fail (a directory refusing new files, a full disk) leaving
// every file as it was and the scheme marked changed. Tables are read back with python3-dbfread.
#include "DbfreadColumns.h"
#include "SessionFixture.h"
#include "tools/testsupport/AsNobody.h"

#include "editor/data/tables/ObjectNames.h"

#include <sys/stat.h>

namespace tevra::exchange::testing {
namespace {

using model::WorldPoint;

class SchemeSaveTest : public SessionTestBase {
protected:
    // A new scheme at `path`: a heat source, a chamber and a consumer joined by two sections.
    std::unique_ptr<TestScheme> drawnScheme(const std::string& path)
    {
        auto s = scheme(path);
        s->createNew();
        auto& source = s->place(0, {-100000, 0}, "Котельная");
        auto& chamber = s->place(4, {0, 0}, "ТК-1");
        auto& consumer = s->place(7, {100000, 50000}, "Дом-1");
        EXPECT_NE(model::testing::drawSection(*s->shape, source, {}, chamber), nullptr);
        EXPECT_NE(model::testing::drawSection(*s->shape, chamber, {}, consumer), nullptr);
        s->session.Changed = true;
        return s;
    }

    std::string expectedFile(const TestScheme& s) const
    {
        DEdMainSvParams head;
        head.horizontalPosition = 1200;
        head.verticalPosition = -3400;
        head.libraryName = "HEAT.CML";
        return SchemeFileBytes(head, *s.shape);
    }

    // A change to a field of the chamber template in an older set's table: its length and
    // decimals, or the field left out (length 0).
    struct FieldChange {
        std::string name;
        int length = 0;
        int decimals = 0;
    };

    // Scheme `name` in b/ with one chamber, its chamber table then made again as an older set's:
    // the template's fields with `changes`, the chamber named "TK-9" and `height` high.
    void makeSchemeWithAnOlderChamberTable(const std::string& name, const std::vector<FieldChange>& changes,
                                           const std::string& height)
    {
        {
            auto older = scheme(in("b", name + ".wgrf"));
            older->createNew();
            older->place(4, {0, 0}, "ТК-9");
            ASSERT_EQ(older->session.SaveScheme(in("b", name + ".wgrf"), older->window), SaveOutcome::Saved);
        }
        {
            auto chamberTemplate = dbf::Table::open(programDir() + "PROJECT/tk");
            auto own = dbf::Table::open(in("b", name + "tk"));
            ASSERT_TRUE(chamberTemplate && own);
            std::vector<dbf::FieldSpec> fields;
            for (const dbf::FieldInfo& field : chamberTemplate->structure().fields) {
                const auto change = std::find_if(changes.begin(), changes.end(),
                                                 [&](const FieldChange& c) { return c.name == field.name; });
                if (change != changes.end() && change->length == 0)
                    continue;
                fields.push_back({field.name, field.type, field.length, field.decimals});
                if (change != changes.end()) {
                    fields.back().length = change->length;
                    fields.back().decimals = change->decimals;
                }
            }
            const std::vector<dbf::TagInfo> tags = chamberTemplate->tags();
            ASSERT_EQ(own->go(1), dbf::ErrorCode::Ok);
            const std::string shapeId = storage::TrimmedField(*own, "ShapeID");
            const std::string entityId = storage::TrimmedField(*own, "EntityID");
            own.reset();
            auto older = dbf::Table::create(in("b", name + "tk"), fields, tags);
            ASSERT_TRUE(older);
            dbf::Record record = older->blank_record();
            for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                     {"SHAPEID", shapeId}, {"ENTITYID", entityId}, {"NAIM", "TK-9"}, {"GEO_OTM", height}})
                ASSERT_EQ(record.set_text(older->field_index(field), text), dbf::ErrorCode::Ok) << field;
            ASSERT_EQ(older->append(record), dbf::ErrorCode::Ok);
        }
    }

    // Scheme "plan" in b/ whose chamber table has NAIM C(6) and GEO_OTM N(12,2), the chamber
    // 123456789.25 high. No name longer than 6 fits the table, and the table cannot take the
    // template's fields (the height does not fit N(8,2)).
    void makeSchemeWithAnOlderChamberTable()
    {
        makeSchemeWithAnOlderChamberTable("plan", {{"NAIM", 6, 0}, {"GEO_OTM", 12, 2}}, "123456789.25");
    }

    static std::string read(const std::string& path) { return tevra::testing::readWholeFile(path); }
};

TEST_F(SchemeSaveTest, SavingOverItselfWritesTheFileAndMarksTheRecordsSaved)
{
    auto s = drawnScheme(in("a", "net.wgrf"));
    const std::string shapeId = std::to_string(s->shape->GetShapeID());
    EXPECT_EQ(dbfreadColumns(in("a", "netpos.dbf"), "SHAPEID,STATUS,NAIM"),
              std::vector<std::string>({shapeId + "|1|Котельная"}));

    EXPECT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_FALSE(s->session.Changed);
    EXPECT_FALSE(s->session.IsNew);
    EXPECT_EQ(s->window.clearings, std::vector<bool>({true}));
    EXPECT_EQ(read(in("a", "net.wgrf")), expectedFile(*s));
    EXPECT_EQ(dbfreadColumns(in("a", "netpos.dbf"), "SHAPEID,STATUS,NAIM"),
              std::vector<std::string>({shapeId + "|0|Котельная"}));
    EXPECT_EQ(dbfreadColumns(in("a", "netuch.dbf"), "STATUS,NAIM1,NAIM2"),
              std::vector<std::string>({"0|Котельная|ТК-1", "0|ТК-1|Дом-1"}));
    // No temporary file or backup is left beside the scheme.
    for (const auto& [name, bytes] : snapshot(dir_.path() / "a"))
        EXPECT_TRUE(name == "net.wgrf" || name.ends_with(".dbf") || name.ends_with(".cdx")) << name;

    // Opened again, the scheme writes the same bytes.
    auto reopened = scheme(in("a", "net.wgrf"));
    reopened->open();
    EXPECT_EQ(expectedFile(*reopened), read(in("a", "net.wgrf")));
}

TEST_F(SchemeSaveTest, SavingIntoAnotherDirectoryCarriesTheTables)
{
    auto s = drawnScheme(in("a", "net.wgrf"));
    const std::string shapeId = std::to_string(s->shape->GetShapeID());
    ASSERT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Saved);

    EXPECT_EQ(s->session.FileName, in("b", "plan.wgrf"));
    EXPECT_EQ(s->window.caption, in("b", "plan.wgrf"));
    EXPECT_EQ(read(in("b", "plan.wgrf")), expectedFile(*s));
    int tables = 0;
    for (const auto& [name, bytes] : snapshot(dir_.path() / "b"))
        tables += name.ends_with(".dbf") ? 1 : 0;
    EXPECT_EQ(tables, 19);
    EXPECT_EQ(dbfreadColumns(in("b", "planpos.dbf"), "SHAPEID,STATUS,NAIM"),
              std::vector<std::string>({shapeId + "|0|Котельная"}));
    EXPECT_EQ(dbfreadColumns(in("b", "plan.dbf"), "STATUS,ADD1"),
              std::vector<std::string>({"0|Котельная", "0|ТК-1", "0|Дом-1"}));
    // The scheme now works on the tables of its new place.
    EXPECT_EQ(s->session.SchemeTable("pos"), cache_.FindOpenTable(in("b", "planpos")));
    EXPECT_EQ(cache_.FindOpenTable(in("a", "netpos")), nullptr);
    auto& chamber = dynamic_cast<model::DObject&>(*s->shape->layer(model::kLayerObjects).GetEntity(1));
    EXPECT_EQ(recordField(*s->shape, chamber, s->table("tk"), "Naim"), model::testing::oemText("ТК-1"));
}

TEST_F(SchemeSaveTest, SavingOverASchemeOfTheSameNameMergesTheRecords)
{
    // An older scheme "plan" in a/ with its own consumer.
    auto older = scheme(in("a", "plan.wgrf"));
    older->createNew();
    older->place(7, {0, 0}, "Дом-9");
    ASSERT_EQ(older->session.SaveScheme(in("a", "plan.wgrf"), older->window), SaveOutcome::Saved);
    const std::string olderId = std::to_string(older->shape->GetShapeID());
    older.reset();

    auto s = drawnScheme(in("a", "net.wgrf"));
    const std::string shapeId = std::to_string(s->shape->GetShapeID());
    // Same directory: no question.
    ASSERT_EQ(s->session.SaveScheme(in("a", "plan.wgrf"), s->window), SaveOutcome::Saved);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(dbfreadColumns(in("a", "planpot.dbf"), "SHAPEID,NAIM"),
              std::vector<std::string>({olderId + "|Дом-9", shapeId + "|Дом-1"}));
    EXPECT_EQ(dbfreadColumns(in("a", "planpos.dbf"), "SHAPEID,NAIM"),
              std::vector<std::string>({shapeId + "|Котельная"}));
    // Saved back under its first name, whose tables hold its records already: they are
    // overwritten, not doubled.
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    EXPECT_EQ(dbfreadColumns(in("a", "netpot.dbf"), "SHAPEID,NAIM"), std::vector<std::string>({shapeId + "|Дом-1"}));
    EXPECT_EQ(dbfreadColumns(in("a", "netuch.dbf"), "NAIM1,NAIM2"),
              std::vector<std::string>({"Котельная|ТК-1", "ТК-1|Дом-1"}));
}

// Saved over another scheme's table set in another directory, the entity table holds the saved
// scheme's objects at once (the search and the unique names read it), beside the other scheme's.
TEST_F(SchemeSaveTest, SavingOverAnotherSchemesSetBringsItsEntityTableUpToDate)
{
    auto older = scheme(in("b", "plan.wgrf"));
    older->createNew();
    older->place(7, {0, 0}, "Дом-9");
    ASSERT_EQ(older->session.SaveScheme(in("b", "plan.wgrf"), older->window), SaveOutcome::Saved);
    older.reset();

    auto s = drawnScheme(in("a", "net.wgrf"));
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    ui_.answerNext(MessageAnswer::Yes);
    ASSERT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Saved);
    EXPECT_EQ(dbfreadColumns(in("b", "plan.dbf"), "STATUS,ENTITIES,ADD1"),
              std::vector<std::string>({"0|3|Дом-9", "0|3|Котельная", "0|3|ТК-1", "0|3|Дом-1"}));
    // The unique-name check of the window's entity table sees the saved scheme's names.
    auto& chamber = dynamic_cast<model::DObject&>(*s->shape->layer(model::kLayerObjects).GetEntity(1));
    dbf::Table* names = cache_.FindOpenTable(in("b", "plan"));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->select_tag("NaimByObj"), dbf::ErrorCode::Ok);
    EXPECT_FALSE(storage::IsObjectNameUniqueIn(*names, model::testing::oemText("ТК-1      "), chamber.kind(), 0));
}

// Saved over a scheme whose tables are open in another window, the records are merged into those
// tables in place; a table another program holds locked refuses them, and the save says so
// instead of passing for complete.
TEST_F(SchemeSaveTest, AnOpenTargetThatRefusesTheMergeIsReported)
{
    auto older = scheme(in("a", "plan.wgrf"));
    older->createNew();
    older->place(7, {0, 0}, "Дом-9");
    ASSERT_EQ(older->session.SaveScheme(in("a", "plan.wgrf"), older->window), SaveOutcome::Saved);
    // `older` stays open: its tables are in the cache.
    auto other = dbf::Table::open(in("a", "planpot.dbf"));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lock_file(), dbf::ErrorCode::Ok);

    auto s = drawnScheme(in("a", "net.wgrf"));
    ui_.clear();
    ASSERT_EQ(s->session.SaveScheme(in("a", "plan.wgrf"), s->window), SaveOutcome::Saved);
    other->unlock();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Сохранение схемы");
    EXPECT_NE(ui_.shown()[0].text.find(in("a", "planpot.dbf")), std::string::npos) << ui_.shown()[0].text;
}

// "Save as" over another scheme's set whose chamber table is of an older kind: its name field is
// too narrow for a name of the saved scheme, and the table cannot take the saved scheme's fields
// either. The save stops, says which table, record and field refused the value, and leaves both
// directories byte for byte.
TEST_F(SchemeSaveTest, ASaveAsWhoseValueDoesNotFitTheTargetNamesItAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeSchemeWithAnOlderChamberTable());
    auto s = drawnScheme(in("a", "net.wgrf"));
    s->place(4, {0, 80000}, "Камера-10");
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    s->session.Changed = true;
    const auto beforeA = snapshot(dir_.path() / "a");
    const auto beforeB = snapshot(dir_.path() / "b");
    const std::vector<std::string> names = dbfreadColumns(in("a", "nettk.dbf"), "NAIM");
    const auto longName = std::find(names.begin(), names.end(), "Камера-10");
    ASSERT_NE(longName, names.end());

    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes); // the other scheme is replaced
    ui_.answerNext(MessageAnswer::Yes); // its chamber table is to take the saved scheme's fields
    EXPECT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Failed);
    ASSERT_FALSE(ui_.shown().empty());
    const ShownMessage& told = ui_.shown().back();
    EXPECT_EQ(told.caption, "Сохранение схемы");
    for (const std::string& named :
         {in("a", "nettk.dbf"), "запись " + std::to_string(longName - names.begin() + 1) + ",",
          std::string("поле NAIM")})
        EXPECT_NE(told.text.find(named), std::string::npos) << named << " in " << told.text;
    // On the way the other scheme's table was asked to take the saved scheme's fields and refused
    // its own height: both name that table, not the save's staging copy of it.
    ASSERT_EQ(ui_.shown().size(), 4u);
    EXPECT_NE(ui_.shown()[1].text.find("в файле " + in("b", "plantk.dbf")), std::string::npos) << ui_.shown()[1].text;
    EXPECT_NE(ui_.shown()[2].text.find("таблица " + in("b", "plantk.dbf") + ", запись 1, поле GEO_OTM"),
              std::string::npos)
        << ui_.shown()[2].text;
    EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
    EXPECT_EQ(snapshot(dir_.path() / "b"), beforeB);
    EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));
    EXPECT_TRUE(s->session.Changed);
}

// The same over a scheme whose tables are open in another window, where the records are merged
// in place after the files took their names: the chamber whose name does not fit is left out, with
// no blank record in its place, and the save names the table, record and field.
TEST_F(SchemeSaveTest, AMergeIntoAnOpenTargetLeavesOutTheValueThatDoesNotFitAndNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(makeSchemeWithAnOlderChamberTable());
    auto older = scheme(in("b", "plan.wgrf"));
    older->open(); // its chamber table cannot take the template's fields and is used as it is
    auto s = drawnScheme(in("a", "net.wgrf"));
    s->place(4, {0, 80000}, "Камера-10");
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    const std::vector<std::string> names = dbfreadColumns(in("a", "nettk.dbf"), "NAIM");
    ASSERT_EQ(names, std::vector<std::string>({"ТК-1", "Камера-10"}));

    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes);
    EXPECT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Saved);
    ASSERT_FALSE(ui_.shown().empty());
    const ShownMessage& told = ui_.shown().back();
    EXPECT_EQ(told.caption, "Сохранение схемы");
    for (const std::string& named :
         {in("b", "plantk.dbf"), in("a", "nettk.dbf"), std::string("запись 2,"), std::string("поле NAIM")})
        EXPECT_NE(told.text.find(named), std::string::npos) << named << " in " << told.text;
    older.reset();
    EXPECT_EQ(dbfreadColumns(in("b", "plantk.dbf"), "NAIM"), std::vector<std::string>({"TK-9", "ТК-1"}));
}

// "Save as" over another scheme's set whose chamber table holds a height its template's field
// N(8,2) cannot take unchanged (N(8,3), 1.234): the table cannot be brought to the saved scheme's
// structure. The save stops before anything takes its name, names the table, record and field,
// says it did not save, and leaves both directories byte for byte and the window changed.
TEST_F(SchemeSaveTest, ASaveAsOverATableThatCannotTakeTheUpgradeChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeSchemeWithAnOlderChamberTable("NEW", {{"GEO_OTM", 8, 3}}, "1.234"));
    auto s = drawnScheme(in("a", "net.wgrf"));
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    s->session.Changed = true;
    const auto beforeA = snapshot(dir_.path() / "a");
    const auto beforeB = snapshot(dir_.path() / "b");

    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes); // the other scheme is replaced
    ui_.answerNext(MessageAnswer::Yes); // its chamber table is to take the saved scheme's fields
    EXPECT_EQ(s->session.SaveScheme(in("b", "NEW.wgrf"), s->window), SaveOutcome::Failed);
    ASSERT_EQ(ui_.shown().size(), 4u);
    EXPECT_NE(ui_.shown()[2].text.find("таблица " + in("b", "NEWtk.dbf") + ", запись 1, поле GEO_OTM"),
              std::string::npos)
        << ui_.shown()[2].text;
    const ShownMessage& told = ui_.shown().back();
    EXPECT_EQ(told.kind, MessageKind::Error);
    EXPECT_EQ(told.caption, "Сохранение схемы");
    EXPECT_TRUE(told.text.starts_with("Ошибка сохранения схемы. Схема не сохранена.")) << told.text;
    EXPECT_NE(told.text.find(in("b", "NEWtk.dbf")), std::string::npos) << told.text;
    EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
    EXPECT_EQ(snapshot(dir_.path() / "b"), beforeB);
    EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));
    EXPECT_TRUE(s->session.Changed);
}

// Saved over a scheme open in another window whose chamber table lacks a field of the saved
// scheme's (it could not take the template's fields when it was opened): that table is left out
// with its box, and the end of the save names it as not merged instead of passing for complete.
TEST_F(SchemeSaveTest, AnOpenTargetOfAnotherStructureIsNamedAsNotMerged)
{
    ASSERT_NO_FATAL_FAILURE(makeSchemeWithAnOlderChamberTable("plan", {{"GEO_OTM", 8, 3}, {"TEMP_B", 0, 0}}, "1.234"));
    auto older = scheme(in("b", "plan.wgrf"));
    older->open(); // its chamber table cannot take the template's fields and is used as it is
    ASSERT_EQ(older->table("tk").field_index("TEMP_B"), -1);
    auto s = drawnScheme(in("a", "net.wgrf"));
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    const auto chambersBefore = dbfreadColumns(in("b", "plantk.dbf"), "NAIM");

    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes);
    EXPECT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Saved);
    ASSERT_EQ(ui_.shown().size(), 3u);
    EXPECT_EQ(ui_.shown()[1].text, "База " + in("b", "plantk") +
                                       " в данный момент используется и имеет структуру не идентичную базе " +
                                       in("a", "nettk") + ". Добавление записей невозможно");
    const ShownMessage& told = ui_.shown().back();
    EXPECT_EQ(told.caption, "Сохранение схемы");
    EXPECT_NE(told.text.find(in("b", "plantk.dbf")), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("не перенесены"), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("структур"), std::string::npos) << "the reason is given: " << told.text;
    older.reset();
    EXPECT_EQ(dbfreadColumns(in("b", "plantk.dbf"), "NAIM"), chambersBefore);
}

TEST_F(SchemeSaveTest, AnsweringNoToTheOverwriteQuestionWritesNothing)
{
    auto s = drawnScheme(in("a", "net.wgrf"));
    std::ofstream(in("b", "net.wgrf")) << "another scheme";
    const auto before = snapshot(dir_.path() / "b");
    ui_.answerNext(MessageAnswer::No);
    EXPECT_EQ(s->session.SaveScheme(in("b", "net"), s->window), SaveOutcome::Refused);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Схема " + in("b", "net.wgrf") + " уже существует. Перезаписать её?");
    EXPECT_EQ(snapshot(dir_.path() / "b"), before);
    EXPECT_TRUE(s->session.Changed);
    EXPECT_EQ(s->window.clearings, std::vector<bool>({true})); // the history is gone all the same
}

// A save whose file cannot be written: the scheme's own file, the other scheme's file and every
// table stay byte for byte, the status rules are not applied, and the scheme stays changed.
TEST_F(SchemeSaveTest, AFailedWriteLeavesEveryFileAsItWas)
{
    struct Case {
        const char* what;
        const char* target; // where the scheme is saved
        size_t room;
        bool refuseCreate;
    };
    const Case cases[] = {
        {"full disk, own file", "a", 100, false},
        {"full disk, another directory", "b", 100, false},
        {"directory refusing new files, another directory", "b", 0, true},
        {"disk full before the first byte", "a", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = drawnScheme(in("a", "net.wgrf"));
        ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
        s->place(3, {50000, -50000}, "Узел");
        s->session.Changed = true;
        // Another scheme of the name in b/ with its tables.
        auto other = scheme(in("b", "net.wgrf"));
        other->createNew();
        other->place(0, {0, 0}, "Чужой");
        ASSERT_EQ(other->session.SaveScheme(in("b", "net.wgrf"), other->window), SaveOutcome::Saved);
        other.reset();
        const auto beforeA = snapshot(dir_.path() / "a");
        const auto beforeB = snapshot(dir_.path() / "b");

        FullDiskStorage disk;
        disk.room = c.room;
        disk.refuseCreate = c.refuseCreate;
        s->session.SetFileStorage(disk);
        ui_.clear();
        if (std::string(c.target) == "b")
            ui_.answerNext(MessageAnswer::Yes);
        EXPECT_EQ(s->session.SaveScheme(in(c.target, "net.wgrf"), s->window), SaveOutcome::Failed);
        EXPECT_EQ(ui_.shown().back().text, "Ошибка сохранения схемы. Схема не сохранена.");
        EXPECT_EQ(ui_.shown().back().caption, "Сохранение схемы");
        EXPECT_TRUE(s->session.Changed);
        EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));
        EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
        EXPECT_EQ(snapshot(dir_.path() / "b"), beforeB);
        // The new node's record is still one added since the last save.
        EXPECT_EQ(dbfreadColumns(in("a", "netkrd.dbf"), "STATUS,NAIM"), std::vector<std::string>({"1|Узел"}));
        s.reset();
        emptySchemeFolders();
    }
}

// "Save as" onto a nearly full disk: the scheme file fits, the tables do not all fit. Copied to a
// new name or another directory, or merged into the tables of a scheme of that name, nothing of
// it reaches either directory, the window stays on its old file and tables, and the user is told.
TEST_F(SchemeSaveTest, ASaveAsThatCannotCarryEveryTableChangesNothing)
{
    struct Case {
        const char* what;
        const char* target;
        const char* name;
        bool existing; // a scheme of that name lies there with its tables (the merge path)
    };
    const Case cases[] = {
        {"another directory", "b", "net.wgrf", false},
        {"another name", "a", "plan.wgrf", false},
        {"over a scheme in another directory", "b", "net.wgrf", true},
        {"over a scheme of another name", "a", "plan.wgrf", true},
    };
    for (const Case& c : cases) {
        for (const double share : {0.1, 0.7}) {
            SCOPED_TRACE(std::string(c.what) + ", free space " + std::to_string(share) + " of the tables");
            auto s = drawnScheme(in("a", "net.wgrf"));
            ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
            s->place(3, {50000, -50000}, "Узел");
            s->session.Changed = true;
            if (c.existing) {
                auto other = scheme(in(c.target, c.name));
                other->createNew();
                other->place(0, {0, 0}, "Чужой");
                ASSERT_EQ(other->session.SaveScheme(in(c.target, c.name), other->window), SaveOutcome::Saved);
            }
            size_t tableBytes = 0;
            for (const auto& [name, bytes] : snapshot(dir_.path() / "a"))
                tableBytes += name.starts_with("net") && !name.ends_with(".wgrf") ? bytes.size() : 0;
            const auto beforeA = snapshot(dir_.path() / "a");
            const auto beforeB = snapshot(dir_.path() / "b");
            const std::string captionBefore = s->window.caption;

            FullDiskStorage disk;
            disk.free = static_cast<size_t>(static_cast<double>(tableBytes) * share) + 4096;
            s->session.SetFileStorage(disk);
            ui_.clear();
            if (std::string(c.target) == "b" && c.existing)
                ui_.answerNext(MessageAnswer::Yes);
            EXPECT_EQ(s->session.SaveScheme(in(c.target, c.name), s->window), SaveOutcome::Failed);
            ASSERT_FALSE(ui_.shown().empty());
            EXPECT_EQ(ui_.shown().back().text, "Ошибка сохранения схемы. Схема не сохранена.");
            EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));
            EXPECT_EQ(s->window.caption, captionBefore);
            EXPECT_TRUE(s->session.Changed);
            EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
            EXPECT_EQ(snapshot(dir_.path() / "b"), beforeB);
            EXPECT_EQ(s->session.SchemeTable("krd"), cache_.FindOpenTable(in("a", "netkrd")));
            EXPECT_EQ(dbfreadColumns(in("a", "netkrd.dbf"), "STATUS,NAIM"), std::vector<std::string>({"1|Узел"}));

            // With room again the same save goes through.
            disk.free = SIZE_MAX;
            ui_.clear();
            if (std::string(c.target) == "b" && c.existing)
                ui_.answerNext(MessageAnswer::Yes);
            EXPECT_EQ(s->session.SaveScheme(in(c.target, c.name), s->window), SaveOutcome::Saved);
            const std::string prefix = std::string(c.name).substr(0, std::string(c.name).find('.'));
            EXPECT_EQ(dbfreadColumns(in(c.target, prefix + "krd.dbf"), "STATUS,NAIM"),
                      std::vector<std::string>({"0|Узел"}));
            s.reset();
            emptySchemeFolders();
        }
    }
}

// "Save as" over another scheme whose tables refuse the saved scheme's records as they are merged
// into their staged copies (the disk full under the open-table cache, through which the merge
// writes): the save stops, and its message names the other scheme's table that refused the write,
// as the user knows it, not the staged copy; every file stays as it was, and with room again the
// same save goes through.
TEST_F(SchemeSaveTest, ASaveAsWhoseMergeIsRefusedNamesTheTargetTable)
{
    for (const char* target : {"b", "a"}) {
        SCOPED_TRACE(std::string("over plan.wgrf in ") + target);
        auto s = drawnScheme(in("a", "net.wgrf"));
        ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
        s->session.Changed = true;
        {
            auto other = scheme(in(target, "plan.wgrf"));
            other->createNew();
            other->place(0, {0, 0}, "Чужой");
            ASSERT_EQ(other->session.SaveScheme(in(target, "plan.wgrf"), other->window), SaveOutcome::Saved);
        }
        const auto beforeA = snapshot(dir_.path() / "a");
        const auto beforeB = snapshot(dir_.path() / "b");

        FullDiskStorage disk;
        disk.free = 0;
        dbf::Storage& ownStorage = cache_.UseStorage(disk);
        ui_.clear();
        if (std::string(target) == "b")
            ui_.answerNext(MessageAnswer::Yes); // the other scheme is replaced
        const SaveOutcome outcome = s->session.SaveScheme(in(target, "plan.wgrf"), s->window);
        cache_.UseStorage(ownStorage);
        EXPECT_EQ(outcome, SaveOutcome::Failed);
        ASSERT_FALSE(ui_.shown().empty());
        const ShownMessage& told = ui_.shown().back();
        EXPECT_EQ(told.caption, "Сохранение схемы");
        const std::string lead =
            "Ошибка сохранения схемы. Схема не сохранена.\nОшибка записи в базу данных " + in(target, "");
        ASSERT_TRUE(told.text.starts_with(lead)) << told.text;
        const std::string named = told.text.substr(lead.size(), told.text.find(' ', lead.size()) - lead.size());
        EXPECT_TRUE(named.starts_with("plan") && named.ends_with(".dbf")) << told.text;
        EXPECT_EQ(snapshot(dir_.path() / target).count(named), 1u) << named << " is one of the other scheme's tables";
        EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
        EXPECT_EQ(snapshot(dir_.path() / "b"), beforeB);
        EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));
        EXPECT_TRUE(s->session.Changed);

        if (std::string(target) == "b")
            ui_.answerNext(MessageAnswer::Yes);
        EXPECT_EQ(s->session.SaveScheme(in(target, "plan.wgrf"), s->window), SaveOutcome::Saved);
        EXPECT_EQ(dbfreadColumns(in(target, "plantk.dbf"), "NAIM"), std::vector<std::string>({"ТК-1"}));
        s.reset();
        emptySchemeFolders();
    }
}

// "Save as" under another name whose staged tables, made whole, refuse the writes that finish them
// (the save's Status of the records added since the last save) once opened again: the save stops,
// and its message names the table it was to make, not the staged copy; every file stays as it was.
TEST_F(SchemeSaveTest, ASaveAsWhoseStagedTableRefusesItsFinishNamesTheTable)
{
    auto s = drawnScheme(in("a", "net.wgrf"));
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    s->place(3, {50000, -50000}, "Узел");
    s->session.Changed = true;
    const auto beforeA = snapshot(dir_.path() / "a");

    FullDiskStorage disk;
    disk.refuseOpenedWrites = true;
    s->session.SetFileStorage(disk);
    ui_.clear();
    EXPECT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Failed);
    s->session.SetFileStorage(dbf::disk_storage());
    ASSERT_FALSE(ui_.shown().empty());
    for (const ShownMessage& told : ui_.shown())
        EXPECT_EQ(told.text.find("~"), std::string::npos) << "a staged copy named: " << told.text;
    const ShownMessage& told = ui_.shown().back();
    EXPECT_EQ(told.caption, "Сохранение схемы");
    const std::string lead =
        "Ошибка сохранения схемы. Схема не сохранена.\nОшибка записи в базу данных " + in("b", "plan");
    EXPECT_TRUE(told.text.starts_with(lead)) << told.text;
    EXPECT_EQ(snapshot(dir_.path() / "a"), beforeA);
    EXPECT_TRUE(snapshot(dir_.path() / "b").empty());
    EXPECT_EQ(s->session.FileName, in("a", "net.wgrf"));

    EXPECT_EQ(s->session.SaveScheme(in("b", "plan.wgrf"), s->window), SaveOutcome::Saved);
    EXPECT_EQ(dbfreadColumns(in("b", "plankrd.dbf"), "STATUS,NAIM"), std::vector<std::string>({"0|Узел"}));
}

// A real directory without write access (run as nobody where the test runs with root's rights,
// which ignore it).
TEST_F(SchemeSaveTest, AReadOnlyDirectoryLeavesEveryFileAsItWas)
{
    if (tevra::testing::permissionsAreIgnored()) {
        tevra::testing::expectThisTestPassesAsNobody();
        return;
    }
    auto s = drawnScheme(in("a", "net.wgrf"));
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    s->place(3, {50000, -50000}, "Узел");
    s->session.Changed = true;
    const auto before = snapshot(dir_.path() / "a");
    chmod((dir_.path() / "a").c_str(), 0555);
    EXPECT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Failed);
    chmod((dir_.path() / "a").c_str(), 0755);
    EXPECT_TRUE(s->session.Changed);
    EXPECT_EQ(snapshot(dir_.path() / "a"), before);
}

} // namespace
} // namespace tevra::exchange::testing
