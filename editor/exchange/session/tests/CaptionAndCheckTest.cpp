// Caption expressions and the database check on a real heat-network scheme: the default captions
// show values read from the records (the expected lines worked out by hand from the dBASE STR
// and IIF rules), a result-text file with a bad expression lists it once, and the check marks the
// records without an entity, keeps one common-data record and reports a failure as one.
#include "DbfreadColumns.h"
#include "SessionFixture.h"

#include "editor/exchange/restext/ResTextFile.h"
#include "editor/exchange/session/DatabaseCheck.h"
#include "editor/model/texts/Text.h"
#include "platform/dbf/testsupport/read_counting_storage.h"
#include "tevra/dbf/record_scan.h"

namespace tevra::exchange::testing {
namespace {

using model::DObject;
using model::DText;

std::string ansi(const std::string& utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

std::vector<std::string> captionLines(const model::DEntity& entity)
{
    const auto* text = dynamic_cast<const DText*>(entity.caption());
    return text != nullptr ? text->textParams().lines : std::vector<std::string>{};
}

void writeFields(model::DShape& shape, const model::DEntity& entity, dbf::Table& table,
                 const std::vector<std::pair<const char*, const char*>>& values)
{
    ASSERT_TRUE(entity.SeekRecord(shape, &table));
    for (const auto& [field, value] : values)
        ASSERT_TRUE(storage::SetFieldText(table, field, value).ok()) << field;
    table.unlock();
}

class CaptionTest : public SessionTestBase {};

TEST_F(CaptionTest, DefaultCaptionsShowTheRecordsValues)
{
    auto s = scheme(in("a", "net.wgrf"));
    s->createNew();
    EXPECT_TRUE(s->window.errorLists.empty()); // the built-in expressions all parse
    DObject& source = s->place(0, {-100000, 0}, "Котельная");
    DObject& valve = s->place(5, {0, 0}, "Узел-5");
    model::DPipe* section = model::testing::drawSection(*s->shape, source, {}, valve);
    ASSERT_NE(section, nullptr);
    writeFields(*s->shape, *section, s->table("uch"),
                {{"F_DLINA", "120.4"}, {"F_DIAM", "150"}, {"B_DLINA", "80"}, {"B_DIAM", "125"}});
    writeFields(*s->shape, valve, s->table("zdv"),
                {{"PRIZN_F", "0"},
                 {"PRESS_F", "150.5"},
                 {"GEO_OTM", "121.5"},
                 {"PRIZN_B", "1"},
                 {"PRESS_B", "130"},
                 {"RASH_WATER", "7.2"}});
    s->shape->UpdateCaptions();

    // The heat source: its name alone.
    EXPECT_EQ(captionLines(source), std::vector<std::string>({ansi("Котельная")}));
    // STR(120.4,4,0) = " 120", STR(150,4,0) = " 150"; STR(80,4,0) = "  80", STR(125,4,0) = " 125";
    // each line trimmed.
    EXPECT_EQ(captionLines(*section), std::vector<std::string>({"120/ 150", "80/ 125"}));
    // PRIZN_F 0: "Hп=" + STR(150.5 - 121.5, 6, 1) = "Hп=  29.0"; PRIZN_B 1: two blanks, no line;
    // 7.2 / 3.6 = 2 as STR(.., 5, 3) = "2.000".
    EXPECT_EQ(captionLines(valve), std::vector<std::string>({ansi("Узел-5"), ansi("Hп=  29.0"), "q=2.000"}));
    EXPECT_EQ(section->caption()->kind(), 10);
    EXPECT_EQ(source.caption()->kind(), 9);
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(CaptionTest, ABadExpressionIsListedOnceAndGivesABlankLine)
{
    // A scheme result-text file: the heat source's caption is its name and a field it lacks.
    {
        auto s = scheme(in("a", "net.wgrf"));
        s->createNew();
        ResTextDescriptions captions = s->session.Captions();
        captions.ObjectTextDescriptions[0]->expressions = {"NAIM", "NOSUCHFIELD+1"};
        std::ofstream(in("a", "net.rst"), std::ios::binary) << EncodeResTextFile(captions);
    }
    auto s = scheme(in("a", "net.wgrf"));
    s->createNew();
    ASSERT_EQ(s->window.errorLists.size(), 1u);
    const std::string sourceSymbol = toUtf8(CodePage::Ansi1251, library_.objectSymbolName(0));
    EXPECT_EQ(s->window.errorLists[0], std::vector<std::string>({"Ошибка в выражении для надписи над объектом " +
                                                                 sourceSymbol + ": NOSUCHFIELD+1"}));
    // A new object's caption reports the bad expression in a box.
    DObject& source = s->place(0, {0, 0}, "Котельная");
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].caption, "Создание надписи над объектом");
    ui_.clear();
    s->shape->UpdateCaptions();
    EXPECT_EQ(captionLines(source), std::vector<std::string>({ansi("Котельная"), "   "}));
    // Rebuilding every caption reports nothing; the error list is not shown again either.
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(s->window.errorLists.size(), 1u);
}

TEST_F(CaptionTest, ResultTextFilesAreReadInTheirOrderAndADamagedOneKeepsWhatWasRead)
{
    auto s = scheme(in("a", "net.wgrf"));
    s->createNew();
    ResTextDescriptions captions = s->session.Captions();
    captions.ObjectTextDescriptions[0]->expressions = {"\"A\""};
    captions.SectionTextDescription->expressions = {"\"S\""};
    captions.BuildingTextDescription->expressions = {"\"B\""};
    captions.ConstructionTextDescriptions[1]->expressions = {"\"K\""};
    const std::string bytes = EncodeResTextFile(captions);

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> section;
        std::vector<std::string> construction;
        const char* message;
    };
    const Case cases[] = {
        {"whole file", bytes, {"\"S\""}, {"\"K\""}, nullptr},
        {"cut inside the construction part",
         bytes.substr(0, bytes.size() - 2),
         {"\"S\""},
         {"NAIM"},
         "Ошибка чтения информации из файла "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResTextDescriptions read = s->session.Captions();
        ui_.clear();
        std::ofstream(in("a", "x.rst"), std::ios::binary) << c.bytes;
        EXPECT_TRUE(ReadResTextFile(read, in("a", "x.rst")));
        EXPECT_EQ(read.SectionTextDescription->expressions, c.section);
        EXPECT_EQ(read.ConstructionTextDescriptions[1]->expressions, c.construction);
        EXPECT_EQ(ui_.shown().empty(), c.message == nullptr);
        if (c.message != nullptr) {
            EXPECT_EQ(ui_.shown()[0].text, c.message + in("a", "x.rst"));
        }
    }
    ui_.clear();
    ResTextDescriptions missing = s->session.Captions();
    EXPECT_FALSE(ReadResTextFile(missing, in("a", "none.rst")));
    EXPECT_EQ(ui_.shown().at(0).text, "Нет доступа к файлу " + in("a", "none.rst"));
}

class DatabaseCheckTest : public SessionTestBase {
protected:
    // A saved scheme with two objects; the chamber then loses its entity behind the tables' back
    // (a record of an object no longer drawn), and the common data gets a second record of the
    // scheme and one of another scheme.
    std::unique_ptr<TestScheme> damagedScheme()
    {
        auto s = scheme(in("a", "net.wgrf"));
        s->createNew();
        s->place(0, {-100000, 0}, "Котельная");
        s->place(4, {0, 0}, "ТК-1");
        EXPECT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
        dbf::Table& tk = s->table("tk");
        EXPECT_EQ(tk.select_tag(""), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(tk.top(), tevra::dbf::ErrorCode::Ok);
        EXPECT_TRUE((storage::SetFieldText(tk, "EntityID", "777")).ok());
        tk.unlock();
        dbf::Table& entities = s->table("");
        EXPECT_EQ(entities.select_tag(""), tevra::dbf::ErrorCode::Ok);
        for (tevra::dbf::ErrorCode moved = entities.top(); moved == tevra::dbf::ErrorCode::Ok && !entities.eof();
             moved = entities.skip())
            if (storage::TrimmedField(entities, "Add1") == model::testing::oemText("ТК-1")) {
                EXPECT_TRUE((storage::SetFieldText(entities, "EntityID", "777")).ok());
                entities.unlock();
            }
        dbf::Table& oid = s->table("oid");
        const std::string shapeId = std::to_string(s->shape->GetShapeID());
        for (const char* id : {"555", shapeId.c_str()}) {
            EXPECT_EQ(oid.append_blank(), tevra::dbf::ErrorCode::Ok);
            EXPECT_TRUE((storage::SetFieldText(oid, "ShapeID", id)).ok());
            oid.unlock();
        }
        return s;
    }
};

TEST_F(DatabaseCheckTest, RecordsWithoutAnEntityAreMarkedAndOneCommonRecordStays)
{
    auto s = damagedScheme();
    const std::string shapeId = std::to_string(s->shape->GetShapeID());
    EXPECT_EQ(dbfreadColumns(in("a", "netoid.dbf"), "SHAPEID").size(), 3u);
    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes);
    s->window.modified = true;
    s->session.CheckDatabase(s->window);

