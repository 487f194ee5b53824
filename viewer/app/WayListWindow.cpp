// The way list window (see WayListWindow.h).
#include "WayListWindow.h"

#include "AnsiText.h"
#include "FunctionKey.h"
#include "gui/preview/WaitCursor.h"
#include "platform/ui/UiServices.h"
#include "viewer/controls/TabbedListBox.h"
#include "viewer/reportdata/WayList.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

namespace {

// Builds a label owned by `parent`, copying the font the label already has and turning on bold, so
// the family and size stay the inherited ones; in the way window only the two object names and
// "ПУТИ" go through here.
QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Takes ownership of the ways but only refers to the network and the hooks, so both must outlive
// the window; the order below matters because the ways are sorted before their lines are added and
// both action arrays are filled before UpdateHookActions reads them.
TSelectWays::TSelectWays(QWidget* owner, const QString& title, std::string prefix, TStructure& network, int startIndex,
                         int endIndex, std::unique_ptr<TCross> ways, const ViewerHooks& hooks)
    : QWidget(owner, Qt::Window),
      prefix_(std::move(prefix)),
      network_(network),
      startIndex_(startIndex),
      endIndex_(endIndex),
      ways_(std::move(ways)),
      hooks_(hooks)
{
    setWindowTitle("Выбор пути - " + title);

    // The start index is used as a position in the network without a check, so it must be
    // non-negative and inside the network.
    auto* startLabel = BoldLabel(AnsiToQt(network_.At(static_cast<std::size_t>(startIndex_))->Name()), this);
    endLabel_ = BoldLabel(QString(), this);
    // With an end object its name is shown at once; without one (-1) the label stays empty until a
    // line is selected, and sorting the ways here, before the list is filled, keeps list row i and
    // way i the same way, which CurrentWay, OpenGraph and OpenReport rely on.
    if (endIndex_ >= 0) {
        endLabel_->setText(AnsiToQt(network_.At(static_cast<std::size_t>(endIndex_))->Name()));
    } else {
        ways_->SortByLastName();
    }
    auto* top = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("Начальный объект:", this));
    row1->addWidget(startLabel);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel("Конечный   объект:", this));
    row2->addWidget(endLabel_);
    row2->addStretch();
    names->addLayout(row1);
    names->addLayout(row2);
    top->addLayout(names, 1);
    top->addWidget(BoldLabel("ПУТИ", this));

    list_ = new TKwgTabbedListBox(this);
    for (const TWay* way : ways_->Items())
        list_->AddLine(AnsiToQt(WayLineText(*way)));
    // Selecting a line shows that way's last object as the end, which matters when no end object
    // was given.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowWayEnd(row); });

    const char* graphTexts[] = {"P", "T", "V"};
    const char* graphHints[] = {"Пьезометрический график", "График изменения температуры", "График изменения скорости"};
    auto* bottom = new QHBoxLayout;
    // Kinds 0, 1 and 2 become WayGraphKind values in OpenGraph, so the order "P", "T", "V" must
    // match that enumeration.
    for (int kind = 0; kind < 3; ++kind) {
        graphActions_[kind] = new QAction(graphTexts[kind], this);
        graphActions_[kind]->setToolTip(graphHints[kind]);
        connect(graphActions_[kind], &QAction::triggered, this, [this, kind] { OpenGraph(kind); });
        auto* button = new QPushButton(graphTexts[kind], this);
        button->setToolTip(graphHints[kind]);
        button->setMaximumWidth(32);
        // The button only forwards to its action, and the action's changed signal copies the
        // action's enabled state onto the button, so disabling the action in UpdateHookActions
        // also greys the button.
        connect(button, &QPushButton::clicked, graphActions_[kind], &QAction::trigger);
        connect(graphActions_[kind], &QAction::changed, button,
                [button, action = graphActions_[kind]] { button->setEnabled(action->isEnabled()); });
        bottom->addWidget(button);
    }
    bottom->addStretch();
    okButton_ = new QPushButton("OK", this);
    okButton_->setToolTip("Свернуть");
    cancelButton_ = new QPushButton("Отмена", this);
    cancelButton_->setToolTip("Закрыть");
    // OK only hides the window, keeping its graph and report windows; Отмена closes it, which runs
    // closeEvent and the closed handler.
    connect(okButton_, &QPushButton::clicked, this, &QWidget::hide);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(okButton_);
    bottom->addWidget(cancelButton_);

    popup_ = new QMenu(this);
    // One pop-up item per report kind in the order of the report kind table, with a separator
    // where the row asks for one; reportActions_ is indexed by kind.
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        const ReportKind& item = ReportKindRow(kind);
        if (item.separatorBefore)
            popup_->addSeparator();
        QAction* action = popup_->addAction(item.wayMenuText);
        // Shift plus the row's function key, e.g. the first kind gets Shift+F1.
        action->setShortcut(QKeySequence(Qt::SHIFT | FunctionKey(item.functionKey)));
        connect(action, &QAction::triggered, this, [this, kind] { OpenReport(kind); });
        reportActions_[kind] = action;
        // Adding the action to the window as well lets its shortcut work while the pop-up menu is
        // closed.
        addAction(action);
    }
    QAction* separator = popup_->addSeparator();
    longestWay_ = popup_->addAction("Найти самый длинный путь");
    longestWay_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    connect(longestWay_, &QAction::triggered, this, [this] { FindLongestWay(); });
    addAction(longestWay_);
    // Finding the longest way needs at least two ways to choose between, so the item and the
    // separator above it are hidden for a single way.
    separator->setVisible(ways_->Count() >= 2);
    longestWay_->setVisible(ways_->Count() >= 2);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(list_->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    UpdateHookActions();

    // As high as the lines need and as wide as the longest line, within the
    // screen, centred on it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel per line is added to the font height as the list's line spacing.
    const int lineHeight = list_->fontMetrics().height() + 1;
    const int panels = 2 * okButton_->sizeHint().height() + 40;
    // The height covers every line plus the two button rows, clamped to at least panels + 58 and
    // at most the screen height minus 20; e.g. line height 17, two lines, button height 30: panels
    // = 100, 34 + 100 + 29 = 163, which is above the minimum 158.
    const int height = std::clamp(lineHeight * list_->count() + panels + 29, panels + 58, screen.height() - 20);
    // The list needs its extent + 4 (its frame) of its own; the window's
    // margins come on top of that, as they do around the buttons.
    const QMargins margins = layout->contentsMargins();
    const int sides = margins.left() + margins.right();
    bottomPanelWidth_ = bottom->sizeHint().width() + sides;
    const int linesWidth = list_->HorzExtent() + 4 + sides;
    // The width is the larger of the button row and the longest line, capped at the screen width
    // minus 20, plus 8; e.g. a button row of 300 and lines of 250 give 308.
    const int width = std::min(std::max(bottomPanelWidth_, linesWidth), screen.width() - 20) + 8;
    resize(width, height);
    move(screen.center() - QPoint(width / 2, height / 2));
}

