// The way list window (see SelectWays.h).
#include "SelectWays.h"

#include "ReportMessages.h"
#include "ReportWindows.h"
#include "TabbedListBox.h"
#include "WayList.h"

#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace viewer {

namespace {

// Scheme names are held in code page 1251; this turns them into UTF-8 for the labels and the list
// lines.
QString FromAnsi(const std::string& text) {
    return QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, text));
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// One entry per report: kind is the index ShowReport takes and the first index into reports_, and
// key is the function key that BuildForm combines with Shift.
struct ReportItem { const char* text; int kind; int key; };
const ReportItem kReportItems[] = {
    {"Источник теплоты", 0, Qt::Key_F1},       {"Насосное оборудование", 1, Qt::Key_F2},
    {"Регуляторы давления", 2, Qt::Key_F3},    {"Тепловые камеры", 3, Qt::Key_F4},
    {"Обобщенный потребитель", 4, Qt::Key_F5}, {"Абоненты", 5, Qt::Key_F6},
    {"Подогреватели", 6, Qt::Key_F7},          {"Участки", 7, Qt::Key_F8},
    {"Диафрагмы", 8, Qt::Key_F9},
};

// Holds the wait cursor while in scope; the destructor restores it on every way out of the scope,
// an exception included.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TSelectWays::TSelectWays(QWidget* owner, const QString& title, std::string prefix, const TStructure& scheme, int start,
                         int end, std::unique_ptr<TCross> ways)
    : QWidget(owner, Qt::Window), prefix_(std::move(prefix)), scheme_(scheme), ways_(std::move(ways)) {
    // The window deletes itself on close, and its destructor then deletes the report and graph
    // windows it made.
    setAttribute(Qt::WA_DeleteOnClose);
    // With no end object the ways are sorted before any line is added, so list row i stays way i,
    // and the slots in graphs_ and reports_ stay way i as well.
    if (end < 0) ways_->SortByLastName();
    BuildForm(title);
    // A start index outside the scheme leaves the label empty instead of reading past the node
    // list.
    startLabel_->setText(start >= 0 && start < static_cast<int>(scheme_.Count())
                             ? FromAnsi(scheme_.At(static_cast<std::size_t>(start))->Name())
                             : QString());
    // Without an end object the label stays empty until a row is chosen and ShowEnd fills it.
    if (end >= 0 && end < static_cast<int>(scheme_.Count())) {
        endLabel_->setText(FromAnsi(scheme_.At(static_cast<std::size_t>(end))->Name()));
    }
    for (std::size_t i = 0; i < ways_->Count(); ++i) list_->AddLine(FromAnsi(WayLineText(*ways_->At(i))));
    // One slot per way in graphs_ and in each report kind's vector, so a row index addresses them
    // directly.
    graphs_.resize(ways_->Count());
    for (auto& perWay : reports_) perWay.resize(ways_->Count());
    // The longest-way command and its separator are only shown when there are at least two ways to
    // compare.
    const bool several = ways_->Count() >= 2;
    longestAction_->setVisible(several);
    longestSeparator_->setVisible(several);

    // Height from the lines, width from the longest line, both within the
    // screen.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768);
    // Item 0 is the top panel and item 2 the button row, in the order BuildForm adds them; item 1
    // is the list.
    const int panels = layout()->itemAt(0)->sizeHint().height() + layout()->itemAt(2)->sizeHint().height();
    const int lines = static_cast<int>(ways_->Count());
    // Example: font height 15, 10 ways, panels 100 give 16*10+100+29 = 289; the clamp keeps it at
    // least 158 (panels+58) and at most screen height minus 20, never below 158.
    int height = (list_->fontMetrics().height() + 1) * lines + panels + 29;
    height = std::clamp(height, panels + 58, std::max(panels + 58, screen.height() - 20));
    // Wide enough for the button row or the longest line plus 4, capped at the screen width minus
    // 20, then 8 added.
    int width = std::max(layout()->itemAt(2)->sizeHint().width(), list_->LongestLine() + 4);
    width = std::min(width, screen.width() - 20) + 8;
    resize(width, height);
    move(screen.center() - rect().center());
}

// Report and graph windows are separate top-level windows, so they are not deleted with this
// widget; a QPointer is null once its window is gone, and deleting null does nothing.
TSelectWays::~TSelectWays() {
    for (auto& perWay : graphs_) {
        for (auto& window : perWay) delete window.data();
    }
    for (auto& perWay : reports_) {
        for (auto& window : perWay) delete window.data();
    }
}