    ASSERT_EQ(ui_.shown().size(), 2u);
    EXPECT_EQ(ui_.shown()[0].text, "Откат назад будет невозможен.\r\nПродолжить?");
    EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui_.shown()[1].text, "Проверка баз данных завершена");
    EXPECT_EQ(ui_.shown()[1].caption, "Проверка");
    EXPECT_TRUE(s->session.Changed);
    EXPECT_EQ(s->window.clearings, std::vector<bool>({true, true}));
    EXPECT_EQ(s->window.repaints, 1);
    // The chamber's old record (EntityID 777) is deleted in its table and in the entity table;
    // the chamber's records are written anew.
    const auto tk = dbfreadColumns(in("a", "nettk.dbf"), "ENTITYID");
    const std::string chamberId = std::to_string(s->shape->layer(model::kLayerObjects).GetEntity(1)->entityId());
    EXPECT_EQ(tk, std::vector<std::string>({chamberId}));
    for (const std::string& line : dbfreadColumns(in("a", "net.dbf"), "ENTITYID"))
        EXPECT_NE(line, "777");
    // One common-data record of the scheme is left.
    EXPECT_EQ(dbfreadColumns(in("a", "netoid.dbf"), "SHAPEID"), std::vector<std::string>({shapeId}));
}

TEST_F(DatabaseCheckTest, AnsweringNoChangesNothing)
{
    auto s = damagedScheme();
    const auto before = snapshot(dir_.path() / "a");
    ui_.clear();
    ui_.answerNext(MessageAnswer::No);
    s->session.CheckDatabase(s->window);
    EXPECT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(s->window.clearings, std::vector<bool>({true})); // only the save's
    EXPECT_EQ(snapshot(dir_.path() / "a"), before);
}

TEST_F(DatabaseCheckTest, ACheckThatFailsIsReportedAsFailed)
{
    // The scheme's tables live on a disk that fills up before the check.
    FullDiskStorage disk;
    storage::TableCache cache(disk);
    auto s = std::make_unique<TestScheme>(cache, programDir(), library_, in("a", "net.wgrf"));
    s->createNew();
    s->place(0, {0, 0}, "Котельная");
    ASSERT_EQ(s->session.SaveScheme(in("a", "net.wgrf"), s->window), SaveOutcome::Saved);
    dbf::Table& oid = s->table("oid");
    EXPECT_EQ(oid.append_blank(), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE((storage::SetFieldText(oid, "ShapeID", "555")).ok());
    oid.unlock();
    disk.room = 0;
    ui_.clear();
    ui_.answerNext(MessageAnswer::Yes);
    s->session.CheckDatabase(s->window);
    // The question, the records' refused writes told once (the disk is full), then the check
    // reported as not done.
    ASSERT_EQ(ui_.shown().size(), 3u);
    EXPECT_EQ(ui_.shown()[1].kind, MessageKind::Error);
    EXPECT_TRUE(ui_.shown()[1].text.starts_with("Ошибка записи в базу данных ")) << ui_.shown()[1].text;
    EXPECT_TRUE(ui_.shown()[1].text.ends_with("(-63)")) << ui_.shown()[1].text;
    EXPECT_EQ(ui_.shown()[2].kind, MessageKind::Error);
    EXPECT_EQ(ui_.shown()[2].caption, "Проверка");
    EXPECT_TRUE(ui_.shown()[2].text.starts_with("Проверка баз данных не завершена: ")) << ui_.shown()[2].text;
    disk.room = SIZE_MAX;
    s.reset();
}

// Each walk of the check reads its table a block of records at a time (RecordScan's 64 KiB), not a
// field of each record per read: with nothing to mark, a table's reads are its blocks, however many
// records it holds.
TEST_F(DatabaseCheckTest, EachWalkReadsItsTableABlockOfRecordsAtATime)
{
    dbf::testing::ReadCountingStorage counter;
    storage::TableCache cache(counter);
    std::string chamberId, shapeId;
    {
        TestScheme made(cache, programDir(), library_, in("a", "net.wgrf"));
        made.createNew();
        made.place(0, {-100000, 0}, "Котельная");
        chamberId = std::to_string(made.place(4, {0, 0}, "ТК-1").entityId());
        shapeId = std::to_string(made.shape->GetShapeID());
        ASSERT_EQ(made.session.SaveScheme(in("a", "net.wgrf"), made.window), SaveOutcome::Saved);
    }
    // More records of the chamber in its kind table and in the entity table: they belong to an
    // entity of the scheme, so the check marks none of them. The records go in first and the
    // index is rebuilt once: upkeep on each append takes far longer.
    constexpr int kMore = 1000;
    struct Walked {
        const char* suffix;
        std::vector<std::pair<const char*, std::string>> values;
    };
    const Walked walked[] = {{"tk", {{"EntityID", chamberId}, {"ShapeID", shapeId}}},
                             {"", {{"EntityID", chamberId}, {"LNumber", std::to_string(model::kLayerObjects)}}}};
    for (const Walked& w : walked) {
        dbf::OpenOptions withoutIndex;
        withoutIndex.open_index = false;
        auto table = dbf::Table::open(in("a", std::string("net") + w.suffix), withoutIndex);
        ASSERT_TRUE(table);
        dbf::Record record = table->blank_record();
        for (const auto& [field, value] : w.values)
            ASSERT_EQ(record.set_text(table->field_index(field), value), dbf::ErrorCode::Ok);
        for (int i = 0; i < kMore; ++i)
            ASSERT_EQ(table->append(record), dbf::ErrorCode::Ok);
        ASSERT_EQ(table->open_index(), dbf::ErrorCode::Ok);
        ASSERT_EQ(table->reindex(), dbf::ErrorCode::Ok);
    }
    // The scheme opened again: every table of the check opened through the counting storage.
    TestScheme s(cache, programDir(), library_, in("a", "net.wgrf"));
    s.open();

    counter.reset();
    CheckSchemeDatabase(*s.shape, s.session.Tables(), cache, s.session.GetSchemeDir(), library_.networkObjectCount());

    // Besides the blocks: the record count read anew at the end of the records, and for the common
    // data the pack, which reads the table again to write it anew.
    const std::pair<const char*, int> besides[] = {{"tk", 3}, {"", 3}, {"oid", 8}};
    for (const auto& [suffix, extra] : besides) {
        dbf::Table& table = s.table(suffix);
        const std::int64_t records = table.record_count();
        const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / table.structure().record_length;
        const std::int64_t blocks = (records + perBlock - 1) / perBlock;
        const int reads = counter.reads(std::string("net") + suffix + ".dbf");
        EXPECT_GE(reads, blocks) << table.file_name();
        EXPECT_LE(reads, blocks + extra) << records << " records of " << table.file_name();
    }
    EXPECT_EQ(s.table("tk").record_count(), kMore + 1);
}

} // namespace
} // namespace tevra::exchange::testing