// A QPointer reads as null once its window has been destroyed, and deleting null does nothing, so
// windows closed earlier are skipped.
TSelectWays::~TSelectWays()
{
    for (auto& [key, window] : graphs_)
        delete window.data();
    for (auto& [key, window] : reports_)
        delete window.data();
}

int TSelectWays::CurrentWay() const
{
    // With no line selected, currentRow is -1 and the first way is used.
    return list_->currentRow() < 0 ? 0 : list_->currentRow();
}

QStringList TSelectWays::Lines() const
{
    QStringList lines;
    for (int row = 0; row < list_->count(); ++row)
        lines.append(list_->item(row)->text());
    return lines;
}

QString TSelectWays::EndLabel() const
{
    return endLabel_->text();
}

void TSelectWays::ShowWayEnd(int way)
{
    // currentRowChanged also sends -1 when no row is current, so out-of-range rows are ignored.
    if (way < 0 || static_cast<std::size_t>(way) >= ways_->Count())
        return;
    endLabel_->setText(AnsiToQt(ways_->At(static_cast<std::size_t>(way))->Last()->Name()));
}

void TSelectWays::UpdateHookActions()
{
    // Graphs are enabled only when an openGraph hook is set and reports only when buildReport is
    // set; the graph buttons follow their actions.
    for (QAction* action : graphActions_)
        action->setEnabled(static_cast<bool>(hooks_.openGraph));
    for (QAction* action : reportActions_)
        action->setEnabled(static_cast<bool>(hooks_.buildReport));
}

void TSelectWays::OpenGraph(int kind)
{
    const int way = CurrentWay();
    // operator[] adds an empty slot on the first request for this (way, kind), so a later request
    // finds the open window and raises it instead of building a second one.
    QPointer<QWidget>& slot = graphs_[{way, kind}];
    if (slot) {
        slot->show();
        slot->raise();
        return;
    }
    // The hook is checked after the slot lookup, so an already open window is still shown without
    // it.
    if (!hooks_.openGraph)
        return;
    // The wait cursor stays until the function returns, which covers the whole hook call.
    tevra::gui::WaitCursor wait; // a graph of a long way takes a moment to lay out
    slot = hooks_.openGraph(this, static_cast<WayGraphKind>(kind), *ways_->At(static_cast<std::size_t>(way)), network_,
                            prefix_);
    // A hook may return null; the slot then stays empty and the next request calls the hook again.
    if (slot)
        slot->show();
}

void TSelectWays::OpenReport(int kind)
{
    const int way = CurrentWay();
    // Same scheme as the graphs, but keyed in a map of its own, and the report gets the way's
    // nodes rather than the way.
    QPointer<QWidget>& slot = reports_[{way, kind}];
    if (slot) {
        slot->show();
        slot->raise();
        return;
    }
    if (!hooks_.buildReport)
        return;
    tevra::gui::WaitCursor wait; // the report reads its tables
    slot = hooks_.buildReport(this, ReportScope::Way, kind, network_, prefix_,
                              ways_->At(static_cast<std::size_t>(way))->Items());
    if (slot)
        slot->show();
}

void TSelectWays::FindLongestWay()
{
    const int longest = LongestWayIndex(ways_->Items());
    // A negative index means LongestWayIndex found no way, and nothing is selected or reported.
    if (longest < 0)
        return;
    list_->setCurrentRow(longest);
    // setCurrentRow sends no currentRowChanged when the row is already current, so the end label
    // is set here directly.
    ShowWayEnd(longest);
    tevra::currentUiServices().showMessage(tevra::MessageKind::Information, "Информация",
                                           LongestWayMessage(*ways_->At(static_cast<std::size_t>(longest))),
                                           tevra::MessageButtons::Ok);
}

void TSelectWays::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // The minimised flag is cleared before hiding, so the window comes back in its normal
        // state when it is shown again.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
    }
}

void TSelectWays::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closed_) {
        // The handler is moved to a local and the member cleared before the call, so a second
        // close event finds no handler and the handler runs once, even if it lets this window go.
        auto handler = std::move(closed_);
        closed_ = nullptr;
        handler(this);
    }
}

} // namespace viewer
