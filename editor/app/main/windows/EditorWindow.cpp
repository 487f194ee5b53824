// The editor window: set-up, its menus, the document host it gives the scheme, keys, mouse and
// wheel routing, tool installation, zooming and the view records' handlers.
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/ZoomToFit.h"
#include "editor/app/main/windows/EditorWindowHost.h"

#include "editor/app/main/menus/ItemHints.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/windows/NumberText.h"
#include "editor/app/main/menus/PopupMenuCursor.h"
#include "editor/app/main/windows/WindowCardHost.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/app/printing/SchemePrintPreview.h"
#include "editor/app/scales/ScalesDialog.h"
#include "editor/app/tools/CardTool.h"
#include "editor/app/tools/CreationFactories.h"
#include "editor/app/tools/DrawingTool.h"
#include "editor/app/tools/SelectTool.h"
#include "editor/app/tools/ZoomFrameTool.h"
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/ProgramTableCache.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/ViewHistory.h"
#include "editor/model/records/EntityTableUpdate.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/qt/DesktopScreenMetrics.h"
#include "editor/model/qt/ImageCanvas.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevra::app {

using namespace tevra::model;

namespace {

// Key codes as the key handlers test them.
constexpr int kKeyEnter = 13;
// Each constant below is a value FormKeyDown switches on; keyCodeOf maps Qt keys onto them, and
// the menu items for zooming in and out pass the keypad plus and minus codes directly.
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyC = 67;
constexpr int kKeyL = 76;
constexpr int kKeyS = 83;
constexpr int kKeyNumPlus = 107;
constexpr int kKeyNumMinus = 109;

constexpr double kZoomStep = 1.2;

// Takes bytes in the 1251 code page, converts them to UTF-8 and wraps them in a QString. It is the
// counterpart of toAnsi, and SetCaption uses it so that captions given as ANSI strings appear
// correctly in the window title.
QString fromAnsi(const std::string& ansi)
{
    return QString::fromStdString(toUtf8(CodePage::Ansi1251, ansi));
}

// A layer's name as the menus show it: the model keeps the names as interface texts (UTF-8).
QString layerCaption(const DLayer& layer)
{
    return QString::fromStdString(layer.name());
}

// The prefixes of the hints of the items made from data (see ItemHint).
QString layerHintPrefix()
{
    // Every layer item and every layer-menu separator in buildLayerMenu gets its hint built from
    // this prefix by ItemHint.
    return QStringLiteral("Слой ");
}

QString insertionHintPrefix(InsertionGroup group)
{
    // Only the pipe group's items get a prefix; the other insertion groups pass an empty QString
    // to ItemHint.
    return group == InsertionGroup::Pipes ? QStringLiteral("Участок") : QString();
}

std::string toAnsi(const QString& text)
{
    // Converts the QString to UTF-8 and then to the 1251 code page. Caption uses it, so the window
    // title is handed back in the same encoding that SetCaption accepts.
    return fromUtf8(CodePage::Ansi1251, text.toStdString());
}

// The key code of a Qt key event; 0 for keys the window does not know.
int keyCodeOf(const QKeyEvent& event)
{
    // The keypad flag lets the keypad plus and minus be told apart from the main-row ones, and
    // only the keypad keys map to zoom codes.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter; // drops a fragment that follows the mouse, merges a dropped one
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Delete:
        return kKeyDelete;
    case Qt::Key_Plus:
        // A main-row plus or minus yields 0, so keyPressEvent passes it on to QWidget and the view
        // does not zoom.
        return keypad ? kKeyNumPlus : 0;
    case Qt::Key_Minus:
        return keypad ? kKeyNumMinus : 0;
    default:
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
            // Qt's letter keys are numbered consecutively, so each letter maps to its uppercase
            // ASCII code whatever the Shift state is. For example, Key_C gives 'A' + 2 = 67, which
            // is kKeyC. Every letter reaches FormKeyDown this way, even though the window itself
            // handles only C, L and S.
            return 'A' + (event.key() - Qt::Key_A);
        }
        return 0;
    }
}

int shiftOfKey(const QKeyEvent& event)
{
    // The shift state is built from both the keyboard modifiers and the mouse buttons held at that
    // moment, so a key pressed during a drag carries the button flags as well.
    return ShiftStateOf(event.modifiers(), QApplication::mouseButtons());
}

} // namespace

model::DocumentHost& TfrmEdMain::Host() const
{
    // host_ is created in the constructor's initialiser list and lives as long as the window does,
    // so this reference stays valid for the window's whole life.
    return *host_;
}

// --- creation and set-up ------------------------------------------------------------------------------

ScreenMetrics TfrmEdMain::DesktopMetrics()
{
    // Reads the desktop's metrics again on each call; nothing is cached.
    return DesktopScreenMetrics().screenMetrics();
}

