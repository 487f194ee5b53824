// The main window's commands: opening schemes (by path, by dialog, new), saving, the colour,
// closing, and the commands it forwards to the active editor window.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/ExceptionMessage.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/app/scales/ScalesDialog.h"
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/common/SilentAbort.h"
#include "gui/printing/PrinterDialogs.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <filesystem>

namespace tevra::app {

namespace {

// True only for an existing regular file; the error_code overload turns a missing path or an
// unreadable directory into false instead of an exception.
bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// The program directory is the starting place of the file dialogs. One trailing slash is dropped,
// so "/opt/tevra/" becomes "/opt/tevra", but a lone "/" stays as it is.
std::string programDirWithoutSlash()
{
    std::string dir = GetExeDir();
    if (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

} // namespace

// Installs the file services and dialog hooks as function members before wiring the menu items and
// actions to them. The commands below call through these members, so they must be set before any
// command can run.
void TfrmMain::connectCommands()
{
    fileServices_.createFromFile = [this](const std::string& path) {
        TfrmEdMain* window = TfrmEdMain::CreateFromFile(*this, path);
        AddEditorWindow(window);
        return window;
    };
    // A DOS scheme that yields no window becomes a SilentAbort, which the callers catch without
    // showing a second error box.
    fileServices_.createFromDosFile = [this](const std::string& path) {
        TfrmEdMain* window = TfrmEdMain::CreateFromDosFile(*this, path);
        if (window == nullptr)
            throw model::SilentAbort("the DOS scheme's library could not be read");
        AddEditorWindow(window);
        return window;
    };
    // A cancelled dialog returns an empty path, which becomes nullopt so callers simply stop.
    openFileDialog = [this](const QString& title, const QString& filter) -> std::optional<std::string> {
        const QString path =
            QFileDialog::getOpenFileName(this, title, QString::fromStdString(programDirWithoutSlash()), filter);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path.toStdString();
    };
    saveFileDialog = [this](const QString& title, const QString& fileName,
                            const QString& filter) -> std::optional<std::string> {
        // An empty suggested file name starts the dialog in the program directory instead.
        const QString start = fileName.isEmpty() ? QString::fromStdString(programDirWithoutSlash()) : fileName;
        const QString path = QFileDialog::getSaveFileName(this, title, start, filter);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path.toStdString();
    };
    // The colour is packed with red in the low byte, green in the next and blue in the third. For
    // example 0x00FF8000 opens the dialog at red 0x00, green 0x80, blue 0xFF. The top byte is not
    // carried back. A cancelled dialog gives an invalid QColor, hence nullopt, and the current
    // colour stays.
    chooseColor = [this](int32_t colour) -> std::optional<int32_t> {
        const auto word = static_cast<uint32_t>(colour);
        const QColor chosen =
            QColorDialog::getColor(QColor(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF), this);
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return static_cast<int32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    };

    connect(items_["mnOpenScheme"], &QAction::triggered, this, [this] { commandOpen(); });
    connect(actions_["acStdSave"], &QAction::triggered, this, [this] { commandSave(); });
    connect(items_["mnSaveAs"], &QAction::triggered, this, [this] { commandSaveAs(); });
    connect(actions_["acStdSaveFragment"], &QAction::triggered, this, [this] { commandSaveFragment(); });
    connect(items_["mnCloseScheme"], &QAction::triggered, this, [this] { commandCloseScheme(); });
    connect(items_["mnExit"], &QAction::triggered, this, [this] { close(); });
    connect(actions_["acSetColor"], &QAction::triggered, this, [this] { commandSetColor(); });
    connect(items_["mnBlackWhite"], &QAction::triggered, this, [this] {
        // The check mark is set from the stored setting after the toggle, so it always shows what
        // the setting now holds.
        SetPrintBlackWhite(!GetPrintBlackWhite());
        items_["mnBlackWhite"]->setChecked(GetPrintBlackWhite());
    });
    connect(actions_["acPreview"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            active->PrintPreview(Printer());
        }
    });
    // "Настройка печати": the printer (or a PDF file) and its properties, in Qt's print dialog.
    connect(actions_["acPrintSetup"], &QAction::triggered, this, [this] {
        // Print setup runs only while an editor window is open, like the preview.
        if (ActiveEditorWindow() != nullptr) {
            gui::ExecPrinterSetup(Printer(), this);
        }
    });
    connect(items_["mnStatusBar"], &QAction::triggered, this,
            [this] { StatusBar()->setVisible(StatusBar()->isHidden()); });
    connectDialogCommands();
    connectExchangeCommands();

    // Each tool bar action triggers the menu item of the same command in the active editor window,
    // so both paths run one handler.
    const std::pair<const char*, const char*> forwards[] = {{"acUndo", "mnUndo"},
                                                            {"acRedo", "mnRedo"},
                                                            {"acRefresh", "mnRefresh"},
                                                            {"acZoomAll", "mnZoomAll"},
                                                            {"acZoomIn", "mnZoomIn"},
                                                            {"acZoomOut", "mnZoomOut"},
                                                            {"acGrid", "mnGrid"},
                                                            {"acShapeExtent", "mnShapeExtent"},
                                                            {"acSmallObjects", "mnSmallObjects"},
                                                            {"acDataCommon", "mnCommonData"}};
    for (const auto& [actionName, itemName] : forwards) {
        // The binding is copied to a plain local because a structured binding cannot be captured
        // by a lambda before C++20.
        const char* item = itemName;
        connect(actions_[actionName], &QAction::triggered, this, [this, item] { forwardToActive(item); });
    }
    // The window's own layers handler runs before its mnLayers menu pops up under the btnLayers
    // button.
    connect(actions_["acLayers"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            active->mnLayersClick();
            popupToolMenu(active->menu("mnLayers"), toolButton("btnLayers"));
        }
    });
    connect(actions_["acDataFind"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            popupToolMenu(active->menu("mnSearch"), toolButton("btnDataFind"));
        }
    });
    connect(actions_["acRotate"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            active->DoSelectRotation();
        }
        UpdateActions();
    });
    connect(actions_["acChangeColor"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            active->DoSelectChangeColor();
        }
    });
    connect(actions_["acDelete"], &QAction::triggered, this, [this] {
        if (TfrmEdMain* active = ActiveEditorWindow()) {
            active->DoSelectDelete();
        }
    });
    const std::pair<const char*, void (FragmentClipboard::*)(TfrmEdMain&)> clipboardCommands[] = {
        {"acCopy", &FragmentClipboard::Copy},
        {"acCut", &FragmentClipboard::Cut},
        {"acPaste", &FragmentClipboard::Paste}};
    // Each clipboard action calls its FragmentClipboard member on the active window. UpdateActions
    // runs even with no window open.
    for (const auto& [actionName, command] : clipboardCommands) {
        const auto run = command;
        connect(actions_[actionName], &QAction::triggered, this, [this, run] {
            if (TfrmEdMain* active = ActiveEditorWindow()) {
                (clipboard_.*run)(*active);
            }
            UpdateActions();
        });
    }
}

