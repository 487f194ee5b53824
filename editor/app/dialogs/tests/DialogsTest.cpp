// The scheme and file dialogs offscreen: their checks and messages, the scheme list on a real
// "objects" table, the fragment layers, the tool bars; and a picture of each dialog.
#include "editor/app/dialogs/InsertFragmentDialog.h"
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/dialogs/ToolBarsDialog.h"

#include "editor/app/main/tests/AppTestSupport.h"
#include "product/schemalib/schema.h"
#include "product/tablewriter/schema_table.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"
#include "tools/testsupport/ThreadReads.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

#include <filesystem>
#include <fstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;

// dir and ui come from MainWindowFixture. The tests use dir as the program and product folder, and
// ui as the record of messages shown through the UI services.
class DialogsTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Two library files in the folder. The new-scheme test expects the combo to list exactly
        // these two.
        std::ofstream(dir.path() / "HEAT.CML") << "x";
        std::ofstream(dir.path() / "default.cml") << "x";
    }
    void makeSchemeList(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // The built-in "objects" layout. create_table writes objects.dbf into dir, where the
        // dialogs look for the scheme list.
        const schema::Table& layout = *schema::Schema::builtin().find("objects");
        auto table = product::create_table(layout, (dir.path() / "objects").string(), false);
        // Each pair becomes one live record, with the code in FILENAME and the name in COMMENT.
        for (const auto& [code, comment] : rows)
            product::append_record(*table, layout, {{"FILENAME", code}, {"COMMENT", comment}}, false, "row");
    }
    // Gives an empty string when fewer messages were shown, so a case expecting no message
    // compares with "".
    std::string messageText(size_t i = 0) const { return i < ui.shown().size() ? ui.shown()[i].text : std::string(); }
    static void picture(QWidget& dialog, const char* name)
    {
        // adjustSize runs before grab, so even a dialog that was never shown is pictured at its
        // laid-out size.
        dialog.adjustSize();
        dialog.grab().toImage().save(
            testing::testOutputPath(QStringLiteral("dialog_%1.png").arg(QString::fromUtf8(name))));
    }
    // Has a trailing slash, because the expected paths are built by appending, as in productDir()
    // + "Project/NEW__".
    std::string productDir() const { return dir.path().string() + "/"; }
};

TEST_F(DialogsTest, NewSchemeRefusesAnExistingFileWithItsPath)
{
    fs::create_directory(dir.path() / "net");
    std::ofstream(dir.path() / "net" / "plan.wgrf") << "x";
    TfrmNewSchemeDlg dialog;
    dialog.Edit1()->setText(QStringLiteral("plan"));
    // The folder with and without a trailing separator must give the same scheme path.
    for (const std::string& folder : {(dir.path() / "net").string(), (dir.path() / "net").string() + "/"}) {
        dialog.SetDirectory(folder);
        EXPECT_EQ(dialog.SchemePath(), (dir.path() / "net" / "plan.wgrf").string()) << folder;
    }
    bool accepted = true;
    // The runner clicks OK and records the result. The file already exists, so the dialog stays
    // open and Execute returns false.
    EXPECT_FALSE(dialog.Execute([&](QDialog& d) {
        static_cast<TfrmNewSchemeDlg&>(d).OkBtn()->click();
        accepted = d.result() == QDialog::Accepted;
        return accepted;
    }));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(messageText(), "Схема " + (dir.path() / "net" / "plan.wgrf").string() + " уже существует");
    EXPECT_EQ(dialog.cmbCmlName()->count(), 2) << "the libraries of the program directory";
    EXPECT_EQ(dialog.cmbCmlName()->currentIndex(), 1);

    // A name with no file yet passes, and Execute returns true.
    dialog.Edit1()->setText(QStringLiteral("second"));
    EXPECT_TRUE(dialog.Execute([&](QDialog& d) {
        static_cast<TfrmNewSchemeDlg&>(d).OkBtn()->click();
        return d.result() == QDialog::Accepted;
    }));
    picture(dialog, "new_scheme");
}

TEST_F(DialogsTest, NewSchemeMakesTheFolderOfTheTypedName)
{
    TfrmNewSchemeDlg dialog;
    dialog.SetDirectory(dir.path().string());
    dialog.Edit1()->setText(QStringLiteral("district"));
    // Button1Click makes a folder named after the typed name inside the directory, then moves
    // Directory into it.
    dialog.Button1Click();
    EXPECT_TRUE(fs::is_directory(dir.path() / "district"));
    EXPECT_EQ(dialog.Directory(), (dir.path() / "district").string());
    EXPECT_EQ(dialog.SchemePath(), (dir.path() / "district" / "district.wgrf").string());
}

