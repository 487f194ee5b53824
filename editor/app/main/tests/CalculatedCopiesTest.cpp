// Records of a calculated scheme copied into another scheme's tables through the real commands:
// "Сохранить фрагмент..", copy and paste into a new scheme, "Вставить фрагмент" with its merge,
// and "Сохранить как.." over an existing table set. The demo is calculated by netcalc first, so
// its tables hold the engine's not-calculated marks (letters N over a field, "NN" in a numeric
// one) beside its numbers; each copy shows no box, and every copied record arrives byte for
// byte (python3-dbfread reads both sides raw) but for the identifiers and the status the copy
// gives anew. A scheme saved under a new name leaves its old tables as its old file was saved:
// a record pasted since then does not stay behind for the next calculation of the old scheme.
#include "DemoWindowFixture.h"

#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/model/document/DocumentHost.h"

#include <QMdiSubWindow>

#include <set>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;
using testing::commandOutput;
using testing::DemoWindowFixture;
using testing::inQuotes;

// The suffixes of the tables whose records belong to entities (the entity table is "").
const std::vector<std::string> kEntityTables = {"",    "pos", "nas", "ctp", "krd", "tk",  "zdv", "obp",
                                                "pot", "zad", "dre", "voz", "uch", "bui", "k-k"};

class CalculatedCopiesTest : public DemoWindowFixture {
protected:
    // The demo as the build wrote it is kept aside (an existing table set to save over), then the
    // demo is calculated.
    void PrepareDemo() override
    {
        fs::copy(demoDir(), dir.path() / "over", fs::copy_options::recursive);
        const std::string calculate = "cd " + inQuotes(dir.path()) + " && " +
                                      inQuotes(fs::path(TEVRA_BINARY_DIR) / "bin" / "netcalc") + " " +
                                      inQuotes(demoDir() / "DEMO") + " > netcalc.out 2>&1";
        ASSERT_EQ(std::system(calculate.c_str()), 0) << calculate;
    }

    std::string shapeId() { return std::to_string(editor->Shape().GetShapeID()); }

    // Every entity table of the source prefix compared with the destination's (and the common
    // data when asked); the number of not-calculated cells copied.
    int compareTables(const fs::path& source, const std::string& sourceShape, const fs::path& destination,
                      const std::string& destinationShape, bool commonData)
    {
        std::vector<std::string> suffixes = kEntityTables;
        if (commonData)
            suffixes.push_back("oid");
        int marks = 0;
        int records = 0;
        for (const std::string& suffix : suffixes) {
            SCOPED_TRACE("table suffix '" + suffix + "'");
            const fs::path from = source.string() + suffix + ".dbf";
            const fs::path to = destination.string() + suffix + ".dbf";
            if (!fs::exists(from))
                continue;
            EXPECT_TRUE(fs::exists(to)) << to;
            const std::string compared =
                commandOutput("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                              "/editor/app/main/tests/compare_copied_records.py " + inQuotes(from) + " " + sourceShape +
                              " " + inQuotes(to) + " " + destinationShape);
            std::istringstream words(compared);
            std::string same;
            int count = 0;
            int cells = 0;
            words >> same >> count >> cells;
            EXPECT_EQ(same, "same") << compared;
            marks += cells;
            records += count;
        }
        EXPECT_GT(records, 30) << "the demo's records were compared";
        return marks;
    }

    // The cells of the section records (and of the records of the objects on sections) of the
    // scheme at `prefix` that name their end objects (their section) by anything but those
    // entities' identifiers in the same tables, one line each, as check_end_ids.py lists them.
    std::string wrongEndIds(const fs::path& prefix, const std::string& shape)
    {
        const std::string checked =
            commandOutput("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                          "/editor/app/main/tests/check_end_ids.py " + inQuotes(prefix) + " " + shape);
        std::istringstream lines(checked);
        std::string word;
        int cells = 0;
        lines >> word >> cells;
        EXPECT_EQ(word, "checked") << checked;
        EXPECT_GE(cells, 34) << "both ends of each of the demo's 17 sections were checked";
        std::string wrong;
        std::getline(lines, word);
        for (std::string line; std::getline(lines, line);)
            wrong += line + "\n";
        return wrong;
    }

    // Pastes the clipboard into `target` at a free place and drops it with Enter.
    void pasteInto(TfrmEdMain& target)
    {
        window->UpdateActions();
        ASSERT_TRUE(window->action("acPaste")->isEnabled());
        window->action("acPaste")->trigger();
        ASSERT_NE(dynamic_cast<DCopiedFragment*>(target.Shape().creation().entity()), nullptr);
        const PixelPoint p = target.Shape().WorldToScreen({0, 0});
        target.frmPaintPaintBoxMouseMove(0, p.x, p.y);
        QTest::keyClick(target.frmPaint()->PaintBox(), Qt::Key_Return);
        ASSERT_EQ(target.Shape().creation().entity(), nullptr) << "dropped and merged";
    }
};

TEST_F(CalculatedCopiesTest, AFragmentSavedFromTheCalculatedSchemeKeepsEveryValue)
{
    selectAll();
    fs::create_directory(dir.path() / "frag");
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return (dir.path() / "frag" / "PART.wgrf").string();
    };
    window->action("acStdSaveFragment")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_TRUE(fs::exists(dir.path() / "frag" / "PART.wgrf"));
    EXPECT_GT(compareTables(demoDir() / "DEMO", shapeId(), dir.path() / "frag" / "PART", "-", true), 100)
        << "the engine's marks arrived with the numbers";
    // The fragment's sections name their ends by the identifiers the fragment gave them.
    EXPECT_EQ(wrongEndIds(dir.path() / "frag" / "PART", "-"), "");
}

