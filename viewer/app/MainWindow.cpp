// The viewer's main window (see MainWindow.h).
#include "MainWindow.h"

#include "AboutBox.h"
#include "AnsiText.h"
#include "ChoiceWindow.h"
#include "EventLog.h"
#include "viewer/data/Data.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/settings/KwDefault.h"
#include "OpenProject.h"
#include "ViewerMessages.h"
#include "gui/qtsupport/MaximisedWindow.h"
#include "gui/qtsupport/MenuBarKeys.h"
#include "platform/codepage/PathText.h"
#include "platform/ipc/HandOff.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace viewer {

namespace {

constexpr const char* kChosenSchemeLabel = "выбранная схема";
constexpr const char* kLoadFailedMessage = "Ошибка доступа к данным или неправильное имя проекта";
// The engine still held the table set when the loader's wait ran out.
constexpr const char* kBeingCalculatedMessage = "Схема рассчитывается. Откройте её после окончания расчета";

// The object tables a scheme was opened without, named in one message: the
// network shown lacks their objects and the sections that end at them.
std::string MissingTablesMessage(const std::vector<std::string>& files)
{
    std::string names;
    for (const std::string& file : files) {
        if (!names.empty())
            names += ", ";
        names += std::filesystem::path(file).filename().string();
    }
    if (files.size() == 1)
        return "Таблица " + names + " не найдена: сеть показана без её объектов";
    return "Таблицы " + names + " не найдены: сеть показана без их объектов";
}

enum WindowStateCode : std::uint8_t { kStateNormal = 0, kStateMinimised = 1, kStateMaximised = 2 };

TChoiceObjects* ChoiceOf(QMdiSubWindow* frame)
{
    return frame == nullptr ? nullptr : dynamic_cast<TChoiceObjects*>(frame->widget());
}

ReportFont FontRecord(const QFont& font)
{
    ReportFont record;
    record.name = QtToAnsi(font.family());
    record.size = font.pointSize();
    record.style =
        static_cast<std::uint8_t>((font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0) |
                                  (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0));
    return record;
}

// A scheme window opens maximised in the frame; restored, it keeps two
// thirds of the frame's area, and never less than a usable 600 × 400 (its
// own layout would suggest a strip).
QSize UnmaximisedSchemeSize(QSize area)
{
    return QSize(std::max(600, area.width() * 2 / 3), std::max(400, area.height() * 2 / 3));
}

} // namespace

TMainForm::TMainForm(const ViewerHooks& hooks, ViewerServices& services, QWidget* parent)
    : QMainWindow(parent),
      hooks_(hooks),
      services_(services),
      link_(tevra::protocol::OwnThreadId(), tevra::protocol::OwnThreadId())
{
    setWindowTitle(kApplicationTitle);
    handOffRetry_.setSingleShot(true);
    handOffRetry_.setInterval(100);
    connect(&handOffRetry_, &QTimer::timeout, this, [this] { OpenWaitingHandOffs(); });
    area_ = new QMdiArea(this);
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, [this] { MergeResultsMenu(); });

    schemeMenu_ = menuBar()->addMenu("&Схема");
    open_ = schemeMenu_->addAction("&Открыть", QKeySequence(Qt::Key_F3), this, [this] { OpenWithDialog(); });
    overview_ = schemeMenu_->addAction("&Обзор", QKeySequence(Qt::Key_F5), this, [this] {
        if (TChoiceObjects* choice = ActiveChoice())
            choice->FindWays();
    });
    close_ = schemeMenu_->addAction("&Закрыть", QKeySequence(Qt::Key_F8), this, [this] { CloseScheme(); });
    schemeMenu_->addSeparator();
    exit_ = schemeMenu_->addAction("&Выход", QKeySequence(Qt::Key_F10), this, [this] {
        DestroyChildren();
        close();
    });
    connect(schemeMenu_, &QMenu::aboutToShow, this, [this] { UpdateSchemeMenu(); });
    auto* schemeKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(schemeKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(schemeMenu_->menuAction()); });
    // The viewer has no help file (there is no help engine for it on this
    // platform), so "&Помощь" holds only the about box.
    QMenu* help = menuBar()->addMenu("&Помощь");
    help->addAction("&О программе", this, [this] {
        TAboutBox box(this);
        box.exec();
    });
    // A menu closed with Esc gives the keyboard back to the scheme window that had it: its keys
    // (F6, F7) answer only while the keyboard is inside it.
    new tevra::gui::MenuBarKeys(*menuBar());

    saveDefault_ = new QAction("Сохранить по умолчанию", this);
    connect(saveDefault_, &QAction::triggered, this, [this] { SavePlacement(); });
    area_->setContextMenuPolicy(Qt::ActionsContextMenu);
    area_->addAction(saveDefault_);

    // The open dialog is made on its first use, in today's directory.
    openDialogStart_ = QDir::currentPath();
    // The page set-up and the printer are made when a window first prints,
    // previews or sets up a page (ViewerServices::Printer); it belongs to
    // this window, whose life is the program's.
    services_.SetPageSetupOwner(this);
    ApplyStoredPlacement();
}

