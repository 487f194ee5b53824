// The editor window `TfrmEdMain`: the MDI child that shows one scheme. It owns the paint frame
// with the scheme document, its undo history and its pan tool; it routes keys, mouse and wheel
// to the current tool and carries the view commands (zoom, zoom all, layers) and undo and redo. Its menus take the place of the main window's "Настройки" while it is active.
#pragma once

#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/main/menus/MenuTable.h"
#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/app/search/ObjectSearch.h"
#include "editor/app/main/paintframe/ShiftImage.h"
#include "editor/app/main/windows/WindowHistory.h"
#include "editor/app/tools/QtDoubleClickTimer.h"
#include "editor/app/tools/ToolHandlers.h"
#include "editor/model/history/HistoryList.h"
#include "editor/model/core/Colors.h"
#include "editor/model/view/ScreenMetrics.h"
#include "editor/model/document/Shape.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/exchange/session/SchemeSession.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QPrinter;
class QMenu;

namespace tevra::model {
class DocumentHost;
}

namespace tevra::app {

class TfrmMain;
class WindowCardHost;

// The extents a new scheme gets: the trackbars' ranges in world units.
inline constexpr model::DShapeExtents kNewSchemeExtents{400000, -400000, 300000, -300000};

class TfrmEdMain : public QWidget {
    Q_OBJECT
public:
    // An editor window with a new, empty scheme on the extents, its trackbars at the positions:
    // where a new scheme and a DOS import start. The caller gives it its library, file and tables,
    // then sets it up with FormCreate before it is added to the main window.
    static std::unique_ptr<TfrmEdMain> CreateEmpty(TfrmMain& main, const model::DShapeExtents& extents,
                                                   const model::ScreenMetrics& screen, int32_t horizontal = 0,
                                                   int32_t vertical = 0);
    // Sets the window up for its scheme: entity table, insertion menus, captions, indexes, scale
    // panel, search items.
    void FormCreate();
    ~TfrmEdMain() override;

    static model::ScreenMetrics DesktopMetrics();

    // --- scheme files (SchemeFileCommands.cpp) -----------------------------------------------------
    // A window with the scheme of a ".wgrf" file: head checked, library beside the program read,
    // body read (older versions through the converter), trackbars at the stored positions. A
    // failure is reported and ends in the silent abort with no window.
    static TfrmEdMain* CreateFromFile(TfrmMain& main, const std::string& path,
                                      const model::ScreenMetrics& screen = DesktopMetrics());
    // A window with the scheme converted from a DOS scheme file (".grf"): a name ending in "001"
    // is a heat-network scheme ("heat.cml") whose tables are named without that ending, any other
    // uses "default.cml". A library that cannot be read gives no window (nullptr); a file that
    // cannot be converted leaves the window with an empty scheme, as the conversion reported.
    static TfrmEdMain* CreateFromDosFile(TfrmMain& main, const std::string& path,
                                         const model::ScreenMetrics& screen = DesktopMetrics());
    // The scheme a DOS scheme file becomes (directory and name, no extension): the name without
    // its ending "001" for a heat-network scheme, the file's own name otherwise.
    static std::string DosSchemeBase(const std::string& path);
    // A window with a new scheme from the new-scheme dialog's answers: the library beside the
    // program read, the trackbars in the middle of the ranges, the tables prepared from the
    // templates. None after the message when the library is missing or unreadable.
    static TfrmEdMain* CreateScheme(TfrmMain& main, const exchange::TCreateStructure& answers,
                                    const model::ScreenMetrics& screen = DesktopMetrics());
    // A window with the scheme of a DXF drawing read with the given library (ANSI name); none after
    // the import's own messages.
    static TfrmEdMain* CreateFromDXF(TfrmMain& main, const std::string& libraryName, const std::string& path,
                                     const model::ScreenMetrics& screen = DesktopMetrics());
    // Writes the scheme as a scheme file under `path` (its extension forced to ".wgrf") with its
    // tables carried along; a failed write changes no file. False after the failure message,
    // when the overwrite question was answered No, or when the scheme of `path` is open in
    // another window (refused with its message before anything changes).
    bool SaveScheme(const std::string& path);
    // Writes the selection as the fragment file `path` under new identifiers, with its tables
    // beside it; the scheme keeps its identifiers, file and tables. The scheme's own file as path is
    // refused with its message, and so is a scheme open in another window; Failed when the file
    // could not be written (nothing changed).
    exchange::FragmentSaveOutcome SaveFragment(const std::string& path);
    // A new or imported scheme's tables made from the templates and emptied; the caption
    // descriptions set up. After an import, CreateImportedRecords writes every entity's records,
    // the captions and the common-data record.
    void PrepareNewTables();
    void CreateImportedRecords();
    // The command "Проверка баз данных".
    void mnDatabaseValidationClick();
    // The scheme apart from the window: its tables, caption descriptions, saving.
    exchange::SchemeSession& Session() { return *session_; }
    // The print command: the scheme (or a selection of two or more entities) laid out on pages
    // of `printer` and shown in the print preview, from which it is printed.
    void PrintPreview(QPrinter& printer);
    // Where Save writes: the scheme's directory (the program directory for a scheme not yet saved)
    // and its name with ".wgrf".
    std::string SchemeFilePath() const;

