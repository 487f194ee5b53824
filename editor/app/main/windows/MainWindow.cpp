// The main window: its actions, menus, tool bars and status bar, the two modes, the action
// update rules, the tool stack and the current colour.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/main/menus/ActionIcons.h"
#include "editor/app/main/menus/MenuTable.h"
#include "editor/app/main/windows/DeferredToolBar.h"
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/paintframe/ShiftImage.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/app/scales/ScalesDialog.h"
#include "editor/common/Settings.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "gui/qtsupport/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tevra::app {

namespace {

constexpr int kSwatchSize = 30;
constexpr int kUpdateIntervalMs = 200;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

std::optional<model::PixelPoint>& TfrmMain::PopupPoint()
{
    return model::DShape::PopupPoint;
}

TfrmMain::TfrmMain(std::filesystem::path layoutFile, QWidget* parent)
    : QMainWindow(parent),
      layoutFile_(std::move(layoutFile)),
      swatch_(new QImage(kSwatchSize, kSwatchSize, QImage::Format_RGB32))
{
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(300, 300);
    setWindowTitle(text(kApplicationTitle));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { activeWindowChanged(); });

    buildActions();
    buildMenus();
    // A menu closed with Esc gives the keyboard back to the scheme window that had it.
    new gui::MenuBarKeys(*menuBar());
    // The actions take their states before the tool bars show them: a button made for an action
    // takes its state, one whose action changes later is told of each change.
    UpdateActions();
    buildToolBars();
    buildStatusBar();
    connectCommands();
    connectToolActions();

    closing_ = 0;
    SetCurrentColor(0x008000);
    LoadToolbarLayout();
    toolStack_.clear();
    qApp->installEventFilter(this);
    // The shared dialogs are made when first wanted; the start-up does not wait for their widgets.
    textSubstituteColour_ = model::builtInShapeColors(GetShapeColorsNumber()).substitute;

    updateTimer_ = new QTimer(this);
    connect(updateTimer_, &QTimer::timeout, this, [this] { UpdateActions(); });
    updateTimer_->start(kUpdateIntervalMs);
    rebuildMenuBar();
}