// Builds the frame, the history, the mouse and wheel routing, the menus and the insertion menus. A
// document does not exist yet: CreateEmpty puts one into the frame, and FormCreate completes the
// set-up once the scheme is there.
TfrmEdMain::TfrmEdMain(TfrmMain& main, const ScreenMetrics& screen)
    : QWidget(nullptr),
      main_(main),
      screen_(screen),
      host_(std::make_unique<WindowHost>(*this)),
      session_(std::make_unique<exchange::SchemeSession>(
          storage::ProgramTableCache(), programDirectory().string(),
          // The catalogues lie in the product directory, which is the program's own when the
          // setting names none.
          GetTevraDir().empty() ? programDirectory().string() : GetTevraDir()))
{
    setObjectName(QStringLiteral("frmEdMain"));
    setMinimumSize(300, 300);
    setWindowTitle(QStringLiteral("Новая схема"));
    // The window's background is filled with a light grey.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(palette);
    setAutoFillBackground(true);

    // The paint frame is a child widget, but the destructor also deletes it explicitly and sets
    // the pointer to null, which is what eventFilter checks.
    frmPaint_ = new TfrmPaint(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frmPaint_);

    // THistoryList keeps a reference to its owner, so historyOwner_ must be created first. The
    // frame gets only a raw pointer; history_ keeps ownership.
    historyOwner_ = std::make_unique<EditorHistoryOwner>(*this);
    history_ = std::make_unique<THistoryList>(*historyOwner_);
    frmPaint_->History = history_.get();

    TPaintBox* box = frmPaint_->PaintBox();
    // Every paint-box mouse callback goes through the window's own handlers, so the middle button
    // can be diverted to the pan helper before the frame sees it. The wheel zooms around the
    // cursor.
    box->onMouseDown = [this](int b, int s, int x, int y) { frmPaintPaintBoxMouseDown(b, s, x, y); };
    box->onMouseMove = [this](int s, int x, int y) { frmPaintPaintBoxMouseMove(s, x, y); };
    box->onMouseUp = [this](int b, int s, int x, int y) { frmPaintPaintBoxMouseUp(b, s, x, y); };
    box->onWheel = [this](int delta) { ZoomWheel(delta); };
    // Keys reach the window before its controls.
    box->setFocusPolicy(Qt::StrongFocus);
    // With this filter in place, key presses on the paint box reach eventFilter, which passes them
    // to keyPressEvent and stops the box from handling them itself.
    box->installEventFilter(this);

    // The four insertion submenus and every item that the connections below look up by name only
    // exist once buildMenus has run, so it must come before them.
    buildMenus();
    insertion_ = new InsertionMenus(
        {menuByName_["mnObjects"], menuByName_["mnPipes"], menuByName_["mnConstructions"], menuByName_["mnPrimitives"]},
        this);
    // Choosing any item in one of the four submenus reports its group to insertionChosen, which
    // then runs that group's tool.
    insertion_->onChosen = [this](InsertionGroup group) { insertionChosen(group); };
    insertion_->itemHint = [](InsertionGroup group, const QAction& item) {
        return ItemHint(item, insertionHintPrefix(group));
    };
    // Creates the search host and the search over this window. The later handlers of the search
    // menu's items use search_.
    connectSearchItems();
    connectMeasureItems();
    connectEditCommands();
    cardHost_ = std::make_unique<WindowCardHost>(*this);
    connect(items_["mnCommonData"], &QAction::triggered, this, [this] { mnCommonDataClick(); });
    connect(items_["mnResText"], &QAction::triggered, this, [this] { mnResTextClick(); });
}

TfrmEdMain::~TfrmEdMain()
{
    // A press waiting for a double click is forgotten first; the tables are released with the
    // closing status rules while the document is still there; the document goes before the host
    // it refers to.
    doubleClickTimer_.stop();
    // Whatever is still in the history was not saved (a save clears it keeping its changes): the
    // field states it wrote into the tables are rolled back, newest first, before the tables go.
    history_->ClearAll(false);
    // The tables are released while the shape is still attached; only after that is the session's
    // shape cleared.
    session_->ReleaseTables();
    session_->AttachShape(nullptr);
    // The filter is removed before the frame is deleted, and the pointer is then set to null, so
    // any box event that still arrives fails eventFilter's check instead of touching a destroyed
    // frame.
    frmPaint_->PaintBox()->removeEventFilter(this);
    delete frmPaint_;
    frmPaint_ = nullptr;
}

std::unique_ptr<TfrmEdMain> TfrmEdMain::CreateEmpty(TfrmMain& main, const DShapeExtents& extents,
                                                    const ScreenMetrics& screen, int32_t horizontal, int32_t vertical)
{
    // The window is created before any document exists; the scroll ranges are set from the extents
    // and positions first, and then the frame creates an empty shape using the built-in colours.
    std::unique_ptr<TfrmEdMain> window(new TfrmEdMain(main, screen));
    window->frmPaint_->SetTrackBars(extents, horizontal, vertical);
    window->frmPaint_->CreateEmptyShape(*window->host_, screen, builtInShapeColors(GetShapeColorsNumber()));
    return window;
}

// Completes the set-up once the document is in the frame. It finishes by setting setUp_, which
// from then on makes showEvent reapply the scale.
void TfrmEdMain::FormCreate()
{
    // Resetting Changed here means IsModified reports only changes made after loading.
    Changed = 0;
    // The entity table follows the drawing: search and name checks see every object, also those
    // of a scheme imported from a DOS file.
    UpdateEntityTable(Shape());
    if (libraryRead_)
        insertion_->Build(library_);
    // The common data needs the scheme-level table of a heat-network scheme, bound with the tables.
    items_["mnCommonData"]->setVisible(!session_->Tables().SchemeLevelTableNames.empty());
    // The pan helper is built around the frame here. The middle-button routing and the Move tool
    // both call it through shiftImage_.
    shiftImage_ = std::make_unique<TShiftImage>(*frmPaint_);
    Shape().UpdateGridStep();
    buildLayerMenu();
    RefreshInLineObjectStates(Shape());
    // The captions show what the tables hold now (a calculation may have changed them since the
    // scheme was saved); the descriptions were read when the tables were bound. An imported
    // scheme keeps the captions it came with.
    if (!Imported)
        Shape().UpdateCaptions();
    // The indexes are rebuilt after the captions have been updated, so they are built from the
    // final captions.
    Shape().RebuildIndexes();
    // The status panel shows the scale as 1:N, where N is 1/Zoom passed through roundEven. For
    // example, a Zoom of 0.0005 gives 2000 and the panel shows "1: 2000".
    main_.statusPanel(1)->setText(
        QStringLiteral("1: ") + QString::number(static_cast<long long>(roundEven(1.0L / Shape().view().scale().Zoom))));
    // The current scroll positions are recorded as the frame's starting track-bar positions.
    frmPaint_->TrackBarPositions[0] = frmPaint_->scbrHorz()->value();
    frmPaint_->TrackBarPositions[1] = frmPaint_->scbrVert()->value();
    // The search needs the scheme's entity table; its items appear once the table is open.
    if (Host().FindOpenTable(SchemeTableName(Shape(), std::string())) != nullptr)
        ShowSearchMenu();
    // The Data menu is shown only when at least one of its two conditional items, common data or
    // search, is visible.
    menuByName_["mnData"]->menuAction()->setVisible(items_["mnCommonData"]->isVisible() ||
                                                    items_["mnSearch"]->isVisible());
    // The item is shown only for the library HEAT.CML. GetLibraryName uppercases the name first,
    // so "heat.cml" matches too.
    items_["mnResText"]->setVisible(GetLibraryName() == "HEAT.CML");
    setSearchItemHints();
    // ApplyScale runs while TrackScrolling is still off, and TrackScrolling is switched on only
    // afterwards. This is the same pattern CentreEntity uses: it turns tracking off while setting
    // the scroll bars and then scrolls the view once.
    ApplyScale();
    frmPaint_->TrackScrolling = true;
    setUp_ = true;
}