    // --- fields ----------------------------------------------------------------------------------
    std::string FileName;
    std::string LibraryName;
    std::string SecondName;
    uint8_t Changed = 0;
    uint8_t Imported = 0;
    model::THistoryList& History() { return *history_; }
    TShiftImage& ShiftImage() { return *shiftImage_; }
    TfrmPaint* frmPaint() const { return frmPaint_; }
    model::DShape& Shape() const { return *frmPaint_->Shape(); }
    model::DocumentHost& Host() const;
    TfrmMain& MainWindow() const { return main_; }

    // --- symbol library and insertion menus ---------------------------------------------------------
    // Reads the library named `LibraryName` beside the program and builds the insertion menus from
    // it; false (the menus left empty) when it cannot be read.
    bool ReadSymbolLibrary();
    const storage::SymbolLibrary* SymbolLibrary() const { return libraryRead_ ? &library_ : nullptr; }
    // The insertion menus with the window's choices (`Insertion().choices()`), which the drawing
    // tools' creation factories start their entities from.
    InsertionMenus& Insertion() const { return *insertion_; }
    // After an insertion choice: a press on the canvas that the menu interrupted starts the new
    // tool's entity there; a tool put aside for the menu becomes current again.
    void PlaceTextAtPopupPoint();

    // --- object search (EditorSearch.cpp) ------------------------------------------------------------
    // Centres the view on the entity (trackbars moved as one view record) and selects it with its
    // caption; true when shown.
    bool CentreEntity(model::DEntity& entity);
    ObjectSearch& Search() { return *search_; }
    // Shows "Поиск" and "Найти далее" with an item per symbol of the library: done once the
    // scheme's entity table is open and up to date.
    void ShowSearchMenu();

    // --- cards and result texts (CardCommands.cpp) ----------------------------------------------------
    // The window as the cards' host (the card tool's cards, the rename dialog, the result texts).
    WindowCardHost& Cards() const { return *cardHost_; }
    // "Общие данные": the common-data card of a heat-network scheme.
    void mnCommonDataClick();
    // "Текст над графическими примитивами": the result-text dialog; a scheme converted from a DOS
    // file first asks whether to load the new caption information.
    void mnResTextClick();
    // The caption descriptions built again for the scheme (the scheme's ".rst", the library's, else
    // the built-in expressions), their expressions checked (SchemeFileCommands.cpp).
    void InitResTextDescriptions();
    // A double click while a section is drawn: the objects menu pops up at the desktop point of the
    // section's end; the drawing tool is remembered to come back after the choice.
    void popUpObjectMenu(model::PixelPoint desktopPoint);

    // --- keys L and S (EditorMeasure.cpp) ---------------------------------------------------------
    // The length dialog of the first selected pipe section, else of the visible one under the
    // mouse; the area dialog of a hand-drawn building alike.
    void ShowSectionLength();
    void ShowBuildingArea();
    // "Рабочая область": the work area dialog; on OK the document's extents and the trackbars'
    // ranges become the chosen bounds.
    void mnShapeExtentClick();

    // --- commands of the window (EditorCommands.cpp) -------------------------------------------------
    // The fragment file `path` (a scheme file of the same library) read into a fragment that follows
    // the mouse until it is dropped; false after the messages that say why nothing was inserted.
    bool InsertFragmentFile(const std::string& path);
    // The DXF drawing `path` read (the scale factor asked for) into a fragment to place; false
    // after the import's messages.
    bool InsertDXFFragment(const std::string& path);
    // The group change of text parameters ("Изменить текст"): the text dialog for the first text
    // taking part on `layers` (with a selection, only selected texts take part); on OK and a Yes to
    // the warning, every taking part text gets its alignment, font, style and height (and, with
    // colour, its colour). No undo. True when the texts changed.
    bool ChangeTextParams(const std::vector<int>& layers, bool withColour);
    // The error list "Ошибки" of the caption expressions: made now, shown at the window's next paint.
    void ShowErrorList(const std::vector<std::string>& lines);
    // The error list made and not yet shown; none otherwise.
    QDialog* ErrorWindow() const { return errorWindow_; }
    // The first paint after an error list was made shows it modally, then frees it.
    void FormPaint();

    // --- closing (EditorClosing.cpp) ------------------------------------------------------------------
    // Asks about saving a changed scheme ("Закрытие схемы" with yes, no and cancel; "Завершение
    // приложения" with yes and no while the program closes). False when the close is refused:
    // cancelled, or the save failed.
    bool FormClose();

