// The editor's main window `TfrmMain`: the MDI frame that owns every editor window, with the
// main menu, eight dockable tool bars and their actions, the status bar, the two user-interface
// modes (standalone and controlled by the launcher), the tool stack that decides which tool
// every editor window uses, and the current drawing colour.
//
// Component names follow the form's names (`acZoom`, `mnScheme`, `tlbrImage`, `btnZoom`...):
// every action, menu item, tool bar and tool button carries its name as its object name.
#pragma once

#include "editor/app/main/windows/EditorClipboard.h"
#include "editor/app/main/layout/ToolbarLayout.h"
#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"

#include <QMainWindow>
#include <QPrinter>
#include <QPoint>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace tevra::app {

class TfrmEdMain;
class TfrmScales;
class TfrmTextParams;

// The window message that opens a scheme by path (the command line is sent as one).
inline constexpr uint32_t WM_OPENSCHEMEPATH = 0x0400 + 101;

// The application title, also the main window's caption.
inline constexpr const char* kApplicationTitle = "Lumisol 2.2 b1";

// Why a scheme open in another window is not saved, created or imported onto: "Схема
// <file>.wgrf открыта в другом окне".
std::string OpenInAnotherWindowText(const std::string& schemeFile);

// What opening a scheme file needs from the scheme file reader. A routine reports its own
// errors and throws model::SilentAbort when no window could be made.
struct SchemeFileServices {
    std::function<TfrmEdMain*(const std::string& path)> createFromFile;
    std::function<TfrmEdMain*(const std::string& path)> createFromDosFile;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window (`FormCreate`): components, the default colour, the toolbar layout of
    // `layoutFile` and the empty tool stack.
    explicit TfrmMain(std::filesystem::path layoutFile = ToolbarLayoutFile(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    // --- components by name -------------------------------------------------------------
    QAction* action(const std::string& name) const;
    QAction* menuItem(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    QToolButton* toolButton(const std::string& name) const;
    const std::array<QToolBar*, kToolBarCount>& ToolBars() const { return toolBars_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    QStatusBar* StatusBar() const;
    QLabel* statusPanel(int index) const { return statusPanels_[static_cast<size_t>(index)]; }

    // --- editor windows -------------------------------------------------------------------
    // Makes `window` an MDI child of this frame (maximised) and activates it.
    void AddEditorWindow(TfrmEdMain* window);
    TfrmEdMain* ActiveEditorWindow() const;
    std::vector<TfrmEdMain*> EditorWindows() const;
    // --- one window per scheme (SchemeWindows.cpp) -----------------------------------------------
    // The window, other than `other`, that holds the scheme of the file `schemeFile`: its scheme
    // file has the same folder and the same name without extension (in any ASCII letter case, as
    // its tables are found); null when none does.
    TfrmEdMain* WindowOfScheme(const std::string& schemeFile, const TfrmEdMain* other = nullptr) const;
    // When a window holds the scheme of `schemeFile`, it becomes the active window: true.
    bool ShowWindowOfScheme(const std::string& schemeFile);

    // --- modes ------------------------------------------------------------------------------
    void SetStandaloneMode();
    void SetControlledMode();
    bool Controlled() const { return controlled_ != 0; }
    // Runs the scheme menu's open handler of the present mode (what opening the menu does).
    void SchemeMenuOpen();
    void UpdatePrintItems();
    // Enables and shows an item and every item below it; disables and hides one item.
    void ShowAll(QAction* item);
    void HideItem(QAction* item);

    // After a modal window has gone: the main window takes the keys again and the active scheme
    // window's paint box gets the focus, unless it (or one of its controls) has it already. So the
    // scheme's keys (arrows, numeric + and −) work without a click on the canvas.
    void ReturnFocusToScheme();

    // --- actions -----------------------------------------------------------------------------
    // Runs every action's update rule (done after each command and periodically).
    void UpdateActions();

    // --- tool stack -------------------------------------------------------------------------
    void SelectTool(QAction* action);
    void RerunCurrentTool();
    int CurrentToolNumber() const;
    QAction* CurrentTool() const { return toolStack_.empty() ? nullptr : toolStack_.back(); }
    size_t ToolStackSize() const { return toolStack_.size(); }
    // An action's Tag: 1 while it is the current tool.
    int ToolTag(QAction* action) const;
    // Runs a tool action's execute handler; `withSender` as when a button or menu item ran it.
    void ExecuteTool(QAction* action, bool withSender);

    // --- colour ----------------------------------------------------------------------------------
    void SetCurrentColor(int32_t colour);
    int32_t CurrentColor() const { return currentColor_; }
    // The swatch image of acSetColor.
    QImage ColorSwatch() const;

    // --- schemes ---------------------------------------------------------------------------------
    // The window message that opens a scheme by path (`WM_OPENSCHEMEPATH`).
    void HandleOpenSchemePathMessage(const std::string& path);
    void OpenSchemePath(const std::string& base);
    // The name proposed for a new scheme: "Cхема" (Latin C) with the smallest free number.
    std::string ProposedSchemeName() const;
    bool IsSchemeNameTaken(const std::string& name) const;
    void SetSchemeFileServices(SchemeFileServices services) { fileServices_ = std::move(services); }
    // The printer every editor window prints on (the printer set-up dialog changes it), made when
    // first asked for: making it looks for the system's printers, which start-up need not wait for.
    QPrinter& Printer();

    // --- dialog commands (DialogCommands.cpp) -------------------------------------------------------
    // "Создать": the new-scheme dialog with the proposed name; on OK a window for the scheme in the
    // chosen folder with the chosen library (its menus built from it). None when cancelled.
    TfrmEdMain* CommandNewScheme();
    void CommandSetToolBars();
    // Import of a DOS scheme (tag 1: the file dialog, then saved as a scheme file) or of a DXF
    // drawing (tag 2: the import dialog; the new window is marked changed).
    void CommandImport(int tag);
    // --- where an import goes (ImportTarget.cpp) -------------------------------------------------------
    // Whether a scheme of this base path (directory and name, no extension) is there: its scheme
    // file, a DOS scheme, its tables, or an open window.
    bool IsSchemeBaseTaken(const std::string& base) const;
    // The scheme base path of a DXF drawing's import: the drawing's own when free; otherwise, when
    // the user agrees, the first free one of the name with a number. None: the import is dropped.
    std::optional<std::string> ImportSchemeBase(const std::string& drawing) const;
    // "Выбрать": a scheme of the product's list opened.
    void CommandChooseScheme();
    // "Сохранить фрагмент.." in controlled mode: the selection written under a new code of the
    // product's list, which gets the code and its name.
    void CommandSaveFragmentToList();
    // --- fragment and exchange commands (ExchangeCommands.cpp) -------------------------------------------
    // "Экспорт" / "Autocad DXF": the active scheme written as a DXF file chosen in the save dialog.
    void CommandExportDxf();
    // "Вставить фрагмент" (standalone): a fragment file or a DXF drawing chosen in the open dialog
    // inserted into the active scheme, which must have been saved as a scheme file; the objects
    // tool then places it.
    void CommandInsertFragment();
    // "Вставить фрагмент" / "Lumisol WGRF" (controlled): a scheme of the product's list inserted.
    void CommandInsertListScheme();
    // "Вставить фрагмент" / "Autocad DXF" (controlled): a DXF drawing inserted.
    void CommandInsertDxfFile();
    // Runs the editor's modal dialogs; tests replace it to fill in and press their controls.
    std::function<bool(QDialog&)> runDialog;

    // --- layout -----------------------------------------------------------------------------------
    void SaveToolbarLayout();
    void LoadToolbarLayout();
    void ApplyBarsFixed();
    bool BarsFixed() const { return barsFixed_ != 0; }
    void SetBarsFixed(bool fixed) { barsFixed_ = fixed ? 1 : 0; }
    // The bar placements as the layout file records them.
    std::array<BarPlacement, kToolBarCount> CaptureBarPlacements() const;
    // Places the bars: the first `placed.size()` from the records, the rest in one row on top.
    void PlaceBars(const std::vector<BarPlacement>& placed);

    // --- status bar -----------------------------------------------------------------------------
    void StatusBarResize();
    void ShowHintInStatusBar(const QString& hint);
    int32_t statusPanelWidth(int index) const;

    bool Closing() const { return closing_ != 0; }

    // The fragment clipboard every editor window copies to and pastes from.
    FragmentClipboard& Clipboard() { return clipboard_; }

    // The pop-up point of an insertion menu opened on the canvas, in desktop pixels (none when a
    // menu was opened elsewhere); see the editor window. It is the document's `DShape::PopupPoint`,
    // the one value the drawing tools and a section being drawn read too.
    static std::optional<model::PixelPoint>& PopupPoint();
    QAction* PendingToolAction = nullptr;

    // The file and colour dialogs, replaceable so that tests can answer them: the chosen path
    // or colour, none when cancelled.
    std::function<std::optional<std::string>(const QString& title, const QString& filter)> openFileDialog;
    // The save dialog: the title, the proposed file name (may be empty) and the filter.
    std::function<std::optional<std::string>(const QString& title, const QString& fileName, const QString& filter)>
        saveFileDialog;
    std::function<std::optional<int32_t>(int32_t colour)> chooseColor;

    // The grid dialog every editor window shares, made when it is first wanted.
    TfrmScales* frmScales();
    // The text dialog every editor window shares, made when it is first wanted; its last accepted
    // parameters start new texts.
    TfrmTextParams* frmTextParams();

    // Before the window shows, the bars that show with it get their buttons (a hidden bar gets
    // them when it is shown).
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first show asks for the keyboard (see TfrmMain::showEvent).
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    QAction* makeAction(const char* name, const char* caption, const char* hint);
    // Makes the buttons of tool bar `index`, its named buttons and drop-down buttons.
    void fillToolBar(QToolBar& bar, int index);
    // The action or menu item a tool bar's entry names.
    QAction* barEntryAction(const char* name);
    // Makes the buttons of the bars that are not hidden.
    void fillShownBars();
    void connectCommands();
    void connectDialogCommands();
    void connectExchangeCommands();
    void connectToolActions();
    void rebuildMenuBar();
    void activeWindowChanged();
    void installToolOnWindows(QAction* action);
    void popupToolMenu(QMenu* menu, QToolButton* button);

    // The scheme menu's items that follow the windows: "Сохранить как..", "Закрыть", "Экспорт",
    // the print items (and "Вставить фрагмент" in controlled mode).
    void updateSchemeItems();
    void updateWindowRule(QAction* action, bool windowExists);
    void updateSelectionRule(QAction* action, TfrmEdMain* active);
    void updateToolRule(QAction* action, TfrmEdMain* active);

    void commandOpen();
    void commandSave();
    void commandSaveAs();
    void commandSaveFragment();
    void commandSetColor();
    void commandCloseScheme();
    void forwardToActive(const char* itemName);

    std::filesystem::path layoutFile_;
    QMdiArea* mdiArea_ = nullptr;
    std::array<QToolBar*, kToolBarCount> toolBars_{};
    std::array<QLabel*, 3> statusPanels_{};
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
    std::map<QAction*, int> toolTags_;
    std::map<QAction*, QAction*> linkedActions_; // a menu item -> the action it is bound to
    std::vector<QAction*> toolStack_;
    QTimer* updateTimer_ = nullptr;
    SchemeFileServices fileServices_;
    std::unique_ptr<QPrinter> printer_;
    QImage* swatch_ = nullptr;
    TfrmScales* frmScales_ = nullptr;
    TfrmTextParams* frmTextParams_ = nullptr;
    // The substitute colour of the shape colours as they were when the window was made: the text
    // dialog is made with it whenever it is first wanted.
    model::Colour textSubstituteColour_ = 0;
    FragmentClipboard clipboard_;

    int32_t currentColor_ = 0x008000;
    uint8_t closing_ = 0;
    uint8_t controlled_ = 0;
    bool shownBefore_ = false; // the first show asked for the keyboard
    uint8_t barsFixed_ = 0;
};

} // namespace tevra::app