QMenu* TfrmEdMain::makeMenu(const MenuRow& row)
{
    // Row captions are UTF-8. menus_ keeps every menu in the order it was made, and menuByName_
    // lets later code fetch a menu by its row name.
    auto* menu = new QMenu(QString::fromUtf8(row.caption), this);
    menu->setObjectName(QLatin1StringView(row.name));
    menus_.push_back(menu);
    menuByName_[row.name] = menu;
    return menu;
}

// BuildMenus reads the table in order. A Menu row starts a top-level menu, and SubMenu and
// EndSubMenu rows bracket the items of a submenu. Named items are recorded in items_ and menus in
// menuByName_, which later code looks up by these names.
void TfrmEdMain::buildMenus()
{
    using enum MenuRowKind;
    // Items that run the main window's actions.
    const auto runs = [this](const char* actionName) {
        // These items trigger the main window's action, so the menu item and the toolbar button
        // run through a single path.
        return [this, actionName] { main_.action(actionName)->trigger(); };
    };
    // The clipboard items act on this window itself, whatever the main window's actions show.
    const auto clipboard = [this](void (FragmentClipboard::*command)(TfrmEdMain&)) {
        return [this, command] {
            (main_.Clipboard().*command)(*this);
            // After the clipboard command runs, the main window's actions are refreshed so that
            // their enabled states follow the new clipboard and selection.
            main_.UpdateActions();
        };
    };
    // Items that stand for the main window's tool actions show the actions' hints.
    const auto hintOf = [this](const char* actionName) { return main_.action(actionName); };
    // Fields left out of a row keep MenuRow's defaults, so most rows set only a name, a caption
    // and what they run.
    const MenuRow rows[] = {
        {.kind = Menu, .name = "mnEdit", .caption = "Редактирование", .run = [this] { mnEditClick(); }},
        {.name = "mnUndo",
         .caption = "Отменить действие",
         .hintOf = hintOf("acUndo"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
         .disabled = true,
         .run = [this] { mnUndoClick(); }},
        {.name = "mnRedo",
         .caption = "Повторить действие",
         .hintOf = hintOf("acRedo"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y),
         .disabled = true,
         .run = [this] { mnRedoClick(); }},
        {.kind = Separator},
        {.name = "mnSelect",
         .caption = "Выделить",
         .hintOf = hintOf("acSelect"),
         .checkable = true,
         .run = runs("acSelect")},
        {.kind = Separator},
        {.name = "mnCut",
         .caption = "Вырезать",
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_X),
         .run = clipboard(&FragmentClipboard::Cut)},
        {.name = "mnCopy",
         .caption = "Копировать",
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
         .run = clipboard(&FragmentClipboard::Copy)},
        {.name = "mnPaste",
         .caption = "Вставить",
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
         .run = clipboard(&FragmentClipboard::Paste)},
        {.kind = Separator},
        {.name = "mnDelete", .caption = "Удалить", .hintOf = hintOf("acDelete"), .run = runs("acDelete")},
        {.name = "mnSelectAll",
         .caption = "Выделить все",
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
         .run =
             [this] {
                 // Selects every visible entity and repaints so the selection shows at once.
                 Shape().SelectAllVisible();
                 frmPaint_->RepaintDocument();
             }},
        {.kind = Separator},
        {.name = "mnRotate", .caption = "Повернуть", .hintOf = hintOf("acRotate"), .run = runs("acRotate")},
        {.kind = SubMenu, .name = "mnColor", .caption = "Цвет"},
        {.name = "mnSetColor", .caption = "Выбрать", .hintOf = hintOf("acSetColor"), .run = runs("acSetColor")},
        {.name = "mnChangeColor",
         .caption = "Изменить",
         .hintOf = hintOf("acChangeColor"),
         .run = runs("acChangeColor")},
        {.kind = EndSubMenu},
        {.kind = SubMenu, .name = "mnChangeText", .caption = "Изменить текст"},
        // Captioned with the name of layer 3 when the scheme's layers are known.
        {.name = "mnGeoText", .caption = "", .hint = "Изменить текст над слоем"},
        {.name = "mnObjText", .caption = "Текст над всеми объектами", .hint = "Изменить текст над всеми объектами"},
        {.kind = EndSubMenu},
        {.name = "mnPrimitiveProp", .caption = "Свойства примитива", .disabled = true, .hidden = true},

        {.kind = Menu, .name = "mnInsertions", .caption = "Вставка", .run = [] { TfrmMain::PopupPoint().reset(); }},
        // Filled from the library's insertion choices.
        {.kind = SubMenu,
         .name = "mnObjects",
         .caption = "Объекты расчетной схемы",
         .hintOf = hintOf("acObjects"),
         .checkable = true},
        {.kind = EndSubMenu},
        {.kind = SubMenu, .name = "mnPipes", .caption = "Участки", .hintOf = hintOf("acPipes"), .checkable = true},
        {.kind = EndSubMenu},
        {.kind = SubMenu,
         .name = "mnConstructions",
         .caption = "Здания и сооружения",
         .hintOf = hintOf("acConstructions"),
         .checkable = true},
        {.kind = EndSubMenu},
        {.kind = Separator},
        {.kind = SubMenu,
         .name = "mnPrimitives",
         .caption = "Графические примитивы",
         .hintOf = hintOf("acPrimitives"),
         .checkable = true},
        {.kind = EndSubMenu},
        {.kind = Separator},
        {.name = "mnText", .caption = "Текст", .hintOf = hintOf("acText"), .checkable = true, .run = runs("acText")},

        {.kind = Menu, .name = "mnData", .caption = "Данные"},
        {.name = "mnCommonData", .caption = "Общие данные", .hintOf = hintOf("acDataCommon")},
        {.name = "mnCard",
         .caption = "Карточка объекта",
         .hintOf = hintOf("acCard"),
         .checkable = true,
         .run = runs("acCard")},
        // The search appears once the scheme's entity table is open.
        {.kind = Separator, .name = "mnSearchSep", .hidden = true},
        {.kind = SubMenu, .name = "mnSearch", .caption = "Поиск", .hintOf = hintOf("acDataFind"), .hidden = true},
        {.name = "mnSearchNaim", .caption = "Все объекты", .hint = "Поиск среди всех объектов"},
        {.kind = Separator},
        {.kind = EndSubMenu},
        {.name = "mnSearchContinue",
         .caption = "Найти далее",
         .shortcut = QKeySequence(Qt::Key_F3),
         .disabled = true,
         .hidden = true},
        {.kind = Separator},
        {.name = "mnResText", .caption = "Текст над графическими примитивами"},
        {.kind = Separator},
        {.name = "mnDatabaseValidation", .caption = "Проверка баз данных"},

        {.kind = Menu, .name = "mnImage", .caption = "Изображение"},
        {.name = "mnRefresh",
         .caption = "Обновить",
         .hintOf = hintOf("acRefresh"),
         .shortcut = QKeySequence(Qt::Key_F4),
         .run = [this] { frmPaint_->RepaintDocument(); }},
        {.kind = Separator},
        {.name = "mnZoomAll",
         .caption = "Показать все",
         .hintOf = hintOf("acZoomAll"),
         .run = [this] { mnZoomAllClick(); }},
        {.kind = Separator},
        {.name = "mnZoomIn",
         .caption = "Приблизить",
         .hintOf = hintOf("acZoomIn"),
         .run = [this] { FormKeyDown(kKeyNumPlus, 0); }},
        {.name = "mnZoom",
         .caption = "Приблизить в окне",
         .hintOf = hintOf("acZoom"),
         .checkable = true,
         .run = runs("acZoom")},
        {.name = "mnZoomOut",
         .caption = "Отдалить",
         .hintOf = hintOf("acZoomOut"),
         .run = [this] { FormKeyDown(kKeyNumMinus, 0); }},
        {.kind = Separator},
        {.name = "mnMove", .caption = "Сдвиг", .hintOf = hintOf("acMove"), .checkable = true, .run = runs("acMove")},
        {.kind = Separator},
        {.name = "mnSmallObjects",
         .caption = "Маленькие объекты",
         .hintOf = hintOf("acSmallObjects"),
         .checkable = true,
         .run = [this] { mnSmallObjectsClick(); }},
        {.kind = Separator},
        // Filled with the scheme's layers.
        {.kind = SubMenu,
         .name = "mnLayers",
         .caption = "Видимость слоёв",
         .hintOf = hintOf("acLayers"),
         .run = [this] { mnLayersClick(); }},
        {.kind = EndSubMenu},

        {.kind = Menu,
         .name = "mnSettings",
         .caption = "Настройки",
         .run = [this] { items_["mnStatusBar"]->setChecked(!main_.StatusBar()->isHidden()); }},
        {.name = "mnGrid",
         .caption = "Сетка",
         .hintOf = hintOf("acGrid"),
         .run =
             [this] {
                 // The scales dialog opens only when the main window has one; otherwise the item
                 // does nothing.
                 if (main_.frmScales() != nullptr)
                     main_.frmScales()->Execute(Shape());
             }},
        {.name = "mnShapeExtent", .caption = "Рабочая область", .hintOf = hintOf("acShapeExtent")},
        {.kind = Separator},
        {.name = "mnSetToolBars",
         .caption = "Панели инструментов",
         .run = [this] { main_.menuItem("mnSetToolBars")->trigger(); }},
        {.name = "mnStatusBar",
         .caption = "Строка состояния",
         .checkable = true,
         .run = [this] { main_.menuItem("mnStatusBar")->trigger(); }},
    };
    // makeMenu is passed in as the factory, so every menu BuildMenus creates is recorded in menus_
    // and menuByName_.
    BuildMenus(rows, *this, [this](const MenuRow& row) { return makeMenu(row); }, {items_, menuByName_});
}