TEST_F(DialogsTest, SaveFragmentCodes)
{
    // The codes are stored padded to five characters, one of them in lower case, for the
    // case-insensitive duplicate check.
    makeSchemeList({{"ab___", "first"}, {"XY1__", "second"}});
    TfrmSave_Fragment dialog;
    struct Case {
        const char* typed;
        bool accepted;
        std::string message;
    };
    // Every case runs the same dialog object, so Execute's reset between runs is tested too. "NEW"
    // comes last so that the fields checked afterwards hold its results.
    const Case cases[] = {
        {"", false, "Код схемы не введен"},
        {"   ", false, "Код схемы не введен"},
        {"AB", false, "Неуникальный код схемы AB___"}, // stored in lower case
        {"../x", false, kSchemeCodeCharactersText},
        {"a b", false, kSchemeCodeCharactersText},
        {"a/b", false, kSchemeCodeCharactersText},
        {"a.b", false, kSchemeCodeCharactersText},
        {"a\\b", false, kSchemeCodeCharactersText},
        {"C:x", false, kSchemeCodeCharactersText},
        {"x*", false, kSchemeCodeCharactersText},
        {"Узел", false, kSchemeCodeCharactersText}, // becomes a folder name: Latin letters only
        {"NEW", true, ""},
    };
    for (const Case& c : cases) {
        // Messages are cleared per case, so messageText() reads only this case's message.
        ui.clear();
        const bool accepted = dialog.Execute(productDir(), [&](QDialog& d) {
            auto& form = static_cast<TfrmSave_Fragment&>(d);
            form.edFileName()->setText(QString::fromUtf8(c.typed));
            form.edComment()->setText(QStringLiteral("Квартал"));
            form.btnOK()->click();
            return d.result() == QDialog::Accepted;
        });
        EXPECT_EQ(accepted, c.accepted) << c.typed;
        EXPECT_EQ(messageText(), c.message) << c.typed;
    }
    // These are the results of the last, accepted case. "NEW" was padded with two "_".
    EXPECT_EQ(dialog.Code, "NEW__");
    EXPECT_EQ(dialog.FragmentDir, productDir() + "Project/NEW__");
    EXPECT_EQ(dialog.FragmentPath, productDir() + "Project/NEW__/NEW__.wgrf");
    EXPECT_EQ(dialog.edFileName()->maxLength(), 5);
    EXPECT_EQ(dialog.edComment()->maxLength(), 70);

    // The accepted code is added to the list and read back as the third and last entry.
    EXPECT_TRUE(AppendSchemeCode(productDir(), dialog.Code, "Квартал"));
    const auto entries = ReadSchemeList(productDir());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ(entries->back().code, "NEW__");
    EXPECT_EQ(entries->back().comment, "Квартал");
    picture(dialog, "save_fragment");
}

// A list another program holds locked refuses the new record: the add fails (the save-fragment
// command then says so) instead of passing for done with nothing written.
TEST_F(DialogsTest, AListThatRefusesTheNewRecordFailsTheAdd)
{
    makeSchemeList({{"ab___", "first"}});
    // A second handle on the same file takes its lock, so the append through AppendSchemeCode has
    // to fail.
    auto other = dbf::Table::open(productDir() + "objects.dbf");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lock_file(), dbf::ErrorCode::Ok);
    EXPECT_FALSE(AppendSchemeCode(productDir(), "NEW__", "Квартал"));
    other->unlock();
    const auto entries = ReadSchemeList(productDir());
    ASSERT_TRUE(entries);
    // After the failed add, the list still holds only its first record.
    EXPECT_EQ(entries->size(), 1u) << "nothing half-written";
    EXPECT_TRUE(AppendSchemeCode(productDir(), "NEW__", "Квартал")) << "once the other program lets go";
}

