// The object choice window (see ChoiceWindow.h).
#include "ChoiceWindow.h"

#include "AnsiText.h"
#include "FunctionKey.h"
#include "ViewerMessages.h"
#include "WayListWindow.h"
#include "WaySearchProgress.h"
#include "platform/ui/UiServices.h"
#include "viewer/reportdata/ReportBuilder.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/settings/KwDefault.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// Height in pixels of every grid row, set as the vertical header's default section size.
constexpr int kRowHeight = 19;
// Pixels added to a column's widest name when FillGrid sizes that column.
constexpr int kColumnPadding = 7;

// Shows an information box with one OK button through the current UI services. Every "nothing
// found" outcome of this window goes through it.
void Inform(const QString& text)
{
    tevra::currentUiServices().showMessage(tevra::MessageKind::Information, "Информация", text.toStdString(),
                                           tevra::MessageButtons::Ok);
}

} // namespace

// The window takes ownership of the network, and every name, search and report here reads it.
// hooks_ supplies the report builder. services_ may be null, and then no settings are read or
// saved.
TChoiceObjects::TChoiceObjects(QWidget* parent, QString label, std::string prefix, std::unique_ptr<TStructure> network,
                               const ViewerHooks& hooks, const ViewerServices* services)
    : QWidget(parent),
      label_(std::move(label)),
      prefix_(std::move(prefix)),
      network_(std::move(network)),
      hooks_(hooks),
      services_(services)
{
    setWindowTitle(AnsiToQt(network_->title) + " - " + "Выбор объектов");

    // Top panel: the chosen objects.
    startLabel_ = new QLabel(this);
    endLabel_ = new QLabel(this);
    auto* endCaption = new QLabel("Конечный   объект:", this);
    // Both the end caption and the end label are filtered, so a mouse release on either one clears
    // the chosen end object (see eventFilter).
    endCaption->installEventFilter(this);
    endLabel_->installEventFilter(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Начальный объект:", this));
    top->addWidget(startLabel_, 1);
    top->addWidget(endCaption);
    top->addWidget(endLabel_, 1);
    endCaption->setObjectName("endCaption");

    // Middle: the grid and the way list with the draggable gap between.
    middle_ = new QWidget(this);
    middle_->setCursor(Qt::SplitHCursor);
    // middle_ is filtered for its resizes and for the mouse drags that move the border between the
    // grid and the way list.
    middle_->installEventFilter(this);
    grid_ = new QTableWidget(middle_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setCursor(Qt::ArrowCursor);
    wayList_ = new QListWidget(middle_);
    wayList_->setCursor(Qt::ArrowCursor);
    // The list is filtered so that Delete and Return/Enter act on the selected way before the list
    // itself handles them.
    wayList_->installEventFilter(this);
    connect(wayList_, &QListWidget::itemDoubleClicked, this, [this] { ShowSelectedWayWindow(); });

    // Bottom panel: the buttons.
    auto* beginButton = new QPushButton("Начало", this);
    beginButton->setToolTip("Начальный объект");
    auto* endButton = new QPushButton("Конец", this);
    endButton->setToolTip("Конечный объект");
    waysButton_ = new QPushButton("Пути", this);
    waysButton_->setToolTip("Обзор");
    okButton_ = new QPushButton("OK", this);
    okButton_->setToolTip("Свернуть");
    cancelButton_ = new QPushButton("Отмена", this);
    cancelButton_->setToolTip("Закрыть");
    connect(beginButton, &QPushButton::clicked, this, [this] { ChooseStart(); });
    connect(endButton, &QPushButton::clicked, this, [this] { ChooseEnd(); });
    connect(waysButton_, &QPushButton::clicked, this, [this] { FindWays(); });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the sub-window frame is the parent, so the frame is minimised or
        // closed rather than this widget within it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMinimized();
        else
            showMinimized();
    });
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {beginButton, endButton, waysButton_})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(okButton_);
    bottom->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(middle_, 1);
    layout->addLayout(bottom);

    // Pop-up menu.
    popup_ = new QMenu(this);
    showWays_ = popup_->addAction("&Показать пути");
    showWays_->setCheckable(true);
    showWays_->setChecked(true);
    connect(showWays_, &QAction::triggered, this, [this](bool checked) { SetShowWays(checked); });
    deleteWay_ = popup_->addAction("&Удалить путь");
    connect(deleteWay_, &QAction::triggered, this, [this] { DeleteWay(); });
    deleteAllWays_ = popup_->addAction("Удалить &все пути");
    connect(deleteAllWays_, &QAction::triggered, this, [this] { DeleteAllWays(); });
    QAction* find = findObject_ = popup_->addAction("Найти &объект");
    find->setShortcut(Qt::Key_F6);
    connect(find, &QAction::triggered, this, [this] { AskAndFindObject(); });
    QAction* findNext = popup_->addAction("Найти &следующий");
    findNext->setShortcut(Qt::Key_F7);
    connect(findNext, &QAction::triggered, this, [this] { FindNext(); });
    popup_->addSeparator();
    QAction* saveDefault = popup_->addAction("Сохранить  по умолчанию");
    connect(saveDefault, &QAction::triggered, this, [this] { SaveDefault(); });
    // The find actions are also added to the window itself, so F6 and F7 work while the pop-up
    // menu is closed. None of the menu's other items has a shortcut.
    addActions({find, findNext});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Whether "delete all ways" is offered is decided each time the menu opens, from the way
        // windows that exist at that moment.
        deleteAllWays_->setVisible(!wayWindows_.empty());
        popup_->popup(mapToGlobal(at));
    });
    // The grid and the way list get the same pop-up, placed at the point clicked in each widget's
    // own coordinates.
    for (QWidget* w : std::initializer_list<QWidget*>{grid_, wayList_}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
            deleteAllWays_->setVisible(!wayWindows_.empty());
            popup_->popup(w->mapToGlobal(at));
        });
    }

    // "Результаты", merged into the main window's menu bar.
    resultsMenu_ = new QMenu("Результаты", this);
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        const ReportKind& item = ReportKindRow(kind);
        if (item.separatorBefore)
            resultsMenu_->addSeparator();
        QAction* action = resultsMenu_->addAction(item.choiceMenuText);
        // Each report kind's row gives its menu text, whether a separator comes before it, and a
        // function key pressed with Ctrl. The action's data holds the kind.
        action->setShortcut(QKeySequence(Qt::CTRL | FunctionKey(item.functionKey)));
        action->setData(kind);
        // Without a report builder every item is shown but disabled; OpenReport checks the hook
        // again.
        action->setEnabled(static_cast<bool>(hooks_.buildReport));
        connect(action, &QAction::triggered, this, [this, kind] { OpenReport(kind); });
        resultsActions_[static_cast<std::size_t>(kind)] = action;
    }

    // Start state: way list hidden, nothing chosen, layout from the settings.
    gridWidth_ = kDefaultObjectGridWidth;
    wayListWidth_ = kDefaultWayListWidth;
    HideWayList();
    FillGrid();
    // The way list starts hidden. A positive grid width from the settings goes to savedGridWidth_,
    // which ShowWayList copies into gridWidth_ when the list is first shown. Widths of zero or
    // less keep the defaults.
    if (const TKwDefault* settings = services_ != nullptr ? services_->Settings() : nullptr) {
        if (settings->objectGridWidth > 0)
            savedGridWidth_ = settings->objectGridWidth;
        if (settings->wayListWidth > 0)
            wayListWidth_ = settings->wayListWidth;
        showWays_->setChecked(settings->showWays != 0);
    }
    // Sizes the panes for the middle's present size; later resizes reach LayoutPanes through
    // eventFilter.
    LayoutPanes();
}

