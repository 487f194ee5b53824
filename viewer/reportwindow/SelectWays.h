// TSelectWays: the "Выбор пути" window listing the ways found from a start
// object. For the selected way (or the first) it opens the nine reports and,
// through the graph opener, the pressure, temperature and speed graphs; it
// finds the longest way. Each report and graph window is made once per way
// and shown again on later requests; closing this window closes them all.
#pragma once

#include "ReportForm.h"
#include "Way.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;

namespace viewer {

class TKwgTabbedListBox;

enum WayGraph { kPressureGraphWindow = 0, kTemperatureGraphWindow = 1, kSpeedGraphWindow = 2 };

// Makes the graph window of a way (the graphs are built elsewhere); the
// window is shown by the caller. Nothing when there is no graph.
using GraphOpener = std::function<QWidget*(WayGraph graph, TWay& way, const TStructure& scheme)>;

inline constexpr const char* kLongestWayItem = "Найти самый длинный путь";

class TSelectWays : public QWidget {
public:
    // `start` and `end` are indexes into the scheme's node list; end -1 when
    // the ways run to every dead end (they are then sorted by end name).
    TSelectWays(QWidget* owner, const QString& title, std::string prefix, const TStructure& scheme, int start,
                int end, std::unique_ptr<TCross> ways);
    ~TSelectWays() override;

    GraphOpener graphOpener;
    // Told when the window closes (the object choice window forgets it).
    std::function<void(TSelectWays*)> onClosed;

    std::size_t WayCount() const { return ways_->Count(); }
    // The way the buttons and menu items act on: the selected line, else 0.
    int CurrentWay() const;
    void SelectWay(int index);
    QString EndObjectText() const;
    QString LineText(int index) const;

    // The menu commands.
    ReportForm* ShowReport(int kind);
    QWidget* ShowGraph(WayGraph graph);
    void FindLongestWay();

    QMenu* PopupMenu() const { return menu_; }
    QAction* LongestWayAction() const { return longestAction_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildForm(const QString& title);
    void ShowEnd(int way);

    std::string prefix_;
    const TStructure& scheme_;
    std::unique_ptr<TCross> ways_;
    std::vector<std::array<QPointer<QWidget>, 3>> graphs_;
    std::array<std::vector<QPointer<ReportForm>>, kReportKindCount> reports_;
    TKwgTabbedListBox* list_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QLabel* endLabel_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* longestAction_ = nullptr;
    QAction* longestSeparator_ = nullptr;
};

} // namespace viewer