TfrmMain::~TfrmMain()
{
    // The editor windows close with the frame; nothing is to be updated meanwhile.
    disconnect(mdiArea_, nullptr, this, nullptr);
    updateTimer_->stop();
    qApp->removeEventFilter(this);
    // The bars and menus go before the actions they show: an action that goes first takes itself
    // out of every bar and menu showing it, one by one, each laid out anew.
    qDeleteAll(findChildren<QToolBar*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    delete swatch_;
}

// --- components ---------------------------------------------------------------------------------------

QAction* TfrmMain::makeAction(const char* name, const char* caption, const char* hint)
{
    const QString shown = text(caption);
    const QString tip = hint != nullptr ? text(hint) : shown;
    auto* action = new QAction(shown, this);
    action->setObjectName(QLatin1StringView(name));
    action->setStatusTip(tip);
    action->setToolTip(tip);
    actions_[name] = action;
    return action;
}

void TfrmMain::buildActions()
{
    makeAction("acStdSaveFragment", "Сохранить фрагмент..", nullptr);
    makeAction("acStdSave", "Сохранить", nullptr)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    makeAction("acInsertFragment", "Вставить фрагмент", nullptr);
    makeAction("acImport", "Импорт", nullptr);
    makeAction("acExport", "Экспорт", nullptr);
    makeAction("acPreview", "Предварительный просмотр", nullptr);
    makeAction("acPrintSetup", "Настройка печати", nullptr);
    makeAction("acTevraOpen", "Выбрать", "Выбрать схему из списка");
    makeAction("acTevraInsertFragment", "Вставить фрагмент", nullptr);
    makeAction("acTevraSaveFragment", "Сохранить фрагмент..", nullptr);
    makeAction("acDataCommon", "Общие данные", nullptr);
    makeAction("acDataFind", "Найти", "Поиск объекта по имени");
    makeAction("acCard", "acCard", "Карточка объекта");
    makeAction("acRefresh", "Обновить", nullptr);
    makeAction("acZoomAll", "Показать все", nullptr);
    makeAction("acSmallObjects", "Маленькие объекты", nullptr)->setCheckable(true);
    makeAction("acLayers", "Видимость слоев", nullptr);
    makeAction("acUndo", "Назад", nullptr);
    makeAction("acRedo", "Вперед", nullptr);
    makeAction("acZoomIn", "Увеличить", "Приблизить");
    makeAction("acZoom", "Приблизить в окне", nullptr);
    makeAction("acZoomOut", "Уменьшить", "Отдалить");
    makeAction("acMove", "Сдвиг", "Сдвиг изображения");
    makeAction("acGrid", "Сетка", "Параметры сетки");
    makeAction("acShapeExtent", "Рабочая область", "Настройка рабочей области");
    makeAction("acSelect", "Выделить", "Выделить графические объекты");
    makeAction("acCut", "acCut", "Вырезать");
    makeAction("acCopy", "acCopy", "Копировать");
    makeAction("acPaste", "acPaste", "Вставить");
    makeAction("acDelete", "Удалить", "Удалить выделенные объекты");
    makeAction("acRotate", "Повернуть", "Повернуть графический объект")->setCheckable(true);
    makeAction("acChangeColor", "Поменять цвет", "Изменить цвет выделенных объектов");
    makeAction("acSetColor", "Цвет", "Выбрать цвет");
    makeAction("acObjects", "Объекты расчетной схемы", "Ввод объектов расчетной схемы");
    makeAction("acPipes", "Участки", "Ввод участков");
    makeAction("acConstructions", "Здания и сооружения", "Ввод зданий и сооружений");
    makeAction("acPrimitives", "Графические примитивы", "Ввод графических примитивов");
    makeAction("acText", "Текст", "Ввод текста");
    for (const char* tool : {"acZoom", "acMove", "acSelect", "acText", "acCard", "acObjects", "acPipes",
                             "acConstructions", "acPrimitives"}) {
        actions_[tool]->setCheckable(true);
        toolTags_[actions_[tool]] = 0;
    }
    // An action's key (Ctrl+S) belongs to the window: it works whichever tool bar shows the
    // action, also when none does.
    for (const auto& [name, action] : actions_) {
        if (!action->shortcut().isEmpty())
            addAction(action);
    }
}

void TfrmMain::buildMenus()
{
    using enum MenuRowKind;
    const MenuRegistry registry{items_, menus_, &linkedActions_};
    // The menus of the bar are known by their titles' names.
    const auto barMenu = [this](const MenuRow& row) {
        auto* menu = new QMenu(text(row.caption), this);
        menu->menuAction()->setObjectName(QLatin1StringView(row.name));
        menus_[row.name] = menu;
        items_[row.name] = menu->menuAction();
        return menu;
    };
    const MenuRow bar[] = {
        // The first letter of "Cхема" is the Latin C.
        {.kind = Menu, .name = "mnScheme", .caption = "Cхема", .run = [this] { SchemeMenuOpen(); }},
        {.name = "mnNewScheme", .caption = "Создать", .hint = "Создать новую схему"},
        {.kind = Separator, .name = "N12"},
        {.name = "mnTevraChoiceScheme", .action = actions_["acTevraOpen"]},
        {.name = "mnOpenScheme", .caption = "Открыть", .hint = "Открыть схему"},
        {.name = "mnSave", .action = actions_["acStdSave"]},
        {.name = "mnSaveAs", .caption = "Сохранить как..", .disabled = true},
        {.name = "mnCloseScheme", .caption = "Закрыть", .hint = "Закрыть схему", .shortcut = QKeySequence(Qt::Key_F8)},
        {.kind = Separator},
        {.kind = SubMenu, .name = "mnTevraInsertFragment", .caption = "Вставить фрагмент"},
        {.name = "mnTevraInsertWGRF", .caption = "Lumisol WGRF", .hint = "Вставить Lumisol WGRF"},
        {.kind = Separator},
        {.name = "mnTevraInsertDXF", .caption = "Autocad DXF", .hint = "Вставить Autocad DXF"},
        {.kind = EndSubMenu},
        {.name = "mnInsertFragment", .action = actions_["acInsertFragment"]},
        {.name = "mnTevraSaveFragment", .action = actions_["acTevraSaveFragment"]},
        {.name = "mnSaveFragment", .action = actions_["acStdSaveFragment"]},
        {.kind = Separator},
        {.kind = SubMenu, .name = "mnImport", .caption = "Импорт"},
        {.name = "mnImportDOS", .caption = "ДОС версия", .hint = "Импорт ДОС версии", .data = 1},
        {.name = "mnImportDXF", .caption = "Autocad DXF", .hint = "Импорт Autocad DXF", .data = 2},
        {.kind = EndSubMenu},
        {.kind = SubMenu, .name = "mnExport", .caption = "Экспорт"},
        {.name = "mnExportToDXF", .caption = "Autocad DXF", .hint = "Экспорт в Autocad DXF"},
        {.kind = EndSubMenu},
        {.kind = Separator, .name = "mnsepPrint"},
        {.name = "mnPrintPreview", .action = actions_["acPreview"]},
        {.name = "mnPrintSetup", .action = actions_["acPrintSetup"]},
        {.name = "mnBlackWhite", .caption = "Черно-белая печать", .checkable = true},
        {.kind = Separator},
        {.name = "mnExit", .caption = "Выход", .shortcut = QKeySequence(Qt::Key_F10)},

        {.kind = Menu,
         .name = "mnSettings",
         .caption = "Настройки",
         .run = [this] { items_["mnStatusBar"]->setChecked(!StatusBar()->isHidden()); }},
        {.name = "mnSetToolBars", .caption = "Панели инструментов"},
        {.name = "mnStatusBar", .caption = "Строка состояния", .checkable = true},

        {.kind = Menu, .name = "mnHelp", .caption = "Помощь"},
        {.kind = Separator},
        {.name = "mnAbout", .caption = "О программе"},
    };
    BuildMenus(bar, *this, barMenu, registry);

    // The pop-up menus of the drop-down buttons, known by their own names.
    const auto dropDown = [this](const MenuRow& row) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1StringView(row.name));
        menus_[row.name] = menu;
        return menu;
    };
    const MenuRow dropDowns[] = {
        {.kind = Menu, .name = "popImport"},
        {.name = "popImportDOS", .caption = "ДОС версия", .data = 1},
        {.name = "popImportDXF", .caption = "Autocad DXF", .data = 2},
        {.kind = Menu, .name = "popExport"},
        {.name = "popExportDXF", .caption = "Autocad DXF", .hint = "Экспорт в Autocad DXF"},
        {.kind = Menu, .name = "popTevraInsertFragment"},
        {.name = "popTevraInsertWGRF", .caption = "Lumisol WGRF", .hint = "Вставить фрагмент из Lumisol WGRF"},
        {.kind = Separator},
        {.name = "popTevraInsertDXF", .caption = "Autocad DXF", .hint = "Вставить фрагмент из Autocad DXF"},
    };
    BuildMenus(dropDowns, *this, dropDown, registry);
    actions_["acImport"]->setMenu(menus_["popImport"]);
    actions_["acExport"]->setMenu(menus_["popExport"]);
    actions_["acTevraInsertFragment"]->setMenu(menus_["popTevraInsertFragment"]);
}