// Members such as network_ are destroyed after this body but before QWidget's destructor deletes
// the children, so children left to Qt would outlive the network. The QPointer of a report that is
// already gone yields null, and deleting null does nothing.
TChoiceObjects::~TChoiceObjects()
{
    // Reports and way windows refer to the network: they go first.
    for (QPointer<QWidget>& report : reports_)
        delete report.data();
    for (TSelectWays* window : wayWindows_)
        delete window;
    wayWindows_.clear();
}

void TChoiceObjects::FillGrid()
{
    // The grid is kept about square: k rows, with k the square root of the count rounded, and k or
    // k + 1 columns, filled column by column. Example: 10 names give k = 3, and since 9 < 10 there
    // are 4 columns, with name 9 at row 0, column 3. Rounding keeps n at most k·(k+1), so every
    // name fits. With no names there are no rows and nothing is filled.
    const int n = static_cast<int>(network_->Count());
    const int k = static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(n))));
    const int rows = k;
    const int columns = k * k < n ? k + 1 : k;
    grid_->setRowCount(rows);
    grid_->setColumnCount(columns);
    for (int i = 0; i < n && rows > 0; ++i) {
        auto* item = new QTableWidgetItem(AnsiToQt(network_->At(static_cast<std::size_t>(i))->Name()));
        grid_->setItem(i % rows, i / rows, item);
    }
    const QFontMetrics metrics = grid_->fontMetrics();
    for (int column = 0; column < columns; ++column) {
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            if (const QTableWidgetItem* item = grid_->item(row, column)) {
                widest = std::max(widest, metrics.horizontalAdvance(item->text()));
            }
        }
        // The style's own cell margins may ask for more than the padding.
        grid_->resizeColumnToContents(column);
        grid_->setColumnWidth(column, std::max(widest + kColumnPadding, grid_->columnWidth(column)));
    }
}