// The list is read a block of records at a time: its live records in record order, however many.
TEST_F(DialogsTest, TheSchemeListIsReadABlockOfRecordsAtATime)
{
    // 3000 records, with every i where i % 7 == 3 deleted: 429 deleted and 2571 live. live
    // collects the live codes in record order.
    constexpr int kSchemes = 3000;
    const schema::Table& layout = *schema::Schema::builtin().find("objects");
    std::vector<std::string> live;
    {
        auto table = product::create_table(layout, (dir.path() / "objects").string(), false);
        // The appends are made while this handle holds the file lock. The block ends before the
        // list is read through a new handle.
        ASSERT_EQ(table->lock_file(), dbf::ErrorCode::Ok);
        for (int i = 0; i < kSchemes; ++i) {
            const std::string code = "S" + std::to_string(i);
            const bool deleted = i % 7 == 3;
            product::append_record(*table, layout, {{"FILENAME", code}, {"COMMENT", "row"}}, deleted, "row");
            if (!deleted)
                live.push_back(code);
        }
    }
    auto table = dbf::Table::open(productDir() + "objects.dbf");
    ASSERT_TRUE(table);
    // Records per read block, then the block count by rounding up. For example, 3000 records at
    // 100 per block make 30 blocks, and 3001 would make 31.
    const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / table->structure().record_length;
    const std::int64_t blocks = (table->record_count() + perBlock - 1) / perBlock;

    // Reads are counted as the change in a per-thread counter around ReadSchemeList alone.
    const std::int64_t before = tevra::testing::threadReadCalls();
    const auto entries = ReadSchemeList(productDir());
    const std::int64_t reads = tevra::testing::threadReadCalls() - before;

    ASSERT_TRUE(entries);
    std::vector<std::string> codes;
    for (const SchemeListEntry& entry : *entries)
        codes.push_back(entry.code);
    EXPECT_EQ(codes, live);
    // The blocks, the header and field descriptors read at the open, and the count read anew.
    EXPECT_GE(reads, blocks);
    // At most six reads above the block count, for the header, the field descriptors and the fresh
    // record count.
    EXPECT_LE(reads, blocks + 6) << blocks << " blocks";
}

TEST_F(DialogsTest, SaveFragmentWithoutTheListIsRefused)
{
    TfrmSave_Fragment dialog;
    // There is no objects table here, and the runner throws if it is ever called. This proves
    // Execute stops before the dialog runs.
    EXPECT_FALSE(dialog.Execute(productDir(), [](QDialog&) -> bool { throw std::logic_error("must not run"); }));
    EXPECT_EQ(messageText(), "Сохранение фрагмента невозможно.\nОшибка открытия списка схем.");
    EXPECT_EQ(ui.shown()[0].caption, "Сохранить фрагмент");
}

TEST_F(DialogsTest, ChooseASchemeFromTheList)
{
    TfrmOpen_Scheme dialog;
    // With no table yet, the open fails.
    EXPECT_FALSE(dialog.Execute(productDir()));
    EXPECT_EQ(messageText(), "Ошибка открытия списка схем.");
    EXPECT_EQ(ui.shown()[0].caption, "Открыть схему");

    // An empty table opens but has no schemes, and SchemePath stays empty.
    makeSchemeList({});
    ui.clear();
    EXPECT_FALSE(dialog.Execute(productDir()));
    EXPECT_EQ(messageText(), "Список схем пуст");
    EXPECT_TRUE(dialog.SchemePath.empty());

    // The table is removed and made again with two rows.
    fs::remove(dir.path() / "objects.dbf");
    makeSchemeList({{"DEMO1", "Демонстрационная сеть"}, {"KV2__", "Квартал 2"}});
    EXPECT_TRUE(dialog.Execute(productDir(), [](QDialog& d) {
        auto& form = static_cast<TfrmOpen_Scheme&>(d);
        EXPECT_EQ(form.DBGrid()->rowCount(), 2);
        EXPECT_EQ(form.DBGrid()->item(1, 1)->text(), QStringLiteral("Квартал 2"));
        // The runner makes the second row current and returns true, as an OK would.
        form.DBGrid()->setCurrentCell(1, 0);
        return true;
    }));
    EXPECT_EQ(dialog.SchemePath, productDir() + "Project/KV2__/KV2__");
    // A cancel on the next run still sets the path, from row 0, which Execute makes current before
    // running.
    EXPECT_FALSE(dialog.Execute(productDir(), [](QDialog&) { return false; }));
    EXPECT_EQ(dialog.SchemePath, productDir() + "Project/DEMO1/DEMO1") << "also after cancel";
    picture(dialog, "choose_scheme");
}