namespace {

struct BarSpec {
    const char* name;
    const char* caption;
    std::vector<const char*> entries; // action names ("mn..." a menu item), "|" a separator
};

const std::array<BarSpec, kToolBarCount>& barSpecs()
{
    static const std::array<BarSpec, kToolBarCount> specs = {{
        {"tlbrStandart",
         "Схема",
         {"mnNewScheme", "mnOpenScheme", "acStdSave", "|", "acInsertFragment", "acStdSaveFragment", "|", "acImport",
          "acExport", "|", "acPreview", "acPrintSetup"}},
        {"tlbrTevra",
         "Схема",
         {"acTevraOpen", "acStdSave", "|", "acTevraInsertFragment", "acTevraSaveFragment", "|", "acExport", "|",
          "acPreview", "acPrintSetup"}},
        {"tlbrData", "Данные", {"acDataCommon", "acCard", "|", "acDataFind"}},
        {"tlbrImage",
         "Изображение",
         {"acRefresh", "acZoomAll", "|", "acZoomIn", "acZoom", "acZoomOut", "|", "acMove", "|", "acSmallObjects", "|",
          "acLayers"}},
        {"tlbrSettings", "Настройки", {"acGrid", "acShapeExtent"}},
        {"tlbrEditScheme",
         "Редактирование",
         {"acSelect", "|", "acCut", "acCopy", "acPaste", "acDelete", "|", "acRotate", "acChangeColor", "acSetColor"}},
        {"tlbrUndoRedo", "Откат", {"acUndo", "acRedo"}},
        {"tlbrInsertions", "Вставка", {"acObjects", "acPipes", "acConstructions", "|", "acPrimitives", "acText"}},
    }};
    return specs;
}

} // namespace