void TChoiceObjects::SelectCell(int row, int column)
{
    grid_->setCurrentCell(row, column);
}

QString TChoiceObjects::StartName() const
{
    return startLabel_->text();
}
QString TChoiceObjects::EndName() const
{
    return endLabel_->text();
}

// Converts the cell text back to ANSI bytes and returns the index of the first node with that
// name. It returns Count() when no node has the name, as for an empty cell.
int TChoiceObjects::IndexOfName(const QString& cellText) const
{
    const std::string name = QtToAnsi(cellText);
    for (std::size_t i = 0; i < network_->Count(); ++i) {
        if (network_->At(i)->Name() == name)
            return static_cast<int>(i);
    }
    return static_cast<int>(network_->Count());
}

// Takes the current cell as the start. An empty or missing cell leaves an empty label and an index
// of Count(), which FindWays treats as no node.
void TChoiceObjects::ChooseStart()
{
    const QTableWidgetItem* cell = grid_->item(grid_->currentRow(), grid_->currentColumn());
    startLabel_->setText(cell ? cell->text() : QString());
    startIndex_ = IndexOfName(startLabel_->text());
}

void TChoiceObjects::ChooseEnd()
{
    const QTableWidgetItem* cell = grid_->item(grid_->currentRow(), grid_->currentColumn());
    endLabel_->setText(cell ? cell->text() : QString());
    endIndex_ = IndexOfName(endLabel_->text());
}

void TChoiceObjects::ClearEnd()
{
    endLabel_->clear();
    // -1 is the same value FindWays stores after a search without an end, so way windows found
    // with no end compare equal in the reuse test.
    endIndex_ = -1;
}

// The title is changed only when this widget sits inside another top-level window. An empty suffix
// restores the plain title.
void TChoiceObjects::SetMainCaption(const QString& suffix)
{
    if (QWidget* main = window(); main != this)
        main->setWindowTitle(QString(kApplicationTitle) + suffix);
}