TMainForm::~TMainForm()
{
    // The scheme windows go while this window still has its menu bar.
    disconnect(area_, nullptr, this, nullptr);
    DestroyChildren();
    services_.SetPageSetupOwner(nullptr);
}

void TMainForm::ApplyStoredPlacement()
{
    const TKwDefault* settings = services_.Settings();
    if (settings == nullptr)
        return;
    if (settings->mainState == kStateMaximised) {
        tevra::gui::MakeMaximised(*this);
        return;
    }
    if (settings->mainState == kStateMinimised) {
        setWindowState(Qt::WindowMinimized);
        return;
    }
    // A stored placement outside today's screen is pulled back onto it.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int left = settings->mainLeft < screen.width() ? settings->mainLeft : 0;
    const int top = settings->mainTop < screen.height() ? settings->mainTop : 0;
    const int width = settings->mainWidth < screen.width() ? settings->mainWidth : screen.width() - 50;
    const int height = settings->mainHeight < screen.height() ? settings->mainHeight : screen.height() - 150;
    if (width > 0 && height > 0)
        setGeometry(left, top, width, height);
}

std::vector<TChoiceObjects*> TMainForm::ChoiceWindows() const
{
    std::vector<TChoiceObjects*> windows;
    for (QMdiSubWindow* frame : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (TChoiceObjects* choice = ChoiceOf(frame))
            windows.push_back(choice);
    }
    return windows;
}

TChoiceObjects* TMainForm::ActiveChoice() const
{
    QMdiSubWindow* frame = area_->activeSubWindow();
    if (frame == nullptr && !area_->subWindowList().isEmpty())
        frame = area_->currentSubWindow();
    return ChoiceOf(frame);
}

void TMainForm::SetLauncherMode()
{
    open_->setVisible(false);
    open_->setEnabled(false);
    close_->setEnabled(false);
}

bool TMainForm::LauncherMode() const
{
    return !close_->isEnabled();
}