void TfrmMain::buildToolBars()
{
    for (auto& [name, action] : actions_) {
        action->setIcon(ActionIcon(name));
    }
    for (const char* item : {"mnNewScheme", "mnOpenScheme"}) {
        items_[item]->setIcon(ActionIcon(item));
    }
    for (int i = 0; i < kToolBarCount; ++i) {
        const BarSpec& spec = barSpecs()[static_cast<size_t>(i)];
        auto* bar =
            new DeferredToolBar(text(spec.caption), this, [this, i](QToolBar& filled) { fillToolBar(filled, i); });
        bar->setObjectName(text(spec.name));
        bar->setMovable(true);
        bar->setFloatable(true);
        // The size and style first, so that each button is made with them and not laid out again.
        bar->setIconSize(QSize(22, 22));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Not docked here: the layout file's placing (`LoadToolbarLayout`) docks every bar, and a
        // bar docked twice is laid out twice.
        toolBars_[static_cast<size_t>(i)] = bar;
    }
}

QAction* TfrmMain::barEntryAction(const char* name)
{
    // The bars show a few menu items ("mn…") beside the actions.
    return std::string_view(name).starts_with("mn") ? items_[name] : actions_[name];
}

void TfrmMain::fillToolBar(QToolBar& bar, int index)
{
    for (const char* entry : barSpecs()[static_cast<size_t>(index)].entries) {
        if (std::string_view(entry) == "|") {
            bar.addSeparator();
        } else {
            bar.addAction(barEntryAction(entry));
        }
    }
    const std::pair<const char*, const char*> buttons[] = {{"mnNewScheme", "btnStdNew"},
                                                           {"mnOpenScheme", "btnStdOpen"},
                                                           {"acZoom", "btnZoom"},
                                                           {"acMove", "btnMove"},
                                                           {"acSelect", "btnSelect"},
                                                           {"acObjects", "btnObjects"},
                                                           {"acPipes", "btnPipes"},
                                                           {"acConstructions", "btnConstructions"},
                                                           {"acPrimitives", "btnPrimitives"},
                                                           {"acText", "btnText"},
                                                           {"acCard", "btnCard"},
                                                           {"acLayers", "btnLayers"},
                                                           {"acDataFind", "btnDataFind"},
                                                           {"acRotate", "btnRotate"},
                                                           {"acSetColor", "btnSetColor"}};
    for (const auto& [actionName, buttonName] : buttons) {
        if (QWidget* button = bar.widgetForAction(barEntryAction(actionName))) {
            button->setObjectName(text(buttonName));
        }
    }
    for (const char* dropDown : {"acImport", "acExport", "acTevraInsertFragment"}) {
        if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(actions_[dropDown]))) {
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

void TfrmMain::fillShownBars()
{
    for (QToolBar* bar : toolBars_) {
        if (auto* deferred = dynamic_cast<DeferredToolBar*>(bar); deferred != nullptr && !bar->isHidden()) {
            deferred->EnsureFilled();
        }
    }
}

void TfrmMain::setVisible(bool visible)
{
    // The bars that show with the window have their buttons before the window is laid out.
    if (visible) {
        fillShownBars();
    }
    QMainWindow::setVisible(visible);
}

void TfrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const int widths[3] = {450, 100, 150};
    const char* texts[3] = {"", "1: 100", "(0 м, 0 м)"};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(text(texts[i]), bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        if (i > 0) {
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        bar->addWidget(panel);
        statusPanels_[static_cast<size_t>(i)] = panel;
    }
}

TfrmScales* TfrmMain::frmScales()
{
    if (frmScales_ == nullptr) {
        frmScales_ = new TfrmScales(this);
    }
    return frmScales_;
}

TfrmTextParams* TfrmMain::frmTextParams()
{
    if (frmTextParams_ == nullptr) {
        frmTextParams_ = new TfrmTextParams(textSubstituteColour_, this);
    }
    return frmTextParams_;
}

QAction* TfrmMain::action(const std::string& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

QAction* TfrmMain::menuItem(const std::string& name) const
{
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second;
}

QMenu* TfrmMain::menu(const std::string& name) const
{
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

QToolButton* TfrmMain::toolButton(const std::string& name) const
{
    for (QToolBar* bar : toolBars_) {
        if (auto* button = bar->findChild<QToolButton*>(QString::fromStdString(name))) {
            return button;
        }
    }
    return nullptr;
}

QStatusBar* TfrmMain::StatusBar() const
{
    return const_cast<TfrmMain*>(this)->statusBar();
}

// --- editor windows ---------------------------------------------------------------------------------------

void TfrmMain::AddEditorWindow(TfrmEdMain* window)
{
    // A sub-window measures and elides its title at every size and state it passes through on
    // the way to maximised, where its title bar is not drawn: it takes the title once it stands.
    const QString title = window->windowTitle();
    window->setWindowTitle(QString());
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setMinimumSize(300, 300);
    sub->showMaximized();
    window->setWindowTitle(title);
    mdiArea_->setActiveSubWindow(sub);
    activeWindowChanged();
}

TfrmEdMain* TfrmMain::ActiveEditorWindow() const
{
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    if (sub == nullptr) {
        sub = mdiArea_->currentSubWindow();
    }
    return sub != nullptr ? qobject_cast<TfrmEdMain*>(sub->widget()) : nullptr;
}

std::vector<TfrmEdMain*> TfrmMain::EditorWindows() const
{
    std::vector<TfrmEdMain*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (auto* window = qobject_cast<TfrmEdMain*>(sub->widget())) {
            windows.push_back(window);
        }
    }
    return windows;
}

void TfrmMain::activeWindowChanged()
{
    // While the program ends and its last editor window has closed, the menu bar and the actions
    // are left as they are: the main window closes next (a close refused on the way brings them up
    // to date, `closeEvent`). A window still open that becomes active shows its menus as ever.
    if (closing_ != 0 && ActiveEditorWindow() == nullptr) {
        return;
    }
    // An editor window that becomes active brings the default cursor back.
    if (ActiveEditorWindow() != nullptr) {
        SetApplicationCursor(0);
    }
    rebuildMenuBar();
    UpdateActions();
}

void TfrmMain::rebuildMenuBar()
{
    // The active editor window's menus take the place of the main window's "Настройки".
    std::vector<QMenu*> shown{menus_["mnScheme"]};
    if (TfrmEdMain* window = ActiveEditorWindow()) {
        for (QMenu* windowMenu : window->Menus()) {
            shown.push_back(windowMenu);
        }
    } else {
        shown.push_back(menus_["mnSettings"]);
    }
    shown.push_back(menus_["mnHelp"]);
    // Only the menus that change go and come: a menu the bar keeps (the scheme menu and the help,
    // or all of them when a window is activated again) is neither taken off nor added again, each
    // of which the bar handles as an event and lays itself out for.
    QMenuBar* bar = menuBar();
    for (QAction* held : bar->actions()) {
        const bool stays =
            std::any_of(shown.begin(), shown.end(), [held](const QMenu* menu) { return menu->menuAction() == held; });
        if (!stays) {
            bar->removeAction(held);
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QList<QAction*> held = bar->actions();
        QAction* wanted = shown[i]->menuAction();
        QAction* standing = static_cast<qsizetype>(i) < held.size() ? held[static_cast<qsizetype>(i)] : nullptr;
        if (standing != wanted) {
            bar->insertAction(standing, wanted);
        }
    }
}

// --- modes ---------------------------------------------------------------------------------------------------

void TfrmMain::ShowAll(QAction* item)
{
    // An item bound to an action keeps the action's state: its shortcut and its tool button
    // follow one rule.
    const auto linked = linkedActions_.find(item);
    item->setEnabled(linked == linkedActions_.end() || linked->second->isEnabled());
    item->setVisible(true);
    if (QMenu* sub = item->menu()) {
        for (QAction* child : sub->actions()) {
            ShowAll(child);
        }
    }
}

void TfrmMain::HideItem(QAction* item)
{
    item->setEnabled(false);
    item->setVisible(false);
}

void TfrmMain::SetStandaloneMode()
{
    controlled_ = 0;
    toolBars_[1]->hide();
    ShowAll(items_["mnScheme"]);
    HideItem(items_["mnTevraChoiceScheme"]);
    HideItem(items_["mnTevraInsertFragment"]);
    HideItem(items_["mnTevraSaveFragment"]);
    UpdateActions();
}

void TfrmMain::SetControlledMode()
{
    controlled_ = 1;
    toolBars_[0]->hide();
    toolBars_[1]->show();
    ShowAll(items_["mnScheme"]);
    for (const char* name :
         {"mnSaveAs", "mnNewScheme", "N12", "mnImport", "mnOpenScheme", "mnInsertFragment", "mnSaveFragment"}) {
        HideItem(items_[name]);
    }
    UpdateActions();
}

void TfrmMain::SchemeMenuOpen()
{
    updateSchemeItems();
}

void TfrmMain::updateSchemeItems()
{
    // Kept up to date all the time, not only when the menu opens: the shortcuts of the items
    // ("Закрыть", F8) work while the menu is closed.
    const bool windowExists = !EditorWindows().empty();
    items_["mnSaveAs"]->setEnabled(windowExists && items_["mnSaveAs"]->isVisible());
    items_["mnCloseScheme"]->setEnabled(windowExists && items_["mnCloseScheme"]->isVisible());
    items_["mnExport"]->setEnabled(windowExists);
    if (controlled_ != 0) {
        items_["mnTevraInsertFragment"]->setEnabled(windowExists);
    }
    UpdatePrintItems();
}

void TfrmMain::UpdatePrintItems()
{
    const bool windowExists = !EditorWindows().empty();
    for (const char* name : {"mnsepPrint", "mnPrintSetup", "mnPrintPreview", "mnBlackWhite"}) {
        items_[name]->setEnabled(windowExists);
    }
    items_["mnBlackWhite"]->setChecked(GetPrintBlackWhite());
}

// --- update rules -----------------------------------------------------------------------------------------

void TfrmMain::updateWindowRule(QAction* action, bool windowExists)
{
    action->setEnabled(windowExists);
}

void TfrmMain::updateSelectionRule(QAction* action, TfrmEdMain* active)
{
    action->setEnabled(active != nullptr && active->Shape().SelectedCount() > 0);
}

void TfrmMain::updateToolRule(QAction* action, TfrmEdMain* active)
{
    action->setEnabled(active != nullptr);
    if (active == nullptr) {
        return;
    }
    static const std::map<std::string, std::pair<const char*, const char*>> mirrors = {
        {"acZoom", {"mnZoom", "btnZoom"}},
        {"acMove", {"mnMove", "btnMove"}},
        {"acSelect", {"mnSelect", "btnSelect"}},
        {"acObjects", {"mnObjects", "btnObjects"}},
        {"acPipes", {"mnPipes", "btnPipes"}},
        {"acConstructions", {"mnConstructions", "btnConstructions"}},
        {"acPrimitives", {"mnPrimitives", "btnPrimitives"}},
        {"acText", {"mnText", "btnText"}},
        {"acCard", {"mnCard", "btnCard"}}};
    const auto found = mirrors.find(action->objectName().toStdString());
    if (found != mirrors.end()) {
        if (QAction* item = active->menuItem(found->second.first)) {
            item->setChecked(action->isChecked());
        }
    }
}

void TfrmMain::UpdateActions()
{
    TfrmEdMain* active = ActiveEditorWindow();
    const bool windowExists = !EditorWindows().empty();
    for (const char* name :
         {"acStdSave", "acInsertFragment", "acExport", "acPreview", "acPrintSetup", "acTevraInsertFragment",
          "acRefresh", "acZoomAll", "acLayers", "acZoomIn", "acZoomOut", "acGrid", "acShapeExtent", "acSetColor"}) {
        updateWindowRule(actions_[name], windowExists);
    }
    for (const char* name :
         {"acStdSaveFragment", "acTevraSaveFragment", "acCut", "acCopy", "acDelete", "acChangeColor"}) {
        updateSelectionRule(actions_[name], windowExists ? active : nullptr);
    }
    for (const char* name : {"acCard", "acZoom", "acMove", "acSelect", "acObjects", "acPipes", "acConstructions",
                             "acPrimitives", "acText"}) {
        updateToolRule(actions_[name], active);
    }
    actions_["acImport"]->setEnabled(true);
    actions_["acPaste"]->setEnabled(active != nullptr && clipboard_.HasFragment());
    actions_["acDataCommon"]->setEnabled(active != nullptr && active->menuItem("mnCommonData")->isVisible());
    actions_["acDataFind"]->setEnabled(active != nullptr && active->menuItem("mnSearch")->isVisible());
    actions_["acSmallObjects"]->setEnabled(active != nullptr);
    if (active != nullptr) {
        actions_["acSmallObjects"]->setChecked(active->menuItem("mnSmallObjects")->isChecked());
        actions_["acRotate"]->setChecked(active->Shape().GetRotateMode());
        active->menuItem("mnRotate")->setCheckable(true);
        active->menuItem("mnRotate")->setChecked(active->Shape().GetRotateMode());
        active->mnEditClick();
    }
    actions_["acRotate"]->setEnabled(active != nullptr);
    actions_["acUndo"]->setEnabled(active != nullptr && active->menuItem("mnUndo")->isEnabled());
    actions_["acRedo"]->setEnabled(active != nullptr && active->menuItem("mnRedo")->isEnabled());
    updateSchemeItems();
}

// --- tool stack ------------------------------------------------------------------------------------------------

int TfrmMain::ToolTag(QAction* action) const
{
    const auto found = toolTags_.find(action);
    return found == toolTags_.end() ? 0 : found->second;
}

void TfrmMain::SelectTool(QAction* action)
{
    if (ToolTag(action) == 1) {
        action->setChecked(true);
        return;
    }
    if (!toolStack_.empty()) {
        QAction* previous = toolStack_.back();
        toolStack_.pop_back();
        previous->setChecked(false);
        toolTags_[previous] = 0;
        updateToolRule(previous, ActiveEditorWindow());
    }
    action->setChecked(true);
    toolTags_[action] = 1;
    toolStack_.push_back(action);
    updateToolRule(action, ActiveEditorWindow());
}

void TfrmMain::RerunCurrentTool()
{
    if (!toolStack_.empty()) {
        ExecuteTool(toolStack_.back(), false);
    }
}

int TfrmMain::CurrentToolNumber() const
{
    if (toolStack_.empty()) {
        return 0;
    }
    const QAction* top = toolStack_.back();
    const char* numbered[] = {"acObjects", "acPipes", "acConstructions", "acPrimitives", "acText"};
    for (int i = 0; i < 5; ++i) {
        if (top == actions_.at(numbered[i])) {
            return i + 1;
        }
    }
    return 0;
}

void TfrmMain::installToolOnWindows(QAction* action)
{
    using Installer = void (TfrmEdMain::*)();
    static const std::map<std::string, Installer> installers = {{"acZoom", &TfrmEdMain::Zoom},
                                                                {"acMove", &TfrmEdMain::Move},
                                                                {"acSelect", &TfrmEdMain::Select},
                                                                {"acText", &TfrmEdMain::DoSelectText},
                                                                {"acCard", &TfrmEdMain::DoSelectCard},
                                                                {"acObjects", &TfrmEdMain::DoSelectObjects},
                                                                {"acPipes", &TfrmEdMain::DoSelectPipes},
                                                                {"acConstructions", &TfrmEdMain::DoSelectConstructions},
                                                                {"acPrimitives", &TfrmEdMain::DoSelectPrimitives}};
    const Installer installer = installers.at(action->objectName().toStdString());
    for (TfrmEdMain* window : EditorWindows()) {
        (window->*installer)();
    }
}

void TfrmMain::popupToolMenu(QMenu* menu, QToolButton* button)
{
    if (menu == nullptr || button == nullptr || !button->isVisible()) {
        PopupPoint().reset();
        return;
    }
    menu->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
    PopupPoint().reset();
}

void TfrmMain::ExecuteTool(QAction* action, bool withSender)
{
    const std::string name = action->objectName().toStdString();
    const bool insertionTool =
        name == "acObjects" || name == "acPipes" || name == "acConstructions" || name == "acPrimitives";
    SelectTool(action);
    if (insertionTool && withSender) {
        TfrmEdMain* active = ActiveEditorWindow();
        if (active != nullptr && active->Shape().creation().entity() == nullptr) {
            const std::string itemName = "mn" + name.substr(2);
            QMenu* sub = active->menu(itemName);
            const bool onePicks = name == "acPipes" || name == "acConstructions";
            if (sub != nullptr && (!onePicks || sub->actions().size() > 1)) {
                popupToolMenu(sub, toolButton("btn" + name.substr(2)));
            }
        }
    }
    installToolOnWindows(action);
}

void TfrmMain::connectToolActions()
{
    for (const char* name : {"acZoom", "acMove", "acSelect", "acText", "acCard", "acObjects", "acPipes",
                             "acConstructions", "acPrimitives"}) {
        QAction* tool = actions_[name];
        connect(tool, &QAction::triggered, this, [this, tool] { ExecuteTool(tool, true); });
    }
}

// --- colour ----------------------------------------------------------------------------------------------------

void TfrmMain::SetCurrentColor(int32_t colour)
{
    currentColor_ = colour;
    const auto word = static_cast<uint32_t>(colour);
    swatch_->fill(QColor(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF));
    actions_["acSetColor"]->setIcon(QIcon(QPixmap::fromImage(*swatch_)));
}

QImage TfrmMain::ColorSwatch() const
{
    return *swatch_;
}

// --- status bar ------------------------------------------------------------------------------------------------

int32_t TfrmMain::statusPanelWidth(int index) const
{
    return statusPanels_[static_cast<size_t>(index)]->width();
}

void TfrmMain::StatusBarResize()
{
    const int clientWidth = StatusBar()->width();
    const int rest = static_cast<int>(std::nearbyint(1.1 * (statusPanelWidth(1) + statusPanelWidth(2))));
    statusPanels_[0]->setFixedWidth(std::max(0, clientWidth - rest));
}

void TfrmMain::ShowHintInStatusBar(const QString& hint)
{
    // The long part of a hint "short|long" goes into panel 0.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    statusPanels_[0]->setText(bar < 0 ? hint : hint.mid(bar + 1));
}

// --- events ------------------------------------------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A key is about to be matched with the shortcuts: the items and actions take the states of
    // this moment (a selection made, a fragment copied), not those of the last update.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        UpdateActions();
    // A modal window (a dialog, a card, a message box) that goes leaves the keys to the scheme
    // window, once no other modal window is left (see ReturnFocusToScheme).
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        const auto* hidden = static_cast<QWidget*>(watched);
        if (hidden->isWindow() && hidden->isModal())
            QMetaObject::invokeMethod(
                this, [this] { ReturnFocusToScheme(); }, Qt::QueuedConnection);
    }
    // The type first: this filter sees every event of the program, and finding the status bar
    // costs more than comparing a number.
    if (event->type() == QEvent::Resize && watched == statusBar()) {
        StatusBarResize();
    }
    if (event->type() == QEvent::StatusTip) {
        if (watched == this || (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)) {
            ShowHintInStatusBar(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        }
    }
    // A middle-button release, or a move without the middle button alone, anywhere ends a
    // middle-button pan of the active window (its release may reach another window). A pan
    // with the left button, the pan tool's own, is left to its release.
    const bool release =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    const bool move = event->type() == QEvent::MouseMove &&
                      static_cast<QMouseEvent*>(event)->buttons() != Qt::MouseButtons(Qt::MiddleButton);
    if (release || move) {
        TfrmEdMain* active = ActiveEditorWindow();
        if (active != nullptr && active->frmPaint()->Panning && active->frmPaint()->PanningWithMiddle) {
            active->ShiftImage().MouseUp(model::kButtonMiddle, 0, 0, 0);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownBefore_ || event->spontaneous())
        return;
    shownBefore_ = true;
    // A window manager gives a new window the keyboard; on a bare X server nobody does, and the
    // keys (Ctrl+S, F8, the arrows) would wait for a click. So the window asks for it itself (the
    // request waits until the server has mapped the window), and the active scheme window's paint
    // box gets the focus in it, as it does after a dialog.
    activateWindow();
    if (TfrmEdMain* active = ActiveEditorWindow())
        active->frmPaint()->PaintBox()->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmMain::ReturnFocusToScheme()
{
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr || !isVisible())
        return;
    TfrmEdMain* active = ActiveEditorWindow();
    if (active == nullptr)
        return;
    // Another window of the program that holds the keys (a floating tool bar, say) keeps them.
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->window() != this)
        return;
    // Without a window manager nobody gives the main window the keys back when a dialog goes.
    if (!isActiveWindow())
        activateWindow();
    if (focused == nullptr || (focused != active && !active->isAncestorOf(focused)))
        active->frmPaint()->PaintBox()->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    SaveToolbarLayout();
    toolStack_.clear();
    closing_ = 1;
    const std::vector<TfrmEdMain*> windows = EditorWindows();
    bool refused = false;
    for (TfrmEdMain* window : windows) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            refused = !sub->close() || refused;
        }
    }
    if (refused) {
        // A scheme whose save failed stays open, and so does the program; the menu bar and the
        // actions follow the windows that stay.
        closing_ = 0;
        activeWindowChanged();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tevra::app