void TfrmEdMain::buildLayerMenu()
{
    QMenu* layers = menuByName_["mnLayers"];
    // QMenu::clear deletes the actions the menu owns, and the layer items are owned by it, so
    // layerItems_ is emptied as well to avoid holding deleted pointers.
    layers->clear();
    layerItems_.clear();
    const QString hintPrefix = layerHintPrefix();
    // Each item takes its states and hint before it joins the menu: a change to an item in a
    // menu is an event the menu handles.
    const auto addSeparator = [layers, &hintPrefix] {
        auto* separator = new QAction(layers);
        separator->setSeparator(true);
        separator->setStatusTip(ItemHint(*separator, hintPrefix));
        layers->addAction(separator);
    };
    // Separators go after layers 3 and 7 and before layer 12, so the order is 0–3, separator, 4–7,
    // separator, 8–11, separator, then 12 and any later layers.
    for (int number = 0; number < kLayerCount; ++number) {
        if (number == 12) {
            addSeparator();
        }
        const DLayer& layer = Shape().layer(number);
        auto* item = new QAction(layerCaption(layer), layers);
        item->setObjectName(QStringLiteral("mnLayer%1").arg(number));
        item->setStatusTip(ItemHint(*item, hintPrefix));
        // The item's data holds the layer number, which mnLayersClick and LayerItemClick read
        // back.
        item->setData(number);
        item->setCheckable(true);
        item->setChecked(layer.visible());
        // Layer 4 is disabled here, and mnLayersClick also keeps it disabled whenever the menu
        // opens.
        if (number == 4) {
            // The pipe layer cannot be hidden from the menu.
            item->setEnabled(false);
        }
        connect(item, &QAction::triggered, this, [this, item] { LayerItemClick(item); });
        layers->addAction(item);
        layerItems_.push_back(item);
        if (number == 3 || number == 7) {
            addSeparator();
        }
    }
    // The text item for the layer is captioned with layer 3's name, as its row in buildMenus
    // describes.
    items_["mnGeoText"]->setText(layerCaption(Shape().layer(3)));
}