TChoiceObjects* TMainForm::LoadScheme(bool reuse, const QString& label, const QString& prefix, const QString& title)
{
    if (reuse) {
        for (TChoiceObjects* choice : ChoiceWindows()) {
            if (QString::fromStdString(choice->PathPrefix()).compare(prefix, Qt::CaseInsensitive) != 0)
                continue;
            auto* frame = static_cast<QMdiSubWindow*>(choice->parentWidget());
            if (frame->isMinimized())
                frame->showMaximized();
            frame->show();
            area_->setActiveSubWindow(frame);
            return choice;
        }
    }

    setWindowTitle(QString(kApplicationTitle) + " - [Чтение баз данных]");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TChoiceObjects* opened = nullptr;
    bool beingCalculated = false;
    std::vector<std::string> missingTables;
    try {
        auto network = std::make_unique<TStructure>();
        TData reader(prefix.toStdString());
        const bool loaded = reader.LoadNetwork(*network);
        beingCalculated = reader.BeingCalculated();
        missingTables = reader.MissingTables();
        if (loaded) {
            network->SortByName();
            network->UpdateNodes();
            network->title = QtToAnsi(title);
            auto* choice =
                new TChoiceObjects(nullptr, label, prefix.toStdString(), std::move(network), hooks_, &services_);
            choice->SetSavePlacementHandler([this] { SavePlacement(); });
            QMdiSubWindow* frame = area_->addSubWindow(choice);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->resize(UnmaximisedSchemeSize(area_->size()));
            frame->showMaximized();
            area_->setActiveSubWindow(frame);
            opened = choice;
        }
    } catch (const std::exception&) {
        opened = nullptr;
    }
    QApplication::restoreOverrideCursor();
    setWindowTitle(kApplicationTitle);
    if (opened == nullptr) {
        tevra::currentUiServices().showError("Ошибка", beingCalculated ? kBeingCalculatedMessage : kLoadFailedMessage);
        return nullptr;
    }
    if (!missingTables.empty()) {
        tevra::currentUiServices().showMessage(tevra::MessageKind::Warning, kApplicationTitle,
                                               MissingTablesMessage(missingTables), tevra::MessageButtons::Ok);
    }
    if (LauncherMode())
        opened->SetCloseLocked(true);
    LogEvent("opened " + prefix + "\t" + title);
    return opened;
}

bool TMainForm::OpenFromCommandLine(const std::vector<std::string>& parameters)
{
    if (parameters.empty())
        return true;
    SetLauncherMode();
    const QString prefix = QString::fromStdString(parameters[0]);
    const QString title = parameters.size() >= 2 ? QString::fromStdString(parameters[1]) : prefix;
    return LoadScheme(false, kChosenSchemeLabel, prefix, title) != nullptr;
}

TOpenProject* TMainForm::OpenDialog()
{
    if (openDialog_ == nullptr)
        openDialog_ = new TOpenProject(this, openDialogStart_);
    return openDialog_;
}

void TMainForm::OpenWithDialog()
{
    if (OpenDialog()->exec() != QDialog::Accepted)
        return;
    show();
    repaint();
    const QString prefix = openDialog_->Result();
    LoadScheme(true, prefix, prefix, prefix);
}

void TMainForm::CloseScheme()
{
    QMdiSubWindow* frame = area_->activeSubWindow();
    if (frame == nullptr && !area_->subWindowList().isEmpty())
        frame = area_->subWindowList().last();
    TChoiceObjects* choice = ChoiceOf(frame);
    if (choice == nullptr)
        return;
    if (choice->CloseLocked())
        choice->SetCloseLocked(false);
    frame->close();
}

