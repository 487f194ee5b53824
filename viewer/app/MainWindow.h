// TMainForm, the viewer's main window: an MDI frame holding one object
// choice window per opened scheme. It opens schemes (the open dialog, the
// command line, a second start of the program, the controller), answers the
// controller's launcher protocol, and keeps its placement in the settings.
//
// Normal mode: started without parameters; schemes are opened with the
// dialog, several at once, and closed. Launcher mode, entered for good by a
// start with parameters or an open request of the controller: "&Открыть" is
// gone, "&Закрыть" is disabled and the user cannot close a scheme window.
#pragma once

#include "gui/protocol/ProtocolMessages.h"
#include "platform/ipc/Message.h"
#include "platform/ipc/WaitingBound.h"
#include "viewer/interfaces/ViewerHooks.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

namespace viewer {

class TChoiceObjects;
class TOpenProject;
class ViewerServices;

class TMainForm : public QMainWindow {
public:
    // The scheme windows open graphs and reports through `hooks`. The
    // settings come from `services`, whose page set-up this window makes
    // at start when there are settings. Both must outlive the main window.
    TMainForm(const ViewerHooks& hooks, ViewerServices& services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens a scheme's table set into a new object choice window. With
    // `reuse`, an open window of the same prefix (letter case ignored) is
    // shown instead. Returns the window, or nullptr when the tables could not
    // be read (the error box has been shown).
    TChoiceObjects* LoadScheme(bool reuse, const QString& label, const QString& prefix, const QString& title);

    // The command line after the program name: nothing, or the prefix and
    // optionally the title. False when the scheme could not be opened: the
    // program then ends.
    bool OpenFromCommandLine(const std::vector<std::string>& parameters);

    // A message of the launcher protocol arriving at the program's endpoint;
    // the result goes back to the sender.
    std::uint32_t HandleLauncherMessage(const tevra::ipc::Message& message);
    // A message of a second start arriving at the hand-off socket. In launcher
    // mode, where opening closes the scheme's windows, a scheme to open waits
    // while a modal dialog is up (the user's dialog of a report, say) and
    // opens once it has closed. At most tevra::ipc::kMaxWaitingMessages wait
    // (later starts that never end would otherwise fill the memory): past it a
    // scheme is dropped and the error output says so once, until fewer wait.
    std::uint32_t HandleHandOffMessage(const tevra::ipc::Message& message);
    // Later starts' schemes waiting for a modal dialog to close.
    std::size_t WaitingHandOffs() const { return waitingHandOffs_.size(); }
    // Replaces the connection to the controller (tests give one with a
    // sender of their own).
    void SetLauncherLink(tevra::protocol::LauncherLink link) { link_ = std::move(link); }
    const tevra::protocol::LauncherLink& LauncherLink() const { return link_; }
    tevra::protocol::LauncherLink& LauncherLink() { return link_; }

    void SetLauncherMode();
    bool LauncherMode() const;

    // The scheme windows, in the order they were opened.
    std::vector<TChoiceObjects*> ChoiceWindows() const;
    TChoiceObjects* ActiveChoice() const;
    QMdiArea* Area() const { return area_; }
    // The open dialog, made on its first use: its directory list reads the
    // file system, which a start with a scheme never needs. It starts in
    // the working directory of the main window's start and keeps its
    // directory between uses.
    TOpenProject* OpenDialog();
    // The menu commands.
    QAction* OpenAction() const { return open_; }   // "&Открыть"
    QAction* CloseAction() const { return close_; } // "&Закрыть"
    QAction* ExitAction() const { return exit_; }   // "&Выход"
    QMenu* SchemeMenu() const { return schemeMenu_; }

    void CloseScheme();   // "&Закрыть"
    void SavePlacement(); // "Сохранить по умолчанию"
    void RestoreApplication();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OpenWithDialog();
    void DestroyChildren();
    void ApplyStoredPlacement();
    void MergeResultsMenu();
    void UpdateSchemeMenu();
    void OpenHandedOffScheme(const tevra::ipc::Message& message);
    void OpenWaitingHandOffs();

    const ViewerHooks& hooks_;
    ViewerServices& services_;
    QMdiArea* area_;
    QMenu* schemeMenu_;
    QAction* open_;
    QAction* overview_;
    QAction* close_;
    QAction* exit_;
    QAction* saveDefault_;
    QPointer<QAction> mergedResults_; // a closed scheme window takes its menu along
    TOpenProject* openDialog_ = nullptr;
    QString openDialogStart_; // the directory the open dialog starts in
    tevra::protocol::LauncherLink link_;
    bool closed_ = false;
    std::deque<tevra::ipc::Message> waitingHandOffs_;
    tevra::ipc::WaitingBound handOffBound_{tevra::ipc::kMaxWaitingMessages, "schemes handed over"};
    bool openingHandOffs_ = false;
    QTimer handOffRetry_; // looks again whether the modal dialog has closed
};

} // namespace viewer