void TfrmEdMain::setSearchItemHints()
{
    // The search kinds are made from the library by the search (`AddSearchItems`).
    SetItemHints(*menuByName_["mnSearch"], QStringLiteral("Поиск: "));
}

// --- names and queries -----------------------------------------------------------------------------------

QAction* TfrmEdMain::menuItem(const std::string& name) const
{
    // Returns null for an unknown name. By contrast, the items_[...] lookups elsewhere in this
    // window assume the name exists.
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second;
}

QMenu* TfrmEdMain::menu(const std::string& name) const
{
    const auto found = menuByName_.find(name);
    return found == menuByName_.end() ? nullptr : found->second;
}

std::string TfrmEdMain::GetLibraryName() const
{
    // The name is uppercased for ASCII letters only, so comparisons such as the HEAT.CML check
    // ignore ASCII case.
    return asciiToUpper(LibraryName);
}

bool TfrmEdMain::IsModified() const
{
    // The document counts as modified when the history's cursor is anything but -1, which is the
    // cursor of a cleared history, as after a save, or when Changed has been set.
    return history_->Cursor() != -1 || Changed != 0;
}

std::string TfrmEdMain::Caption() const
{
    return toAnsi(windowTitle());
}

void TfrmEdMain::SetCaption(const std::string& caption)
{
    setWindowTitle(fromAnsi(caption));
}

void TfrmEdMain::PrintPreview(QPrinter& printer)
{
    // The preview lays the document out for the printer and measures it for the screen again when
    // it closes; the frame then shows it as it was.
    SchemePrintPreview::PrintPreview(Shape(), printer, this);
    // The preview lays the document out for the printer, so the frame repaints afterwards to draw
    // it at screen scale again.
    frmPaint_->RepaintDocument();
}

void TfrmEdMain::ApplyScale()
{
    DShape& shape = Shape();
    // This status panel text is the same 1:N scale text that FormCreate writes.
    main_.statusPanel(1)->setText(QStringLiteral("1: ") +
                                  QString::number(static_cast<long long>(roundEven(1.0L / shape.view().scale().Zoom))));
    // The origin is recomputed from the scroll bars and the grid step updated twice in turn, so
    // the second pass starts from the values the first left behind. RecomputeZoom does the same.
    for (int pass = 0; pass < 2; ++pass) {
        shape.SetOriginFromScroll(frmPaint_->scbrHorz()->value(), frmPaint_->scbrVert()->value());
        shape.UpdateGridStep();
    }
    // Layer visibility is recalculated for the new scale before the list of visible entities is
    // rebuilt and painted.
    shape.RecalcVisibleLayers();
    shape.UpdateVisible();
    frmPaint_->RepaintDocument();
}

void TfrmEdMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show before FormCreate has finished does nothing, because the document is not ready yet.
    if (setUp_) {
        ApplyScale();
    }
}

// --- keys ---------------------------------------------------------------------------------------------------