// With no active window nothing happens, not even UpdateActions. A window lacking the item still
// gets the update.
void TfrmMain::forwardToActive(const char* itemName)
{
    TfrmEdMain* active = ActiveEditorWindow();
    if (active == nullptr) {
        return;
    }
    if (QAction* item = active->menuItem(itemName)) {
        item->trigger();
    }
    UpdateActions();
}

// --- schemes -------------------------------------------------------------------------------------------------

void TfrmMain::HandleOpenSchemePathMessage(const std::string& path)
{
    // The extension is dropped so that any of a scheme's files opens the scheme. For example
    // "/d/net.grf" becomes "/d/net", and net.wgrf is still tried first.
    OpenSchemePath(GetFileDir(path) + FileNameWithoutExt(path));
}

void TfrmMain::OpenSchemePath(const std::string& base)
{
    // A scheme file or a DOS scheme opens as the scheme of this name: one open already is shown.
    if (ShowWindowOfScheme(base + ".wgrf")) {
        UpdateActions();
        return;
    }
    try {
        // The order of preference is the scheme file, then the numbered DOS form ("001.grf"), then
        // the plain DOS file. Only the first that exists is opened.
        if (fileExists(base + ".wgrf")) {
            fileServices_.createFromFile(base + ".wgrf");
        } else if (fileExists(base + "001" + ".grf")) {
            fileServices_.createFromDosFile(base + "001" + ".grf");
            // Only the numbered DOS form is saved at once after opening; commandSave acts on the
            // active editor window.
            commandSave();
        } else if (fileExists(base + ".grf")) {
            fileServices_.createFromDosFile(base + ".grf");
        } else {
            // When none of the three files exists, the message names the .wgrf path.
            currentUiServices().showError(kApplicationTitle, "Схема " + base + ".wgrf" + " не существует");
        }
    } catch (const model::SilentAbort&) {
        // The opening routines report their own errors.
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
    }
    // Runs on every path, including errors and an already open scheme.
    UpdateActions();
}