void TChoiceObjects::FindWays()
{
    // A way window with the same start and end indices is brought forward instead of searching
    // again.
    for (TSelectWays* window : wayWindows_) {
        if (window->StartIndex() == startIndex_ && window->EndIndex() == endIndex_) {
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
    }
    if (startLabel_->text().isEmpty()) {
        Inform("Не был выбран начальный объект");
        return;
    }

    SetMainCaption(" - [Обзор]");
    // The wait cursor and the caption are both undone after the search block, before any of the
    // returns below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto cross = std::make_unique<TCross>();
    // A start index of Count(), a name that was not found, skips the search. The cross stays
    // empty, so the engineer is told there is no way.
    const bool startIsNode = startIndex_ >= 0 && static_cast<std::size_t>(startIndex_) < network_->Count();
    bool complete = true;
    {
        // The progress object asks closeAfterSearch_ whether to stop, so a close during the search
        // ends it, and searching_ makes closeEvent put the close off meanwhile. The block ends the
        // progress object before the cursor is restored.
        WaySearchProgress progress(this, [this] { return closeAfterSearch_; });
        searching_ = true;
        if (startIsNode) {
            complete = viewer::FindWays(*network_, network_->At(static_cast<std::size_t>(startIndex_)),
                                        QtToAnsi(endLabel_->text()), *cross, &progress);
        }
        searching_ = false;
    }
    // An empty end is stored as -1 however it was emptied (ChooseEnd on an empty cell gives
    // Count()), so the reuse test above finds this window again.
    if (endLabel_->text().isEmpty())
        endIndex_ = -1;
    QApplication::restoreOverrideCursor();
    SetMainCaption(QString());
    // A close asked for during the search is carried out now, posted to the event loop on the MDI
    // frame or on this widget. closeEvent then sees searching_ false.
    if (closeAfterSearch_) {
        closeAfterSearch_ = false;
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        QTimer::singleShot(0, frame, &QWidget::close);
        return;
    }
    if (!complete)
        return; // stopped by the engineer: the partial result is dropped

    if (cross->Count() == 0) {
        Inform("Пути нет");
        return;
    }
    // The way window takes the cross. Its closed handler removes it from wayWindows_ and from the
    // way list, whose rows stay in the same order as wayWindows_.
    auto* window = new TSelectWays(this, label_, prefix_, *network_, startIndex_, endIndex_, std::move(cross), hooks_);
    window->SetClosedHandler([this](TSelectWays* closed) { ReleaseWayWindow(closed); });
    wayWindows_.push_back(window);
    window->show();
    wayList_->addItem(startLabel_->text() + " ... " + endLabel_->text());
    // The list appears with the first way only, and only if "show ways" is checked.
    if (wayWindows_.size() == 1 && showWays_->isChecked())
        ShowWayList();
}

void TChoiceObjects::ShowSelectedWayWindow()
{
    // With no row selected, the first way is shown.
    if (wayList_->currentRow() < 0 && wayList_->count() > 0)
        wayList_->setCurrentRow(0);
    const int row = wayList_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= wayWindows_.size())
        return;
    wayWindows_[static_cast<std::size_t>(row)]->show();
    wayWindows_[static_cast<std::size_t>(row)]->raise();
}

bool TChoiceObjects::WayListShown() const
{
    return wayListShown_;
}

void TChoiceObjects::ShowWayList()
{
    if (wayListShown_)
        return;
    wayListShown_ = true;
    wayList_->show();
    deleteWay_->setVisible(true);
    // Restores the grid width kept while the list was hidden; LayoutPanes then fits both widths to
    // the middle's width.
    gridWidth_ = savedGridWidth_;
    LayoutPanes();
}

void TChoiceObjects::HideWayList()
{
    if (!wayListShown_)
        return;
    wayListShown_ = false;
    // gridWidth_ is kept in savedGridWidth_ while the list is hidden, and LayoutPanes gives the
    // grid the full middle width.
    savedGridWidth_ = gridWidth_;
    wayList_->hide();
    deleteWay_->setVisible(false);
    LayoutPanes();
}

void TChoiceObjects::ReleaseWayWindow(TSelectWays* window)
{
    const auto it = std::find(wayWindows_.begin(), wayWindows_.end(), window);
    if (it == wayWindows_.end())
        return;
    // The window's position in wayWindows_ is its row in the way list, since FindWays appends to
    // both together.
    const int row = static_cast<int>(it - wayWindows_.begin());
    wayWindows_.erase(it);
    delete wayList_->takeItem(row);
    // deleteLater keeps the window alive until control returns to the event loop, so a caller
    // running inside the window's own code is not left on a deleted object.
    window->deleteLater();
    if (wayWindows_.empty())
        HideWayList();
}