TEST_F(DialogsTest, FragmentLayers)
{
    std::vector<std::string> names;
    // One name per layer, since the dialog is built with a name for each layer.
    for (int i = 0; i < kFragmentLayerCount; ++i)
        names.push_back("Слой " + std::to_string(i));
    TfrmInsertFragment dialog(names);
    std::vector<int> chosen;
    // Entities only on the network layers: their items cannot be unchecked, and they are inserted.
    std::array<int, kFragmentLayerCount> network{};
    // Entities are placed only on layers 4, 5, 6 and 9.
    network[4] = 2;
    network[5] = 1;
    network[6] = 3;
    network[9] = 3;
    EXPECT_TRUE(dialog.Execute(network, chosen, [](QDialog& d) {
        static_cast<TfrmInsertFragment&>(d).BitBtn1()->click();
        return d.result() == QDialog::Accepted;
    }));
    EXPECT_TRUE(ui.shown().empty());
    // chosen holds one flag per layer, 13 in all.
    ASSERT_EQ(chosen.size(), 13u);
    EXPECT_EQ(chosen[6], 1);
    // Every layer with entries unchecked: nothing is chosen, and the dialog says so.
    std::array<int, kFragmentLayerCount> primitives{};
    primitives[3] = 2;
    TfrmInsertFragment unchecked(names);
    EXPECT_FALSE(unchecked.Execute(primitives, chosen, [](QDialog& d) {
        auto& form = static_cast<TfrmInsertFragment&>(d);
        // The only layer with entities is unchecked before OK, so nothing is chosen and the dialog
        // refuses.
        form.clbAvailableLayers()->item(3)->setCheckState(Qt::Unchecked);
        form.BitBtn1()->click();
        return d.result() == QDialog::Accepted;
    }));
    EXPECT_EQ(messageText(), "Количество выбранных объектов равно нулю");
    EXPECT_EQ(ui.shown()[0].caption, "Вставить фрагмент");
    ui.clear();

    std::array<int, kFragmentLayerCount> counts{};
    // Entities on layers 0, 7 and 11. The runner presses item 7, then unchecks it.
    counts[0] = 4;
    counts[7] = 2;
    counts[11] = 2;
    EXPECT_TRUE(dialog.Execute(counts, chosen, [](QDialog& d) {
        auto& form = static_cast<TfrmInsertFragment&>(d);
        EXPECT_EQ(form.clbAvailableLayers()->item(0)->text(), QStringLiteral("Слой 0 [4]"));
        EXPECT_FALSE(form.clbAvailableLayers()->item(11)->flags() & Qt::ItemIsEnabled) << "captions are not chosen";
        EXPECT_FALSE(form.clbAvailableLayers()->item(1)->flags() & Qt::ItemIsEnabled) << "an empty layer";
        form.PressItem(7);
        form.clbAvailableLayers()->item(7)->setCheckState(Qt::Unchecked);
        form.BitBtn1()->click();
        return d.result() == QDialog::Accepted;
    }));
    ASSERT_EQ(chosen.size(), 13u);
    EXPECT_EQ(chosen[0], 1);
    EXPECT_EQ(chosen[7], 0);
    EXPECT_EQ(chosen[11], 0) << "the constructions' captions follow the constructions";
    EXPECT_EQ(chosen[4], 1);
    picture(dialog, "fragment_layers");
}

