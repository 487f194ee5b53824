// The main window's commands that open the scheme and file dialogs: new scheme, about, tool bars,
// import, choosing a scheme from the product's list and saving a fragment into it.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/dialogs/ToolBarsDialog.h"
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/common/Paths.h"
#include "editor/common/Settings.h"
#include "editor/app/main/windows/ExceptionMessage.h"
#include "editor/common/SilentAbort.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/common/LibraryList.h"
#include "platform/codepage/PathText.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSlider>
#include <QToolBar>

#include <filesystem>

namespace tevra::app {

namespace {

constexpr const char* kSaveFragmentCaption = "Сохранить фрагмент";

std::string ansiOf(const std::string& utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

// The chosen library's file name as the scheme file stores it (code page 1251); nothing, after
// saying which character it lacks, when that code page cannot hold the name.
std::optional<std::string> storedLibraryName(const QComboBox& chosen)
{
    const CodePagePath name = pathToCodePage(CodePage::Ansi1251, chosen.currentText().toStdString());
    if (!name.ok()) {
        currentUiServices().showError(std::string(kErrorCaption), name.failure);
        return std::nullopt;
    }
    return name.bytes;
}

} // namespace

// Only when no dialog runner has been set does the modal runner become the default, so a runner
// set earlier stays in use. Any connections already made from the new-scheme item's trigger to
// this window are dropped first, so one trigger runs CommandNewScheme exactly once.
void TfrmMain::connectDialogCommands()
{
    if (!runDialog)
        runDialog = RunDialogModally;
    disconnect(items_["mnNewScheme"], &QAction::triggered, this, nullptr);
    connect(items_["mnNewScheme"], &QAction::triggered, this, [this] { CommandNewScheme(); });
    connect(items_["mnAbout"], &QAction::triggered, this, [this] {
        TfrmAbout about(this);
        runDialog(about);
    });
    connect(items_["mnSetToolBars"], &QAction::triggered, this, [this] { CommandSetToolBars(); });
    // Both import items share one handler; each passes the int in its own data() as the tag that
    // CommandImport branches on.
    for (const char* name : {"mnImportDOS", "mnImportDXF"}) {
        QAction* item = items_[name];
        connect(item, &QAction::triggered, this, [this, item] { CommandImport(item->data().toInt()); });
    }
    connect(actions_["acTevraOpen"], &QAction::triggered, this, [this] { CommandChooseScheme(); });
    connect(actions_["acTevraSaveFragment"], &QAction::triggered, this, [this] { CommandSaveFragmentToList(); });
}

// Returns the new editor window. Returns nullptr when the dialog is cancelled, when a window
// already shows that scheme, when the library name does not fit code page 1251, or when creation
// fails.
TfrmEdMain* TfrmMain::CommandNewScheme()
{
    TfrmNewSchemeDlg dialog(this);
    dialog.Edit1()->setText(QString::fromStdString(ProposedSchemeName()));
    if (!dialog.Execute(runDialog))
        return nullptr;
    // The answers start from the new scheme's defaults; the dialog gives the scheme's base path
    // (the folder, a '/' added when it lacks one, and the name) and its library.
    exchange::TCreateStructure answers = exchange::NewSchemeDefaults();
    const std::string path = dialog.SchemePath();
    if (WindowOfScheme(path) != nullptr) {
        currentUiServices().showError("Новая схема", "Создание невозможно.\n" + OpenInAnotherWindowText(path));
        return nullptr;
    }
    // The last five characters, the length of ".wgrf", are cut off the dialog's path:
    // "C:/net/main.wgrf" becomes "C:/net/main".
    answers.fileName = path.substr(0, path.size() - std::string(".wgrf").size());
    const std::optional<std::string> library = storedLibraryName(*dialog.cmbCmlName());
    if (!library)
        return nullptr;
    answers.libraryName = *library;
    // The window is added and the actions updated only after creation has succeeded.
    TfrmEdMain* window = TfrmEdMain::CreateScheme(*this, answers);
    if (window == nullptr)
        return nullptr;
    AddEditorWindow(window);
    UpdateActions();
    return window;
}

void TfrmMain::CommandSetToolBars()
{
    // The dialog offers bar 1 when Controlled() is true and bar 0 otherwise, and always offers
    // every bar from index 2 on.
    std::vector<QToolBar*> bars{Controlled() ? toolBars_[1] : toolBars_[0]};
    for (size_t i = 2; i < toolBars_.size(); ++i)
        bars.push_back(toolBars_[i]);
    TfrmSetToolBars dialog(bars, BarsFixed(), this);
    // The callback gets the fixed flag chosen in the dialog, stores it and then applies it to the
    // bars.
    dialog.Execute(
        [this](bool fixed) {
            SetBarsFixed(fixed);
            ApplyBarsFixed();
        },
        runDialog);
}

// A tag of 1 imports a DOS .grf file; any other tag goes through the DXF import dialog. An early
// return or a caught exception skips the tool rerun and the action update at the end.
void TfrmMain::CommandImport(int tag)
{
    TfrmEdMain* window = nullptr;
    try {
        if (tag == 1) {
            const std::optional<std::string> path =
                openFileDialog(QStringLiteral("Импорт"), QStringLiteral("DOS Tevra graphic scheme (*.grf)"));
            if (!path)
                return;
            // This is the scheme the DOS file would become. It is checked against the open windows
            // before anything is created, so an open scheme is not overwritten.
            const std::string scheme = TfrmEdMain::DosSchemeBase(*path) + ".wgrf";
            if (WindowOfScheme(scheme) != nullptr) {
                currentUiServices().showError("Импорт", "Импорт невозможен.\n" + OpenInAnotherWindowText(scheme));
                return;
            }
            window = fileServices_.createFromDosFile(*path);
            // Once the DOS file is converted, the save command runs at once.
            commandSave();
        } else {
            TfrmImportDlg dialog(this);
            // A cancelled dialog or an empty file name ends the import before anything is made.
            if (!dialog.Execute(QStringLiteral("Импорт DXF"), 2, runDialog) ||
                dialog.edImportFileName()->text().isEmpty())
                return;
            const std::string drawing = dialog.edImportFileName()->text().toStdString();
            const std::optional<std::string> library = storedLibraryName(*dialog.cmbCmlName());
            if (!library)
                return;
            // When no scheme name can be found for the drawing, the import stops here with nothing
            // created.
            const std::optional<std::string> schemeBase = ImportSchemeBase(drawing);
            if (!schemeBase)
                return;
            // The wait cursor lasts from the DXF reading to the end of this branch.
            WaitCursorScope wait;
            window = TfrmEdMain::CreateFromDXF(*this, *library, drawing);
            if (window == nullptr)
                return;
            // Its tables, and at its first save its scheme file, take the free name. The title, the
            // drawing's path, becomes the scheme's at the first save; under another name it names that
            // scheme at once, or a save would show the name of the scheme left beside it.
            window->FileName = *schemeBase;
            // The caption is replaced only when the free name differs from the drawing's folder
            // joined with its name without extension. It is given in code page 1251, as Caption()
            // is read back elsewhere.
            if (*schemeBase != GetFileDir(drawing) + FileNameWithoutExt(drawing))
                window->SetCaption(ansiOf(*schemeBase + ".wgrf"));
            AddEditorWindow(window);
            // The order matters: the window is registered, its tables are prepared, the imported
            // records are written, and then it is marked changed, so closing it asks about saving.
            window->PrepareNewTables();
            window->CreateImportedRecords();
            window->Changed = 1;
        }
    } catch (const model::SilentAbort&) {
        // The import reported its own errors.
        return;
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
        return;
    }
    // This is reached only after either kind of import has succeeded.
    RerunCurrentTool();
    UpdateActions();
}

void TfrmMain::CommandChooseScheme()
{
    TfrmOpen_Scheme dialog(QStringLiteral("Выбрать схему"), this);
    // The dialog starts in the product folder; cancelling leaves everything as it was.
    if (!dialog.Execute(GetTevraDir(), runDialog))
        return;
    OpenSchemePath(dialog.SchemePath);
    RerunCurrentTool();
}

void TfrmMain::commandSaveFragment()
{
    // Without an active editor window, nothing happens.
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    const std::optional<std::string> path =
        saveFileDialog(QStringLiteral("Сохранить фрагмент.."), QString(), QStringLiteral("Lumisol WGRF (*.wgrf)"));
    if (!path)
        return;
    // Only a Failed outcome gets a message here; any other outcome ends silently. The inner block
    // ends the wait cursor before a message box can appear.
    exchange::FragmentSaveOutcome outcome = exchange::FragmentSaveOutcome::Failed;
    {
        WaitCursorScope wait;
        outcome = window->SaveFragment(*path);
    }
    if (outcome == exchange::FragmentSaveOutcome::Failed)
        currentUiServices().showError(kSaveFragmentCaption,
                                      "Сохранение фрагмента невозможно.\nОшибка сохранения файла " + *path);
}

void TfrmMain::CommandSaveFragmentToList()
{
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    TfrmSave_Fragment dialog(this);
    const std::string productDir = GetTevraDir();
    // The dialog supplies the fragment's folder, its file path, the list code and a comment.
    if (!dialog.Execute(productDir, runDialog))
        return;
    window->frmPaint()->RepaintDocument();
    // The error_code overloads turn filesystem failures into the message below instead of
    // exceptions. The folder is created only when it is not a directory already.
    std::error_code error;
    if (!std::filesystem::is_directory(dialog.FragmentDir, error) &&
        !std::filesystem::create_directories(dialog.FragmentDir, error)) {
        currentUiServices().showError(kSaveFragmentCaption,
                                      "Сохранение фрагмента невозможно.\nОшибка создания папки " + dialog.FragmentDir);
        return;
    }
    exchange::FragmentSaveOutcome outcome = exchange::FragmentSaveOutcome::Failed;
    {
        WaitCursorScope wait;
        outcome = window->SaveFragment(dialog.FragmentPath);
    }
    // On Refused, the save has already reported why. On Failed, the message is shown here. Any
    // other outcome goes on to add the code to the list.
    if (outcome == exchange::FragmentSaveOutcome::Refused)
        return; // the save has said why
    if (outcome == exchange::FragmentSaveOutcome::Failed) {
        currentUiServices().showError(
            kSaveFragmentCaption, "Сохранение фрагмента невозможно.\nОшибка сохранения файла " + dialog.FragmentPath);
        return;
    }
    // The code and comment are appended only after the file was written. If appending fails, the
    // fragment file stays on disk.
    if (!AppendSchemeCode(productDir, dialog.Code, dialog.edComment()->text().toStdString()))
        currentUiServices().showError(kSaveFragmentCaption, "Ошибка добавления кода схемы в список");
}

} // namespace tevra::app