TEST_F(CalculatedCopiesTest, TheCalculatedSchemePastedIntoANewSchemeKeepsEveryValue)
{
    selectAll();
    const std::string source = shapeId();
    window->action("acCopy")->trigger();
    TfrmEdMain* target = createScheme(dir.path() / "new");
    ASSERT_NE(target, nullptr) << firstMessage();
    pasteInto(*target);
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    const fs::path prefix = dir.path() / "new" / target->Shape().host().schemeName();
    EXPECT_GT(compareTables(demoDir() / "DEMO", source, prefix, std::to_string(target->Shape().GetShapeID()), false),
              100);
    // The pasted sections name their new ends, not the demo's objects they were copied from.
    EXPECT_EQ(wrongEndIds(prefix, std::to_string(target->Shape().GetShapeID())), "");
}

TEST_F(CalculatedCopiesTest, TheCalculatedSchemeInsertedAsAFragmentAndMergedKeepsEveryValue)
{
    const std::string source = shapeId();
    TfrmEdMain* target = createScheme(dir.path() / "ins");
    ASSERT_NE(target, nullptr) << firstMessage();
    window->action("acStdSave")->trigger();
    ASSERT_NO_FATAL_FAILURE(insertFragment(*target, demoDir() / "DEMO.wgrf"));
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    const fs::path prefix = dir.path() / "ins" / target->Shape().host().schemeName();
    EXPECT_GT(compareTables(demoDir() / "DEMO", source, prefix, std::to_string(target->Shape().GetShapeID()), false),
              100);
    const std::string merged = std::to_string(target->Shape().GetShapeID());
    EXPECT_EQ(wrongEndIds(prefix, merged), "");

    // Closed and opened again, the scheme binds every section to both its ends without a word,
    // and its tables still name them so.
    const std::string path = target->FileName;
    qobject_cast<QMdiSubWindow*>(target->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->OpenSchemePath(fs::path(path).replace_extension().string());
    TfrmEdMain* reopened = window->ActiveEditorWindow();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->FileName, path);
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    int sections = 0;
    for (DEntity* entity : reopened->Shape().layer(kLayerPipes).entities())
        if (auto* pipe = dynamic_cast<DPipe*>(entity)) {
            EXPECT_NE(pipe->startObject(), nullptr);
            EXPECT_NE(pipe->endObject(), nullptr);
            ++sections;
        }
    EXPECT_EQ(sections, 17);
    EXPECT_EQ(wrongEndIds(prefix, merged), "");
}

TEST_F(CalculatedCopiesTest, TheCalculatedSchemeSavedOverAnExistingTableSetKeepsEveryValue)
{
    // The existing set is the demo as the build wrote it, not calculated: the save must bring
    // every calculated value into it.
    const std::string source = shapeId();
    const fs::path over = dir.path() / "over" / "DEMO";
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return over.string() + ".wgrf";
    };
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u) << "the overwrite question, and no box";
    EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::YesNo) << ui.shown()[0].text;
    EXPECT_EQ(editor->FileName, over.string() + ".wgrf");
    EXPECT_GT(compareTables(demoDir() / "DEMO", source, over, source, true), 100);
}

TEST_F(CalculatedCopiesTest, ASchemeSavedUnderANewNameLeavesNoPastedRecordInItsOldTables)
{
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr);
    std::set<int64_t> before;
    for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
        if (entity != nullptr)
            before.insert(entity->entityId());
    editor->Shape().ClearSelection();
    consumer->SetSelected(editor->Shape(), true);
    window->UpdateActions();
    window->action("acCopy")->trigger();
    pasteInto(*editor);
    int64_t pasted = 0;
    for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
        if (entity != nullptr && !before.count(entity->entityId()))
            pasted = entity->entityId();
    ASSERT_NE(pasted, 0);
    EXPECT_EQ(readRecord(demoDir() / "DEMOpot.dbf", pasted)["STATUS"], "1") << "added since the last save";

    fs::create_directory(dir.path() / "moved");
    const fs::path moved = dir.path() / "moved" / "MOVED";
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return moved.string() + ".wgrf";
    };
    window->menuItem("mnSaveAs")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(readRecord(moved.string() + "pot.dbf", pasted)["STATUS"], "0") << "saved with the new scheme";
    EXPECT_TRUE(readRecord(demoDir() / "DEMOpot.dbf", pasted).empty())
        << "the old scheme's file never had it: its tables keep no record of it";
    EXPECT_TRUE(readRecord(demoDir() / "DEMO.dbf", pasted).empty());
    EXPECT_EQ(readRecord(demoDir() / "DEMOpot.dbf", consumer->entityId())["STATUS"], "0")
        << "the old scheme's own records stay";
}

} // namespace
} // namespace tevra::app
