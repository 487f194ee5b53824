// TSelectWays, the "Выбор пути" window: the ways one search found from a
// start object, one line each. From it the graphs of a way ("P", "T", "V")
// and its reports are opened through the viewer's hooks, each window once
// per way and shown again on later requests.
#pragma once

#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/network/Way.h"
#include "viewer/reportdata/ReportTables.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace viewer {

class TKwgTabbedListBox;

class TSelectWays : public QWidget {
public:
    // `owner` is the object choice window; `title` the label it was given;
    // the window owns the ways. Without an end object (end index -1) the
    // ways are sorted by the name of their last object. Graphs and reports
    // open through `hooks`, which must outlive the window.
    TSelectWays(QWidget* owner, const QString& title, std::string prefix, TStructure& network, int startIndex,
                int endIndex, std::unique_ptr<TCross> ways, const ViewerHooks& hooks);
    ~TSelectWays() override;

    int StartIndex() const { return startIndex_; }
    int EndIndex() const { return endIndex_; }
    const TCross& Ways() const { return *ways_; }
    // The way the buttons act on: the selected line, or the first.
    int CurrentWay() const;
    QStringList Lines() const;
    QString EndLabel() const;

    // Called once when the window closes, so that the owner lets it go.
    void SetClosedHandler(std::function<void(TSelectWays*)> handler) { closed_ = std::move(handler); }

    // The buttons and the report menu, for tests and the hooks' owners.
    QAction* GraphAction(int kind) const { return graphActions_[kind]; }
    QAction* ReportAction(int kind) const { return reportActions_[kind]; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    TKwgTabbedListBox* List() const { return list_; }
    // The width the bottom row of buttons needs, margins included.
    int BottomPanelWidth() const { return bottomPanelWidth_; }

    // "Найти самый длинный путь": selects the longest way (the first of
    // equal lengths) and tells its end and length.
    void FindLongestWay();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Minimising hides the window; the choice window's way list brings it back.
    void changeEvent(QEvent* event) override;

private:
    void ShowWayEnd(int way);
    void OpenGraph(int kind);
    void OpenReport(int kind);
    void UpdateHookActions();

    std::string prefix_;
    TStructure& network_;
    int startIndex_;
    int endIndex_;
    std::unique_ptr<TCross> ways_;
    const ViewerHooks& hooks_;
    std::function<void(TSelectWays*)> closed_;

    QLabel* endLabel_;
    TKwgTabbedListBox* list_;
    int bottomPanelWidth_ = 0;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QMenu* popup_;
    QAction* graphActions_[3];
    QAction* reportActions_[kReportKindCount];
    QAction* longestWay_;
    // Open graph and report windows by (way, kind); a destroyed window
    // clears its slot by itself.
    std::map<std::pair<int, int>, QPointer<QWidget>> graphs_;
    std::map<std::pair<int, int>, QPointer<QWidget>> reports_;
};

} // namespace viewer