void TMainForm::RestoreApplication()
{
    LogEvent("restored");
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

std::uint32_t TMainForm::HandleLauncherMessage(const tevra::ipc::Message& message)
{
    const tevra::protocol::ProtocolMessageIds& ids = tevra::protocol::ProtocolIds();
    if (link_.HandleConnect(message))
        return 0;
    if (message.id == ids.restore) {
        RestoreApplication();
        showMaximized();
        return 0;
    }
    if (!link_.AcceptsCopyData(message))
        return 0; // default handling: nothing happens
    // The controller's texts are in code page 1251: a path prefix, spelled
    // for the file system here, or a title.
    const std::string text = tevra::protocol::CopyDataText(message);
    const std::uint32_t kind = tevra::protocol::CopyDataKind(message);
    if (kind == ids.openScheme) {
        SetLauncherMode();
        LoadScheme(false, kChosenSchemeLabel,
                   QString::fromStdString(tevra::pathFromCodePage(tevra::CodePage::Ansi1251, text)), QString());
        if (TChoiceObjects* choice = ActiveChoice()) {
            auto* frame = static_cast<QMdiSubWindow*>(choice->parentWidget());
            frame->setSystemMenu(nullptr);
            frame->setWindowFlag(Qt::WindowCloseButtonHint, false);
            choice->OkButton()->setEnabled(false);
        }
    } else if (kind == ids.getName) {
        if (TChoiceObjects* choice = ActiveChoice()) {
            choice->parentWidget()->setWindowTitle("Выбранная схема - " + AnsiToQt(text));
            choice->Network().title = text;
        }
    }
    return 0;
}

std::uint32_t TMainForm::HandleHandOffMessage(const tevra::ipc::Message& message)
{
    if (message.id == kRestoreAppMessage) {
        RestoreApplication(); // closes nothing: it also brings up a dialog the user has open
        return 0;
    }
    if (message.id != kOpenSharedMessage)
        return 0;
    // In launcher mode opening closes the scheme's windows first; one of them
    // may be running a modal dialog's event loop (the message arrived through
    // it), and closing it under that loop would pull the window from under the
    // dialog. The scheme then waits, after any that wait already, until no
    // modal dialog is up. In normal mode opening closes nothing and follows at
    // once, as under the first start's settings box.
    if (!handOffBound_.Admits(waitingHandOffs_.size()))
        return 0;
    waitingHandOffs_.push_back(message);
    OpenWaitingHandOffs();
    return 0;
}

void TMainForm::OpenWaitingHandOffs()
{
    // A scheme that cannot be read shows a box, and the event loop runs meanwhile: the schemes
    // after it follow from this loop once the box is closed, never on top of it.
    if (openingHandOffs_)
        return;
    openingHandOffs_ = true;
    QPointer<TMainForm> alive(this);
    while (!waitingHandOffs_.empty()) {
        if (LauncherMode() && QApplication::activeModalWidget() != nullptr) {
            handOffRetry_.start();
            break;
        }
        const tevra::ipc::Message message = std::move(waitingHandOffs_.front());
        waitingHandOffs_.pop_front();
        OpenHandedOffScheme(message);
        if (!alive)
            return;
    }
    openingHandOffs_ = false;
}

void TMainForm::OpenHandedOffScheme(const tevra::ipc::Message& message)
{
    const std::optional<tevra::ipc::HandOffBlock> block = tevra::ipc::HandOffBlock::Decode(message.bytes);
    if (!block)
        return;
    const QString prefix = QString::fromStdString(block->PrefixPath());
    const QString title = QString::fromStdString(block->TitleText());
    if (!LauncherMode()) {
        LoadScheme(true, prefix, prefix, title);
    } else {
        CloseScheme();
        LoadScheme(false, kChosenSchemeLabel, prefix, title);
    }
}

void TMainForm::SavePlacement()
{
    TKwDefault* settings = services_.Settings();
    if (settings == nullptr)
        return;
    const QRect placement = normalGeometry();
    settings->mainLeft = static_cast<std::int16_t>(placement.left());
    settings->mainTop = static_cast<std::int16_t>(placement.top());
    settings->mainWidth = static_cast<std::int16_t>(placement.width());
    settings->mainHeight = static_cast<std::int16_t>(placement.height());
    settings->mainState = isMaximized() ? kStateMaximised : isMinimized() ? kStateMinimised : kStateNormal;
}

void TMainForm::DestroyChildren()
{
    const QList<QMdiSubWindow*> frames = area_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        delete *it;
}

void TMainForm::MergeResultsMenu()
{
    if (mergedResults_ != nullptr)
        menuBar()->removeAction(mergedResults_);
    mergedResults_ = nullptr;
    if (TChoiceObjects* choice = ChoiceOf(area_->activeSubWindow())) {
        mergedResults_ = choice->ResultsMenu()->menuAction();
        const QList<QAction*> menus = menuBar()->actions();
        menuBar()->insertAction(menus.size() >= 2 ? menus[1] : nullptr, mergedResults_);
    }
}

void TMainForm::UpdateSchemeMenu()
{
    const bool any = !area_->subWindowList().isEmpty();
    overview_->setVisible(any);
    close_->setVisible(any);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        if (mergedResults_ != nullptr)
            menuBar()->removeAction(mergedResults_);
        mergedResults_ = nullptr;
        DestroyChildren();
        if (TKwDefault* settings = services_.Settings())
            settings->Save(FontRecord(font()));
    }
    QMainWindow::closeEvent(event);
}

} // namespace viewer