void TSelectWays::BuildForm(const QString& title) {
    setWindowTitle(QString::fromUtf8("Выбор пути") + " - " + title);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addWidget(BoldLabel(QString::fromUtf8("ПУТИ"), top), 0, Qt::AlignHCenter);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(QString::fromUtf8("Начальный объект:"), top));
    startLabel_ = BoldLabel(QString(), top);
    startRow->addWidget(startLabel_, 1);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(new QLabel(QString::fromUtf8("Конечный   объект:"), top));
    endLabel_ = BoldLabel(QString(), top);
    endRow->addWidget(endLabel_, 1);
    topLayout->addLayout(startRow);
    topLayout->addLayout(endRow);
    layout->addWidget(top);

    list_ = new TKwgTabbedListBox(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click, or moving over the lines with the button held, shows the
    // line's last object as the end object.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowEnd(row); });
    layout->addWidget(list_, 1);

    auto* bottom = new QWidget(this);
    auto* buttons = new QHBoxLayout(bottom);
    struct Button { const char* text; const char* hint; WayGraph graph; };
    for (const Button& b : {Button{"P", "Пьезометрический график", kPressureGraphWindow},
                            Button{"T", "График изменения температуры", kTemperatureGraphWindow},
                            Button{"V", "График изменения скорости", kSpeedGraphWindow}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), bottom);
        button->setToolTip(QString::fromUtf8(b.hint));
        connect(button, &QPushButton::clicked, this, [this, graph = b.graph] { ShowGraph(graph); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* ok = new QPushButton("OK", bottom);
    ok->setToolTip(QString::fromUtf8("Свернуть"));
    // OK only hides, so the window and its report and graph windows stay for later; Cancel closes,
    // which deletes them all.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    auto* cancel = new QPushButton(QString::fromUtf8("Отмена"), bottom);
    cancel->setToolTip(QString::fromUtf8("Закрыть"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(bottom);

    menu_ = new QMenu(this);
    for (const ReportItem& item : kReportItems) {
        // A separator goes before kind 7, the sections report.
        if (item.kind == 7) menu_->addSeparator();
        QAction* action = menu_->addAction(QString::fromUtf8(item.text));
        action->setData(item.kind);
        // The window context plus addAction on the window makes Shift+F1…F9 work wherever focus is
        // in this window, not only while the menu is open.
        action->setShortcut(QKeySequence(Qt::SHIFT | item.key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, kind = item.kind] { ShowReport(kind); });
    }
    // Both are kept in members so the constructor can hide them when there are fewer than two
    // ways.
    longestSeparator_ = menu_->addSeparator();
    longestAction_ = menu_->addAction(QString::fromUtf8(kLongestWayItem));
    longestAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    longestAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(longestAction_);
    connect(longestAction_, &QAction::triggered, this, [this] { FindLongestWay(); });
}

// With no row selected the commands act on way 0, so they work before any click.
int TSelectWays::CurrentWay() const {
    const int row = list_->currentRow();
    return row >= 0 ? row : 0;
}

void TSelectWays::SelectWay(int index) { list_->setCurrentRow(index); }

void TSelectWays::ShowEnd(int way) {
    // Rows outside the list, such as -1 when there is no current row, are ignored; a way with no
    // objects leaves the label as it was.
    if (way < 0 || static_cast<std::size_t>(way) >= ways_->Count()) return;
    const TWay& w = *ways_->At(static_cast<std::size_t>(way));
    if (w.Count() > 0) endLabel_->setText(FromAnsi(w.At(w.Count() - 1)->Name()));
}

QString TSelectWays::EndObjectText() const { return endLabel_->text(); }

QString TSelectWays::LineText(int index) const { return list_->item(index)->text(); }

ReportForm* TSelectWays::ShowReport(int kind) {
    // reports_[kind][way] holds the window made earlier; a live one is raised instead of built
    // again.
    if (ways_->Count() == 0 || kind < 0 || kind >= kReportKindCount) return nullptr;
    const int way = CurrentWay();
    QPointer<ReportForm>& slot = reports_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(way)];
    if (slot) {
        slot->show();
        slot->raise();
        return slot.data();
    }
    TWay& w = *ways_->At(static_cast<std::size_t>(way));
    ReportRequest request;
    request.owner = ReportOwner::WayList;
    request.kind = kind;
    request.scheme = &scheme_;
    request.prefix = prefix_;
    request.nodes = w.Items();
    // Reads the way's first and last objects, so the way must hold at least one.
    ReportOrigin origin{ReportOwner::WayList, prefix_, w.At(0)->Name(), w.At(w.Count() - 1)->Name()};
    BusyCursor busy;
    // A null result leaves the slot empty, so the next request tries to build the report again.
    slot = OpenReportWindow(std::move(request), origin);
    return slot.data();
}

QWidget* TSelectWays::ShowGraph(WayGraph graph) {
    if (ways_->Count() == 0) return nullptr;
    const int way = CurrentWay();
    // Each way keeps its own window for each graph; with no graphOpener nothing is made and null
    // is returned.
    QPointer<QWidget>& slot = graphs_[static_cast<std::size_t>(way)][graph];
    if (!slot && graphOpener) {
        BusyCursor busy;
        if (QWidget* window = graphOpener(graph, *ways_->At(static_cast<std::size_t>(way)), scheme_)) {
            slot = window;
            ShowInHost(window);
        }
    }
    if (slot) {
        slot->show();
        slot->raise();
    }
    return slot.data();
}

void TSelectWays::FindLongestWay() {
    const int longest = LongestWayIndex(ways_->Items());
    // A negative index means there is no longest way, and nothing changes.
    if (longest < 0) return;
    SelectWay(longest);
    // Called as well as SelectWay because no row-change signal fires when the longest way is
    // already the current row.
    ShowEnd(longest);
    tevra::currentUiServices().showMessage(tevra::MessageKind::Information, kViewerCaption,
                                           LongestWayMessage(*ways_->At(static_cast<std::size_t>(longest))),
                                           tevra::MessageButtons::Ok);
}

void TSelectWays::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

void TSelectWays::closeEvent(QCloseEvent* event) {
    // The owner is told before the base handling, while this window still exists, so it can drop
    // its pointer before the self-deletion.
    if (onClosed) onClosed(this);
    QWidget::closeEvent(event);
}

void TSelectWays::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimizing becomes hiding: the minimized state is cleared and the window is hidden, as OK
    // does, so the next show brings it back at normal size.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
    }
}

} // namespace viewer