// Created on first use and kept, so the printer and PDF choices made in print setup carry over to
// the preview.
QPrinter& TfrmMain::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

// A name is taken by a .wgrf of that name in the program directory, or by an open window whose
// FileName equals it exactly.
bool TfrmMain::IsSchemeNameTaken(const std::string& name) const
{
    if (fileExists(GetExeDir() + name + ".wgrf")) {
        return true;
    }
    for (const TfrmEdMain* window : EditorWindows()) {
        if (window->FileName == name) {
            return true;
        }
    }
    return false;
}

std::string TfrmMain::ProposedSchemeName() const
{
    // "Cхема" begins with the Latin C; the rest is Cyrillic (UTF-8 here, the name of a file).
    const std::string prefix = "Cхема";
    // Tries "Cхема1", "Cхема2" and so on and returns the first free one. The loop ends only when a
    // name is free.
    for (int n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (!IsSchemeNameTaken(name)) {
            return name;
        }
    }
}

void TfrmMain::commandOpen()
{
    const std::optional<std::string> path =
        openFileDialog(QStringLiteral("Открыть"), QStringLiteral("Lumisol WGRF (*.wgrf)"));
    // A scheme already open only has its window shown. A new one is opened and the current tool is
    // run again on it.
    if (path && !ShowWindowOfScheme(*path)) {
        try {
            fileServices_.createFromFile(*path);
            RerunCurrentTool();
        } catch (const model::SilentAbort&) {
            // Reported by the opening routine.
        } catch (const std::exception& error) {
            ShowExceptionMessage(error);
        }
    }
    UpdateActions();
}

void TfrmMain::commandSave()
{
    TfrmEdMain* active = ActiveEditorWindow();
    if (active == nullptr)
        return;
    // A window that never had a file of its own is saved under a name the user gives.
    if (active->windowTitle() == QStringLiteral("Новая схема")) {
        commandSaveAs();
        return;
    }
    {
        // The wait cursor's scope closes before UpdateActions, so the cursor is restored first.
        WaitCursorScope wait;
        active->SaveScheme(active->SchemeFilePath());
    }
    UpdateActions();
}

void TfrmMain::commandSaveAs()
{
    TfrmEdMain* active = ActiveEditorWindow();
    if (active == nullptr)
        return;
    // The dialog starts at the window's title as the file name. Cancelling saves nothing but still
    // updates the actions.
    const std::optional<std::string> path = saveFileDialog(QStringLiteral("Сохранить как.."), active->windowTitle(),
                                                           QStringLiteral("Lumisol WGRF (*.wgrf)"));
    if (path)
        active->SaveScheme(*path);
    UpdateActions();
}

void TfrmMain::commandSetColor()
{
    if (const std::optional<int32_t> colour = chooseColor(currentColor_)) {
        SetCurrentColor(*colour);
    }
}

void TfrmMain::commandCloseScheme()
{
    // The active window, or the current one while the program is not the active application.
    if (TfrmEdMain* active = ActiveEditorWindow()) {
        // The editor window is closed through its MDI sub-window, which then asks it to close. A
        // window not held in a QMdiSubWindow stays open.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget()))
            sub->close();
    }
    UpdateActions();
}

} // namespace tevra::app