TEST_F(DialogsTest, ToolBarsShownHiddenAndFixed)
{
    // A 200x30 bar on a 1024x768 screen. x=2000 lies past the width, y=900 past the height, and
    // (-5,-5) is off on both axes.
    const struct {
        QPoint topLeft;
        std::optional<QRect> place;
    } cases[] = {
        {{100, 50}, std::nullopt},           {{-300, 50}, QRect(0, 50, 200, 30)},
        {{2000, 50}, QRect(0, 50, 200, 30)}, {{100, 900}, QRect(100, 0, 200, 30)},
        {{-5, -5}, QRect(0, 0, 200, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmSetToolBars::OffScreenPlacement(c.topLeft, QSize(200, 30), QSize(1024, 768)), c.place);

    // The window is shown, so the bars' visibility is real when the dialog reads it.
    window->show();
    // Bar 0 and then bars 2 onward, leaving out bar 1, which gives the seven items the constructor
    // expects.
    std::vector<QToolBar*> bars{window->ToolBars()[0]};
    for (size_t i = 2; i < window->ToolBars().size(); ++i)
        bars.push_back(window->ToolBars()[i]);
    TfrmSetToolBars dialog(bars, false);
    ASSERT_EQ(dialog.clbToolBars()->count(), 7);
    EXPECT_EQ(dialog.clbToolBars()->item(0)->text(), bars[0]->windowTitle());
    bool fixedApplied = false;
    EXPECT_TRUE(dialog.Execute([&](bool fixed) { fixedApplied = fixed; },
                               [](QDialog& d) {
                                   auto& form = static_cast<TfrmSetToolBars&>(d);
                                   // Item 2 is unchecked and fixing is turned on. After OK,
                                   // bars[2] is hidden, bars[1] stays shown, and applyFixed
                                   // receives true.
                                   form.clbToolBars()->item(2)->setCheckState(Qt::Unchecked);
                                   form.cbFixToolBars()->setChecked(true);
                                   return true;
                               }));
    EXPECT_TRUE(bars[2]->isHidden());
    EXPECT_FALSE(bars[1]->isHidden());
    EXPECT_TRUE(fixedApplied);
    picture(dialog, "tool_bars");
}

TEST_F(DialogsTest, ImportAboutAndErrorList)
{
    TfrmImportDlg importDialog;
    QString askedTitle, askedFilter;
    // The chooser is replaced: it records the title and filter it was given and returns a fixed
    // path, with no file dialog.
    importDialog.chooseFile = [&](const QString& title, const QString& filter) -> std::optional<QString> {
        askedTitle = title;
        askedFilter = filter;
        return QStringLiteral("/data/plan.dxf");
    };
    bool okBeforeAFile = true;
    bool okWithTheFile = false;
    QWidget* focusAfterTheChoice = nullptr;
    EXPECT_TRUE(importDialog.Execute(QStringLiteral("Импорт DXF"), 2, [&](QDialog& d) {
        auto& form = static_cast<TfrmImportDlg&>(d);
        // Shown, activated and with events processed, so the focus checks below see real focus.
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        okBeforeAFile = form.btnOk()->isEnabled();
        // Focus is put on "..." as a click on it would leave it, before the choice is made.
        form.button1()->setFocus(); // as after a click on "..."
        form.Button1Click();
        okWithTheFile = form.btnOk()->isEnabled();
        focusAfterTheChoice = QApplication::focusWidget();
        form.hide();
        return true;
    }));
    // OK (the default button, Enter) waits for a file: without one it would close on nothing. Once
    // the file is chosen, Enter goes to OK and not again to "...".
    EXPECT_FALSE(okBeforeAFile);
    EXPECT_TRUE(okWithTheFile);
    EXPECT_EQ(focusAfterTheChoice, importDialog.btnOk());
    EXPECT_EQ(importDialog.windowTitle(), QStringLiteral("Импорт DXF"));
    EXPECT_EQ(askedTitle, QStringLiteral("Импорт DXF"));
    EXPECT_EQ(askedFilter, QStringLiteral("Autocad DXF (*.dxf)"));
    EXPECT_EQ(importDialog.edImportFileName()->text(), QStringLiteral("/data/plan.dxf"));
    EXPECT_TRUE(importDialog.edImportFileName()->isReadOnly());
    picture(importDialog, "import");
    // Shown again, the dialog starts with no file, and OK waits again.
    EXPECT_FALSE(importDialog.Execute(QStringLiteral("Импорт DXF"), 2, [&](QDialog& d) {
        okBeforeAFile = static_cast<TfrmImportDlg&>(d).btnOk()->isEnabled();
        return false;
    }));
    EXPECT_FALSE(okBeforeAFile);

    TfrmAbout about;
    QString opened;
    // openAddress is replaced, so AddressClick only records the URL.
    about.openAddress = [&](const QString& url) { opened = url; };
    about.AddressClick();
    EXPECT_EQ(opened, QString::fromUtf8(kMakerAddress));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    picture(about, "about");

    QWidget owner;
    // Two lines, expected back joined by one '\n', in a read-only memo whose parent is owner.
    TfrmErrMessages* errors = TfrmErrMessages::CreateWithList(&owner, {"Строка 1: ошибка", "Строка 2: ошибка"});
    EXPECT_EQ(errors->parent(), &owner);
    EXPECT_EQ(errors->memoErrors()->toPlainText(), QStringLiteral("Строка 1: ошибка\nСтрока 2: ошибка"));
    EXPECT_TRUE(errors->memoErrors()->isReadOnly());
    picture(*errors, "errors");
}

} // namespace
} // namespace tevra::app