    // --- menus -----------------------------------------------------------------------------------
    // The window's menus in their order: "Редактирование", "Вставка", "Данные", "Изображение",
    // "Настройки".
    const std::vector<QMenu*>& Menus() const { return menus_; }
    QAction* menuItem(const std::string& name) const;
    QMenu* menu(const std::string& name) const;

    // --- queries -----------------------------------------------------------------------------------
    std::string GetLibraryName() const;
    bool IsModified() const;
    void ApplyScale();
    // The caption (the window title as the main window shows it).
    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // --- keys, mouse, wheel --------------------------------------------------------------------------
    void FormKeyDown(int key, int shift);
    void frmPaintPaintBoxMouseDown(int button, int shift, int x, int y);
    void frmPaintPaintBoxMouseMove(int shift, int x, int y);
    void frmPaintPaintBoxMouseUp(int button, int shift, int x, int y);
    void ZoomWheel(int32_t wparam);
    void RecomputeZoom(double zoom);
    int32_t HorzScrollStep() const;
    int32_t VertScrollStep() const;

    // --- tools ------------------------------------------------------------------------------------------
    void Zoom();
    void Move();
    void Select();
    void DoSelectObjects();
    void DoSelectPipes();
    void DoSelectConstructions();
    void DoSelectPrimitives();
    void DoSelectText();
    // The text tool's dialog for a new text: every anchor offered, the lines editable in the
    // current drawing colour; true when a text was typed and accepted.
    bool AskForNewText();
    void DoSelectCard();
    void DoSelectRotation();
    void DoSelectChangeColor();
    void DoSelectDelete();
    // The cursor the current tool gave the paint box.
    Qt::CursorShape ToolCursor() const;

    // --- commands -------------------------------------------------------------------------------------
    void mnZoomAllClick();
    void mnUndoClick();
    void mnRedoClick();
    // "Маленькие объекты": the objects drawn with the small (checked) or the normal symbols.
    void mnSmallObjectsClick();
    void mnLayersClick();
    void LayerItemClick(QAction* item);
    // The rules of the "Редактирование" menu's items (delete, colour, cut and copy follow the
    // selection, paste the clipboard, undo and redo the history). Run when the menu opens and
    // whenever the main window brings its actions up to date, since the items' keys (Ctrl+X,
    // Ctrl+C, Ctrl+V) act with the menu closed.
    void mnEditClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class WindowHost;

    TfrmEdMain(TfrmMain& main, const model::ScreenMetrics& screen);
    // The session's copy of the window's fields, and back (SchemeFileCommands.cpp).
    void syncSession();
    void takeSessionMarks();
    // The table descriptions built and the scheme's tables opened; failures leave the scheme
    // open without its tables. Then the caption descriptions.
    void bindTables(bool ask);
    void buildMenus();
    void buildLayerMenu();
    // A menu of the window's bar (the first row of its part of the menu table).
    QMenu* makeMenu(const MenuRow& row);
    void setSearchItemHints();
    // The drawing tools' handlers installed with the cross cursor; each DoSelect* then stores its
    // creation factory, made from the insertion choices.
    void installDrawingTool();
    void installTool(Qt::CursorShape cursor, ToolHandlers handlers);
    // Pops the menu up at a desktop point with its checked item under the mouse; the point is
    // kept as the main window's pop-up point for the item chosen there.
    // Pops a menu up at a desktop point with the mouse cursor on its checked item, or on its item
    // at `index` (counting the items that are not separators).
    void popUpMenuAt(QMenu* menu, model::PixelPoint desktopPoint, int index = -1);
    void insertionChosen(InsertionGroup group);
    void connectSearchItems();
    model::DEntity* measuredEntity(int kind, int layerNumber);
    void connectMeasureItems();
    void connectEditCommands();
    void showMousePosition();

    TfrmMain& main_;
    model::ScreenMetrics screen_;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<WindowCardHost> cardHost_;
    std::unique_ptr<exchange::SchemeSession> session_;
    // The scheme's symbol library (empty until one is read).
    storage::SymbolLibrary library_;
    bool libraryRead_ = false;
    TfrmPaint* frmPaint_ = nullptr;
    std::unique_ptr<EditorHistoryOwner> historyOwner_;
    std::unique_ptr<model::THistoryList> history_;
    std::unique_ptr<TShiftImage> shiftImage_;
    QtDoubleClickTimer doubleClickTimer_{this};
    std::vector<QMenu*> menus_;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menuByName_;
    std::vector<QAction*> layerItems_;
    InsertionMenus* insertion_ = nullptr;
    std::unique_ptr<SearchHost> searchHost_;
    std::unique_ptr<ObjectSearch> search_;
    Qt::CursorShape toolCursor_ = Qt::ArrowCursor;
    model::PixelPoint lastMouse_{};
    bool setUp_ = false;
    QPointer<QDialog> errorWindow_;
    bool errorWindowShown_ = false;
};

} // namespace tevra::app