void TChoiceObjects::DeleteWay()
{
    const int lines = wayList_->count();
    if (lines == 0)
        return;
    // With no row selected, the first way is deleted.
    const int row = wayList_->currentRow() < 0 ? 0 : wayList_->currentRow();
    TSelectWays* window = wayWindows_[static_cast<std::size_t>(row)];
    // The handler is dropped first, so nothing the window does while going calls back into
    // ReleaseWayWindow.
    window->SetClosedHandler(nullptr);
    ReleaseWayWindow(window);
    // The selection stays on the same row, which now holds the next way, or moves up when the last
    // row was deleted. Example: with 3 lines, deleting row 2 selects row 1, and deleting row 0
    // selects row 0.
    if (!wayWindows_.empty())
        wayList_->setCurrentRow(row == lines - 1 ? lines - 2 : row);
}

void TChoiceObjects::DeleteAllWays()
{
    // Every way window is deleted at once and the list is emptied; the pop-up offers this only
    // while ways exist.
    for (TSelectWays* window : wayWindows_)
        delete window;
    wayWindows_.clear();
    wayList_->clear();
    HideWayList();
}

void TChoiceObjects::SetShowWays(bool shown)
{
    // The check is kept even with no ways, so it applies when the first way window appears.
    showWays_->setChecked(shown);
    if (wayWindows_.empty())
        return;
    if (shown)
        ShowWayList();
    else
        HideWayList();
}

void TChoiceObjects::AskAndFindObject()
{
    // The last search text is offered as the default. A cancelled question yields no text, and
    // nothing is searched.
    const std::optional<std::string> text =
        tevra::currentUiServices().askText("Поиск", "Объект: ", searchText_.toStdString());
    if (text)
        FindObject(QString::fromStdString(*text));
}

void TChoiceObjects::FindObject(const QString& text)
{
    // A new text always searches from the top-left cell.
    searchText_ = text;
    SearchFrom(0, 0);
}

void TChoiceObjects::FindNext()
{
    // After a search that found nothing both values are -1, so F7 does nothing until a new text is
    // searched.
    if (searchRow_ != -1 && searchColumn_ != -1)
        SearchFrom(searchRow_, searchColumn_);
}

void TChoiceObjects::SearchFrom(int row, int column)
{
    const int rows = grid_->rowCount();
    const int columns = grid_->columnCount();
    // An empty text is no object: it matches nothing, as in the reports.
    for (int r = searchText_.isEmpty() ? rows : row; r < rows; ++r) {
        for (int c = r == row ? column : 0; c < columns; ++c) {
            const QTableWidgetItem* item = grid_->item(r, c);
            if (item == nullptr || !item->text().contains(searchText_, Qt::CaseSensitive))
                continue;
            // Example: with 4 columns, a match at row 2, column 3 resumes at row 3, column 0, and
            // a match at row 2, column 1 resumes at row 2, column 2.
            grid_->setCurrentCell(r, c);
            // Resume after this cell, in the same order.
            searchRow_ = c + 1 < columns ? r : r + 1;
            searchColumn_ = c + 1 < columns ? c + 1 : 0;
            return;
        }
    }
    searchRow_ = -1;
    searchColumn_ = -1;
    Inform("Объект не найден");
}

void TChoiceObjects::OpenReport(int kind)
{
    // There is one report per kind. While the stored report exists it is only raised. Its QPointer
    // becomes null once that report is destroyed, and then a new one is built.
    QPointer<QWidget>& slot = reports_[static_cast<std::size_t>(kind)];
    if (slot) {
        slot->show();
        slot->raise();
        return;
    }
    if (!hooks_.buildReport)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A kind with a reader of its own for the whole scheme reads its table;
    // the others report the scheme's nodes they select.
    const int request = SchemeWideRequest(kind);
    const std::vector<TNode*> nodes = SchemeWideNodes(*network_, request);
    QWidget* report = hooks_.buildReport(this, ReportScope::Scheme, request, *network_, prefix_, nodes);
    QApplication::restoreOverrideCursor();
    // A null result leaves the slot empty, so the next request tries to build the report again.
    if (report == nullptr)
        return;
    slot = report;
    report->show();
}

// While locked, the Cancel button is disabled and closeEvent turns a close into minimising the MDI
// frame.
void TChoiceObjects::SetCloseLocked(bool locked)
{
    closeLocked_ = locked;
    cancelButton_->setEnabled(!locked);
}

