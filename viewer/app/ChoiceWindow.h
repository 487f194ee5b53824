// TChoiceObjects, the "Выбор объектов" window: one per opened scheme, an MDI
// child of the main window that owns the scheme's network. All node names
// stand in a grid; the engineer picks a start object and optionally an end
// object and runs the way search ("Пути"). Every search that finds ways
// opens a way list window, listed on the right; the "Результаты" menu opens
// the scheme-wide reports.
#pragma once

#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/network/Way.h"
#include "viewer/reportdata/ReportTables.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;

namespace viewer {

class TSelectWays;
class ViewerServices;

class TChoiceObjects : public QWidget {
public:
    static constexpr int kGap = 10;         // between the grid and the way list
    static constexpr int kMinimumPane = 50; // neither side is dragged narrower

    // Graphs and reports open through `hooks`; the layout comes from and
    // goes to the settings object of `services` (none: the built-in layout,
    // nothing stored). Both must outlive the window.
    TChoiceObjects(QWidget* parent, QString label, std::string prefix, std::unique_ptr<TStructure> network,
                   const ViewerHooks& hooks, const ViewerServices* services = nullptr);
    ~TChoiceObjects() override;

    const std::string& PathPrefix() const { return prefix_; }
    TStructure& Network() { return *network_; }
    const QString& Label() const { return label_; }

    // The grid of names and the chosen objects.
    QTableWidget* Grid() const { return grid_; }
    void SelectCell(int row, int column);
    int StartIndex() const { return startIndex_; }
    int EndIndex() const { return endIndex_; }
    QString StartName() const;
    QString EndName() const;

    // "Начало", "Конец", a click on "Конечный   объект:" (clears the end).
    void ChooseStart();
    void ChooseEnd();
    void ClearEnd();
    // "Пути" and "&Обзор": shows the way list window of the same start and
    // end, or searches and opens a new one.
    void FindWays();

    // The way list: its lines, its windows, deleting.
    QListWidget* WayList() const { return wayList_; }
    bool WayListShown() const;
    const std::vector<TSelectWays*>& WayWindows() const { return wayWindows_; }
    void DeleteWay();
    void DeleteAllWays();
    void SetShowWays(bool shown); // "&Показать пути"
    // The pop-up menu of the grid and the way list.
    QMenu* PopupMenu() const { return popup_; }

    // "Найти &объект": asks for the text (caption "Поиск", prompt "Объект: ",
    // the last text filled in) and searches from the first cell; the same
    // with the text already known; and "Найти &следующий".
    void AskAndFindObject();
    void FindObject(const QString& text);
    void FindNext();
    QAction* FindObjectAction() const { return findObject_; } // "Найти &объект" (F6)

    // The "Результаты" menu (merged into the main window's menu bar while
    // this window is active) and its report of kind 0..8.
    QMenu* ResultsMenu() const { return resultsMenu_; }
    QAction* ResultsAction(int kind) const { return resultsActions_[static_cast<std::size_t>(kind)]; }
    void OpenReport(int kind);
    // The report window of kind 0..8 while it exists.
    QWidget* ReportWindow(int kind) const { return reports_[static_cast<std::size_t>(kind)]; }

    // In launcher mode the user cannot close the window: closing only
    // minimises it, and "Отмена" is disabled.
    void SetCloseLocked(bool locked);
    bool CloseLocked() const { return closeLocked_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* WaysButton() const { return waysButton_; }

    // Called by "Сохранить  по умолчанию" after the window's own layout is
    // stored, so that the main window stores its placement too.
    void SetSavePlacementHandler(std::function<void()> handler) { savePlacement_ = std::move(handler); }
    void SaveDefault();

    // The grid and way list widths the layout keeps.
    int GridWidth() const { return gridWidth_; }
    int WayListWidth() const { return wayListWidth_; }
    // Moves the border between the grid and the way list by dx pixels, as
    // dragging the gap does.
    void DragBorder(int dx);
    void LayoutPanes();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void ShowWayList();
    void HideWayList();
    void ReleaseWayWindow(TSelectWays* window);
    int IndexOfName(const QString& cellText) const;
    void SearchFrom(int row, int column);
    void ShowSelectedWayWindow();
    void SetMainCaption(const QString& suffix);

    QString label_;
    std::string prefix_;
    std::unique_ptr<TStructure> network_;
    const ViewerHooks& hooks_;
    const ViewerServices* services_;

    QWidget* middle_;
    QTableWidget* grid_;
    QListWidget* wayList_;
    QLabel* startLabel_;
    QLabel* endLabel_;
    QPushButton* waysButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QMenu* popup_;
    QAction* showWays_;
    QAction* deleteWay_;
    QAction* deleteAllWays_;
    QAction* findObject_ = nullptr;
    QMenu* resultsMenu_;
    std::array<QAction*, kReportKindCount> resultsActions_{};

    int startIndex_ = -1;
    int endIndex_ = -1;
    std::vector<TSelectWays*> wayWindows_;
    bool wayListShown_ = true;
    int gridWidth_;
    int wayListWidth_;
    int savedGridWidth_ = 0;
    bool dragging_ = false;
    int lastMouseX_ = 0;
    QString searchText_;
    int searchRow_ = -1;
    int searchColumn_ = -1;
    std::array<QPointer<QWidget>, kReportKindCount> reports_;
    bool closeLocked_ = false;
    // A search runs (the event loop turns meanwhile, so a close request can
    // arrive); such a request stops the search and closes the window after.
    bool searching_ = false;
    bool closeAfterSearch_ = false;
    std::function<void()> savePlacement_;
};

} // namespace viewer
