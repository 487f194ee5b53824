// Every file dialog the editor shows fits its columns whatever state Qt restored for it. Qt's file
// dialogs restore the column widths the user's last session of any Qt program left in the user's
// QtProject.conf; after a session that widened the type column, the date column stood past the
// view's edge. Each dialog is reached through the real main window's command, with a state of
// wide columns written into the test's own settings before it; pictures of the dialogs go to
// TEVRA_SHOTS_DIR when the test runs under a display server with that set.
#include "AppTestSupport.h"

#include "gui/printing/tests/ModalAnswers.h"
#include "gui/qtsupport/QtTranslations.h"
#include "tools/testsupport/FileDialogRows.h"

#include <QSettings>

#include <fstream>
#include <string>
#include <vector>

namespace tevra::app {
namespace {

using gui::testing::ClickOnceAnswered;
using gui::testing::ModalAnswers;
using gui::testing::ShotIfAsked;

class FileDialogStateTest : public testing::MainWindowFixture {
protected:
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        // Qt's dialogs as the program's application makes them: Russian, their lists fitted.
        gui::LoadQtTranslations(*qApp);
    }
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        copyProductIntoProgramDir();
        // The program's own window, its file dialogs the real ones.
        window = std::make_unique<TfrmMain>(dir.path() / "Tevraed.stg");
        window->resize(1000, 700);
        window->SetStandaloneMode();
        window->show();
        const std::filesystem::path demo = dir.path() / "Project" / "DEMO";
        window->OpenSchemePath((demo / "DEMO").string());
        ASSERT_NE(window->ActiveEditorWindow(), nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
        window->ActiveEditorWindow()->Shape().SelectAllVisible();
        window->UpdateActions();
        // Each dialog lists something: the export's folder a drawing, the print file's the scheme.
        std::ofstream(demo / "Квартал Заречный, котельная № 2.dxf") << "0\nEOF\n";
        window->Printer().setOutputFileName(QString::fromStdString((demo / "DEMO.pdf").string()));
    }

    // The file dialog read and closed, pictured as `shot`.
    ModalAnswers::Answer readAndClose(const char* shot)
    {
        return [this, shot](QWidget& modal) { met.readAndClose(modal, [shot] { ShotIfAsked(shot); }); };
    }
    // A dialog whose button `button` opens the file dialog: the button, the file dialog, the
    // dialog closed.
    std::vector<ModalAnswers::Answer> throughButton(const char* button, const char* shot)
    {
        return {[button](QWidget& modal) { ClickOnceAnswered(modal, QString::fromUtf8(button)); }, readAndClose(shot),
                [](QWidget& modal) { modal.close(); }};
    }

    tevra::testing::FileDialogsMet met;
};

TEST_F(FileDialogStateTest, EveryFileDialogShowsEveryColumnWholeAfterAWideRestoredState)
{
    struct Case {
        const char* action;
        std::vector<ModalAnswers::Answer> answers;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"mnOpenScheme", {readAndClose("editor_open_wide_state.png")}, "Открыть"},
        {"mnSaveAs", {readAndClose("editor_save_as_wide_state.png")}, "Сохранить как.."},
        {"acStdSaveFragment", {readAndClose("editor_save_fragment_wide_state.png")}, "Сохранить фрагмент.."},
        {"mnImportDOS", {readAndClose("editor_import_dos_wide_state.png")}, "Импорт"},
        {"mnImportDXF", throughButton("...", "editor_import_dxf_wide_state.png"), "Импорт DXF"},
        {"mnExportToDXF", {readAndClose("editor_export_dxf_wide_state.png")}, "Сохранить как.."},
        {"acInsertFragment", {readAndClose("editor_insert_fragment_wide_state.png")}, "Вставить фрагмент"},
        {"mnTevraInsertDXF", {readAndClose("editor_insert_dxf_wide_state.png")}, "Вставить фрагмент"},
        {"acPrintSetup", throughButton("fileBrowser", "editor_print_file_wide_state.png"), "Печать в файл ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = window->menuItem(c.action) != nullptr ? window->menuItem(c.action) : window->action(c.action);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        tevra::testing::WriteWideFileDialogState();
        const size_t before = met.titles.size();
        {
            ModalAnswers answers(c.answers);
            action->trigger();
        }
        ASSERT_EQ(met.titles.size(), before + 1) << "no file dialog was shown";
        EXPECT_EQ(met.titles.back(), c.title);
    }
    for (const std::string& text : met.cut)
        ADD_FAILURE() << "not shown whole: " << text;
    // The dialogs kept their state in the test's own settings, never in the user's.
    const QSettings kept(QString::fromStdString(settingsHome.qtSettingsFile().string()), QSettings::IniFormat);
    EXPECT_FALSE(kept.value(QStringLiteral("FileDialog/history")).toStringList().isEmpty());
}

} // namespace
} // namespace tevra::app