void TChoiceObjects::SaveDefault()
{
    // Without services or settings, only the placement callback runs. The grid width saved is the
    // one ShowWayList would restore, which is savedGridWidth_ while the list is hidden.
    if (TKwDefault* settings = services_ != nullptr ? services_->Settings() : nullptr) {
        settings->objectGridWidth = wayListShown_ ? gridWidth_ : savedGridWidth_;
        settings->wayListWidth = wayListWidth_;
        settings->showWays = showWays_->isChecked() ? 1 : 0;
    }
    if (savePlacement_)
        savePlacement_();
}

// While the list is hidden, the grid alone fills middle_. Otherwise both widths are recomputed to
// fill the middle's width with kGap between them, keeping their ratio.
void TChoiceObjects::LayoutPanes()
{
    const int width = middle_->width();
    const int height = middle_->height();
    if (!wayListShown_) {
        grid_->setGeometry(0, 0, width, height);
        return;
    }
    // Keep the ratio of the two widths, with the gap between them.
    const double ratio = static_cast<double>(std::max(gridWidth_, 1)) / std::max(wayListWidth_, 1);
    wayListWidth_ = static_cast<int>(std::nearbyint((width - kGap) / (ratio + 1)));
    gridWidth_ = static_cast<int>(std::nearbyint(ratio * wayListWidth_));
    // spare absorbs rounding. If the two widths add up to exactly width − kGap, spare is kGap and
    // the grid is unchanged. If they come one pixel over, spare is kGap − 1 and the grid loses
    // that pixel.
    const int spare = std::abs(width - (wayListWidth_ + gridWidth_));
    gridWidth_ += spare - kGap;
    grid_->setGeometry(0, 0, gridWidth_, height);
    wayList_->setGeometry(width - wayListWidth_, 0, wayListWidth_, height);
}

// Refits the panes, then moves the border by dx pixels. Dragging right grows the grid and shrinks
// the list, and dragging left does the reverse. A move that would bring the shrinking pane to
// kMinimumPane or below is ignored. Example: a list 120 wide dragged 5 to the right becomes 115,
// if that is still above kMinimumPane.
void TChoiceObjects::DragBorder(int dx)
{
    LayoutPanes();
    if (dx > 0 && wayListWidth_ - dx > kMinimumPane) {
        wayListWidth_ -= dx;
        gridWidth_ += dx;
    } else if (dx < 0 && gridWidth_ + dx > kMinimumPane) {
        wayListWidth_ -= dx;
        gridWidth_ += dx;
    }
    const int height = middle_->height();
    grid_->setGeometry(0, 0, gridWidth_, height);
    wayList_->setGeometry(middle_->width() - wayListWidth_, 0, wayListWidth_, height);
}

bool TChoiceObjects::eventFilter(QObject* watched, QEvent* event)
{
    // On middle_, a press starts a drag, and each move to a new x shifts the border by the
    // difference from the last x. A release ends the drag.
    if (watched == middle_) {
        switch (event->type()) {
        case QEvent::Resize:
            LayoutPanes();
            break;
        case QEvent::MouseButtonPress:
            dragging_ = true;
            lastMouseX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            break;
        case QEvent::MouseMove:
            if (dragging_) {
                const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
                if (x != lastMouseX_)
                    DragBorder(x - lastMouseX_);
                lastMouseX_ = x;
            }
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
        }
    } else if (watched == wayList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteWay();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ShowSelectedWayWindow();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == endLabel_ || watched->objectName() == "endCaption")) {
        ClearEnd();
    }
    return QWidget::eventFilter(watched, event);
}

void TChoiceObjects::closeEvent(QCloseEvent* event)
{
    // A close during a way search is put off: the flag stops the search and FindWays closes the
    // window afterwards. A locked window is minimised inside its MDI frame instead of closing, or
    // left as it is outside one.
    if (searching_) {
        closeAfterSearch_ = true;
        event->ignore();
        return;
    }
    if (closeLocked_) {
        event->ignore();
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMinimized();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace viewer