bool TfrmEdMain::eventFilter(QObject* watched, QEvent* event)
{
    // The paint box's events also arrive while the frame is being destroyed: look at the event
    // before touching the frame.
    if (event->type() == QEvent::KeyPress && frmPaint_ != nullptr && watched == frmPaint_->PaintBox()) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning true means the paint box never handles the key itself.
        return true;
    }
    // An error list waiting for the window's first paint is shown once that paint is done.
    if (event->type() == QEvent::Paint && errorWindow_ != nullptr && !errorWindowShown_ && frmPaint_ != nullptr &&
        watched == frmPaint_->PaintBox())
        QMetaObject::invokeMethod(
            this, [this] { FormPaint(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TfrmEdMain::keyPressEvent(QKeyEvent* event)
{
    const int key = keyCodeOf(*event);
    if (key == 0) {
        // Keys the window does not know go to QWidget's default handling.
        QWidget::keyPressEvent(event);
        return;
    }
    FormKeyDown(key, shiftOfKey(*event));
}

int32_t TfrmEdMain::HorzScrollStep() const
{
    // One arrow press scrolls a quarter of the screen width, converted to world units. For
    // example, with widthPixels 1920 and PixelsPerUnitX 0.5, the step is 480 / 0.5 = 960,
    // truncated toward zero.
    return static_cast<int32_t>(std::trunc((screen_.widthPixels / 4) / Shape().view().scale().PixelsPerUnitX));
}

int32_t TfrmEdMain::VertScrollStep() const
{
    // The vertical step is the same quarter-screen rule applied to the screen height and
    // PixelsPerUnitY.
    return static_cast<int32_t>(std::trunc((screen_.heightPixels / 4) / Shape().view().scale().PixelsPerUnitY));
}

void TfrmEdMain::FormKeyDown(int key, int shift)
{
    // A key may draw outlines over the back buffer: it shows the document first.
    frmPaint_->PaintWaitingDocument();
    DShape& shape = Shape();
    // Only a single selected entity gets edit keys. It and any entity under creation see every key
    // before the window's own handling below, including Escape and Delete.
    if (shape.SelectedCount() == 1) {
        if (DEntity* selected = shape.selection()->GetSelectionEntity()) {
            selected->editKeyDown(shape, key, shift);
        }
    }
    if (DEntity* created = shape.creation().entity()) {
        created->createKeyDown(shape, key, shift);
    }
    QSlider* horz = frmPaint_->scbrHorz();
    QSlider* vert = frmPaint_->scbrVert();
    switch (key) {
    case kKeyEscape:
        if (shape.SelectedCount() > 0) {
            shape.ClearSelection();
            frmPaint_->RepaintDocument();
        }
        // Escape clears any selection and always resets the application cursor, even when nothing
        // was selected.
        SetApplicationCursor(0);
        break;
    case kKeyLeft:
        // Left and Up lower the scroll value, while Right and Down raise it, each by one step.
        horz->setValue(horz->value() - HorzScrollStep());
        break;
    case kKeyRight:
        horz->setValue(horz->value() + HorzScrollStep());
        break;
    case kKeyUp:
        vert->setValue(vert->value() - VertScrollStep());
        break;
    case kKeyDown:
        vert->setValue(vert->value() + VertScrollStep());
        break;
    case kKeyDelete:
        if (shape.SelectedCount() > 0) {
            const std::vector<DEntity*> selected = shape.selection()->SelectedList();
            // The selection is cleared and the view repainted only when DeleteEntities reports
            // success; otherwise the selection stays as it was.
            if (shape.DeleteEntities(true, selected)) {
                shape.ClearSelection();
                frmPaint_->RepaintDocument();
            }
        }
        break;
    case kKeyC:
        // Shift+C toggles LastTrackBar between the horizontal and vertical bars. If it names
        // neither, it becomes the horizontal bar.
        if (shift & kShiftShift) {
            frmPaint_->LastTrackBar = frmPaint_->LastTrackBar == horz ? vert : horz;
        }
        break;
    case kKeyL:
        ShowSectionLength();
        break;
    case kKeyS:
        ShowBuildingArea();
        break;
    case kKeyNumPlus:
        // The Zoom In and Zoom Out menu items arrive here as keypad plus or minus with shift 0.
        shape.SetZoom(shape.view().scale().Zoom * kZoomStep, true);
        break;
    case kKeyNumMinus:
        shape.SetZoom(shape.view().scale().Zoom / kZoomStep, true);
        break;
    default:
        break;
    }
}

// --- mouse ------------------------------------------------------------------------------------------------

void TfrmEdMain::frmPaintPaintBoxMouseDown(int button, int shift, int x, int y)
{
    // The middle button goes to the pan helper and every other button to the frame. The box is
    // updated after either.
    if (button == kButtonMiddle) {
        shiftImage_->MouseDown(button, shift, x, y);
    } else {
        frmPaint_->PaintBoxMouseDown(button, shift, x, y);
    }
    frmPaint_->PaintBox()->update();
}

void TfrmEdMain::frmPaintPaintBoxMouseMove(int shift, int x, int y)
{
    // A move with the middle button held only pans and returns early, so the status position and
    // lastMouse_ stay as they were while panning.
    if (shift & kShiftMiddleButton) {
        shiftImage_->MouseMove(shift, x, y);
        return;
    }
    frmPaint_->PaintBoxMouseMove(shift, x, y);
    // The last pointer position is kept so showMousePosition can convert it to world coordinates.
    lastMouse_ = {x, y};
    showMousePosition();
    frmPaint_->PaintBox()->update();
}

void TfrmEdMain::frmPaintPaintBoxMouseUp(int button, int shift, int x, int y)
{
    if (button == kButtonMiddle) {
        shiftImage_->MouseUp(button, shift, x, y);
    } else {
        frmPaint_->PaintBoxMouseUp(button, shift, x, y);
    }
    frmPaint_->PaintBox()->update();
}

void TfrmEdMain::showMousePosition()
{
    const DShape& shape = Shape();
    // World coordinates are divided by 1000 for display. For example, a world x of 2500 is shown
    // as 2.5.
    const double x = shape.ScreenToWorldX(lastMouse_.x) / 1000.0;
    const double y = shape.ScreenToWorldY(lastMouse_.y) / 1000.0;
    main_.statusPanel(2)->setText(QString::fromStdString(MousePositionText(x, y)));
    // Changing the text can change the panel's width, so the status bar is resized after it.
    main_.StatusBarResize();
}

// --- zoom ---------------------------------------------------------------------------------------------------

void TfrmEdMain::RecomputeZoom(double zoom)
{
    DShape& shape = Shape();
    // The new Zoom is stored, and recomputeScale derives the rest of the scale from it. This
    // neither repaints nor records history.
    shape.view().scale().Zoom = zoom;
    shape.view().recomputeScale();
    for (int pass = 0; pass < 2; ++pass) {
        shape.SetOriginFromScroll(frmPaint_->scbrHorz()->value(), frmPaint_->scbrVert()->value());
        shape.UpdateGridStep();
    }
}

// A positive wheel delta zooms in and any other value zooms out. A step that would leave the range
// from kSmallestZoom to kLargestZoom is ignored.
void TfrmEdMain::ZoomWheel(int32_t wparam)
{
    DShape& shape = Shape();
    const double oldZoom = shape.view().scale().Zoom;
    const double f = wparam > 0 ? oldZoom * kZoomStep : oldZoom / kZoomStep;
    if (f > kLargestZoom || f < kSmallestZoom) {
        return;
    }
    const QPoint p = frmPaint_->PaintBox()->mapFromGlobal(QCursor::pos());
    const WorldPoint w0{shape.ScreenToWorldX(p.x()), shape.ScreenToWorldY(p.y())};
    RecomputeZoom(f);
    // This keeps the world point under the cursor fixed. For example, if the cursor was over world
    // x 1000 before the zoom and over x 1100 after it, the horizontal scroll changes by 1000 −
    // 1100 = −100. The vertical difference is taken the other way round because the vertical bar
    // holds the negated world y, as CentreEntity sets it.
    const WorldPoint w1{shape.ScreenToWorldX(p.x()), shape.ScreenToWorldY(p.y())};
    const int32_t newVertical = frmPaint_->scbrVert()->value() + w1.y - w0.y;
    const int32_t newHorizontal = frmPaint_->scbrHorz()->value() + w0.x - w1.x;
    // The new scroll positions and both the old and new zoom are passed to the history.
    RecordWheelZoom(*history_, newVertical, newHorizontal, oldZoom, f);
}

void TfrmEdMain::mnZoomAllClick()
{
    DShape& shape = Shape();
    // A fragment selected (two entities or more): the fragment; otherwise the whole drawing.
    DEntity* fragment = shape.SelectedCount() >= 2 ? shape.selection()->GetSelectionEntity() : nullptr;
    const std::optional<ZoomFit> fit = FitDrawingInView(shape, fragment != nullptr, fragment);
    // When FitDrawingInView finds no fit, nothing changes and no history entry is added.
    if (!fit) {
        return;
    }
    // The fitted zoom and scroll positions are passed to the history together with the current
    // zoom.
    AddZoom(*history_, fit->vertical, fit->horizontal, shape.view().scale().Zoom, fit->zoom);
}

// --- undo and redo ---------------------------------------------------------------------------------------------

void TfrmEdMain::mnUndoClick()
{
    // Undo and redo clear the selection first, so nothing stays selected across the change.
    Shape().ClearSelection();
    history_->Undo();
}

void TfrmEdMain::mnRedoClick()
{
    Shape().ClearSelection();
    history_->Redo();
}

void TfrmEdMain::mnEditClick()
{
    // The Edit items are enabled from the current selection, the clipboard and the history each
    // time this runs.
    const bool selected = Shape().SelectedCount() > 0;
    items_["mnDelete"]->setEnabled(selected);
    items_["mnChangeColor"]->setEnabled(selected);
    items_["mnCut"]->setEnabled(selected);
    items_["mnCopy"]->setEnabled(selected);
    items_["mnPaste"]->setEnabled(main_.Clipboard().HasFragment());
    items_["mnUndo"]->setEnabled(history_->CanUndo());
    items_["mnRedo"]->setEnabled(history_->CanRedo());
}

// --- layers -----------------------------------------------------------------------------------------------------

void TfrmEdMain::mnSmallObjectsClick()
{
    // The item is checkable: the trigger has already toggled its check.
    library_.setSmallObjects(items_["mnSmallObjects"]->isChecked());
    DShape& shape = Shape();
    // The reference point is moved to the screen centre while the two object layers recompute
    // their bounds and visible sets, then restored. Hidden layers are skipped.
    const PixelPoint saved = shape.view().referencePoint();
    shape.view().setReferencePoint(shape.GetScreenCentre());
    for (int number : {kLayerInLineObjects, kLayerObjects}) {
        DLayer& layer = shape.layer(number);
        if (layer.visible()) {
            layer.RecalcBounds(shape);
            layer.CollectVisibleInView(shape);
        }
    }
    shape.view().setReferencePoint(saved);
    frmPaint_->RepaintDocument();
}

void TfrmEdMain::mnLayersClick()
{
    for (QAction* item : layerItems_) {
        const int number = item->data().toInt();
        const DLayer& layer = Shape().layer(number);
        // Each item's check mark, caption and enabled state are refreshed from the layer. For
        // example, a layer with 12 live entities is shown as "name [12]".
        item->setChecked(layer.visible());
        // Removed entities wait in their entries for an undo: the menu counts what the scheme holds.
        item->setText(layerCaption(layer) + QStringLiteral(" [") + QString::number(layer.LiveCount()) +
                      QStringLiteral("]"));
        // An item is enabled only when its layer has live entities and is not layer 4.
        item->setEnabled(number != 4 && layer.LiveCount() > 0);
    }
}

void TfrmEdMain::LayerItemClick(QAction* item)
{
    const int number = item->data().toInt();
    DShape& shape = Shape();
    DLayer& layer = shape.layer(number);
    // The trigger has already toggled the check. A click is refused, and the check put back, when
    // the layer is empty or when it is layer 5 while layer 4 is hidden.
    if ((number == 5 && !shape.layer(4).visible()) || layer.LiveCount() == 0) {
        item->setChecked(layer.visible());
        return;
    }
    const bool hiding = layer.visible();
    // When a layer is being hidden, its entities are first removed from the selection, so nothing
    // hidden stays selected.
    if (hiding && shape.SelectedCount() > 0) {
        shape.selection()->RemoveLayerEntities(number);
    }
    layer.SetVisible(shape, !layer.visible());
    item->setChecked(layer.visible());
    frmPaint_->RepaintDocument();
}

// --- tools ------------------------------------------------------------------------------------------------------

Qt::CursorShape TfrmEdMain::ToolCursor() const
{
    return toolCursor_;
}

void TfrmEdMain::popUpMenuAt(QMenu* menu, PixelPoint desktopPoint, int index)
{
    // A null menu is ignored, and the stored popup point is left as it was.
    if (menu == nullptr) {
        return;
    }
    PopUpMenuWithCursor(*menu, desktopPoint, index);
    // Opening the menu forgets an older point; this one belongs to the menu just opened.
    TfrmMain::PopupPoint() = desktopPoint;
}

void TfrmEdMain::installTool(Qt::CursorShape cursor, ToolHandlers handlers)
{
    // Installing a tool replaces the cursor and all three frame mouse handlers, so the previous
    // tool's handlers are dropped.
    toolCursor_ = cursor;
    frmPaint_->PaintBox()->setCursor(toolCursor_);
    frmPaint_->MouseDownHandler = std::move(handlers.down);
    frmPaint_->MouseMoveHandler = std::move(handlers.move);
    frmPaint_->MouseUpHandler = std::move(handlers.up);
}

void TfrmEdMain::Zoom()
{
    installTool(Qt::ArrowCursor, ZoomFrameToolHandlers(Shape()));
}

void TfrmEdMain::Move()
{
    // The handlers hold a raw pointer to the pan helper, which the window owns. The frame holding
    // them is deleted in the destructor body, before shiftImage_ itself is destroyed.
    TShiftImage* pan = shiftImage_.get();
    installTool(Qt::SizeAllCursor, {[pan](int b, int s, int x, int y) { pan->MouseDown(b, s, x, y); },
                                    [pan](int s, int x, int y) { pan->MouseMove(s, x, y); },
                                    [pan](int b, int s, int x, int y) { pan->MouseUp(b, s, x, y); }});
}

void TfrmEdMain::Select()
{
    // The select tool gets a callback to repaint the frame.
    installTool(Qt::ArrowCursor, SelectToolHandlers(Shape(), [this] { frmPaint_->RepaintDocument(); }));
}

void TfrmEdMain::installDrawingTool()
{
    installTool(Qt::CrossCursor, DrawingToolHandlers(Shape()));
}

void TfrmEdMain::DoSelectObjects()
{
    installDrawingTool();
    const InsertionChoices& choices = insertion_->choices();
    // An object needs a symbol of the window's library: without one the tool creates nothing.
    const storage::SymbolLibrary* library = SymbolLibrary();
    // A chosen object beyond the library's symbol count, or having no library at all, gives -1.
    // For example, with 5 symbols and choice 7, the factory receives -1.
    const bool hasSymbol = library != nullptr && choices.ChosenObject < library->objectSymbolCount();
    Shape().creation().setFactory(ObjectFactory(Shape(), hasSymbol ? choices.ChosenObject : -1,
                                                library != nullptr ? library->networkObjectCount() : 0));
}

void TfrmEdMain::DoSelectPipes()
{
    installDrawingTool();
    const storage::SymbolLibrary* library = SymbolLibrary();
    // Without a library, the pipe factory gets a null line type.
    Shape().creation().setFactory(
        PipeFactory(Shape(), library != nullptr ? library->lineType(insertion_->choices().ChosenLineType) : nullptr));
}

void TfrmEdMain::DoSelectConstructions()
{
    installDrawingTool();
    const int chosen = insertion_->choices().ChosenConstruction;
    // A choice of 0 or less gives a plain construction primitive. A choice n of 1 or more gives
    // the proportional construction n − 1, so choice 3 uses construction 2.
    if (chosen <= 0)
        Shape().creation().setFactory(PrimitiveFactory(Shape(), kKindConstruction));
    else
        Shape().creation().setFactory(ProportionalConstructionFactory(Shape(), chosen - 1));
}

void TfrmEdMain::DoSelectPrimitives()
{
    installDrawingTool();
    // Any other choice leaves the stored factory.
    static constexpr uint8_t kPrimitiveKinds[] = {kKindPolyline, kKindPolygon, kKindFilledPolygon};
    const int chosen = insertion_->choices().ChosenPrimitive;
    // Choice 0 is a polyline, 1 a polygon and 2 a filled polygon.
    if (chosen >= 0 && chosen < 3)
        Shape().creation().setFactory(PrimitiveFactory(Shape(), kPrimitiveKinds[chosen]));
}

void TfrmEdMain::DoSelectText()
{
    installDrawingTool();
    // The text factory calls AskForNewText to get its text, so the dialog opens for each new text.
    Shape().creation().setFactory(TextFactory(Shape(), [this] { return AskForNewText(); }));
}

bool TfrmEdMain::AskForNewText()
{
    TfrmTextParams* dialog = main_.frmTextParams();
    // Without a text dialog, no text is asked for and the result is false.
    if (dialog == nullptr)
        return false;
    // For a new text, every anchor button is enabled and the text field is made editable.
    for (QAbstractButton* anchor : dialog->rgAffixment()->buttons())
        anchor->setEnabled(true);
    dialog->memoText()->setReadOnly(false);
    const Colour colour = static_cast<Colour>(main_.CurrentColor());
    QPalette palette = dialog->memoText()->palette();
    // Colours are kept as 0x00BBGGRR.
    palette.setColor(QPalette::Text, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    dialog->memoText()->setPalette(palette);
    // A runner set on the main window takes precedence; otherwise the dialog runs modally.
    return dialog->ExecuteNew(main_.runDialog ? main_.runDialog : RunDialogModally);
}

// --- insertion choices --------------------------------------------------------------------------------------------

bool TfrmEdMain::ReadSymbolLibrary()
{
    // When reading fails, the insertion menus keep whatever they last held.
    libraryRead_ = storage::ReadSymbolLibrary(LibraryName, library_);
    if (libraryRead_)
        insertion_->Build(library_);
    return libraryRead_;
}

void TfrmEdMain::insertionChosen(InsertionGroup group)
{
    // The group's tool installs its factory from the choices the menus keep.
    static const char* const toolActions[] = {"acObjects", "acPipes", "acConstructions", "acPrimitives"};
    // The group's integer value indexes toolActions, so the array must follow the order of
    // InsertionGroup, the same order as the menus passed to InsertionMenus in the constructor.
    main_.ExecuteTool(main_.action(toolActions[static_cast<int>(group)]), false);
    PlaceTextAtPopupPoint();
}

void TfrmEdMain::PlaceTextAtPopupPoint()
{
    std::optional<PixelPoint>& popup = TfrmMain::PopupPoint();
    // When a popup point is stored, the new tool gets a press at that point, mapped into the paint
    // box.
    if (popup) {
        const QPoint desktop(popup->x, popup->y);
        const QPoint at = frmPaint_->PaintBox()->mapFromGlobal(desktop);
        DShape& shape = Shape();
        // Any entity under creation is set aside during the immediate press and restored
        // afterwards. It then receives a left press at the same point.
        CreationState::Aside aside = shape.creation().SetAside();
        const bool hadEntity = aside.entity != nullptr;
        // The press the menu interrupted starts the new tool's entity now: the double-click
        // wait is over for it.
        shape.tools().DrawToolPressNow(at.x(), at.y());
        // The mouse pointer is moved back to the point where the menu was opened.
        QCursor::setPos(desktop);
        // The point is cleared, so a later insertion does not reuse it.
        popup.reset();
        if (hadEntity) {
            shape.creation().Restore(std::move(aside));
            shape.DrawToolMouseDown(kButtonLeft, kShiftLeftButton, at.x(), at.y());
        }
    }
    if (QAction* pending = main_.PendingToolAction) {
        // The pending action is cleared before it runs, so it runs only once even if the call
        // below leads back here.
        main_.PendingToolAction = nullptr;
        main_.SelectTool(pending);
        main_.ExecuteTool(pending, false);
    }
}

void TfrmEdMain::DoSelectCard()
{
    // The card tool uses the drag-copy cursor.
    installTool(Qt::DragCopyCursor, CardToolHandlers(Shape()));
}

void TfrmEdMain::DoSelectRotation()
{
    // Each call toggles rotate mode.
    Shape().setRotateMode(!Shape().GetRotateMode());
}

void TfrmEdMain::DoSelectDelete()
{
    // Deletion goes through the Delete key's path, so entity key handlers see it first.
    FormKeyDown(kKeyDelete, 0);
}

} // namespace tevra::app
