// The main window: opening schemes and reusing their windows, the open
// failure, the command line, the controller's launcher messages and the
// requests of later starts.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "MainWindow.h"
#include "OpenProject.h"
#include "viewer/settings/KwDefault.h"
#include "ViewerMessages.h"
#include "platform/ipc/HandOff.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "viewer/printing/ViewerServices.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace viewer {
namespace {

using tevra::ipc::Message;
namespace protocol = tevra::protocol;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        prefix = QString::fromStdString((dir.path() / "NET01").string());
        test::WriteTableSet(test::kParallelRing, prefix.toStdString());
        main.SetLauncherLink(protocol::LauncherLink(kThread, kThread, [this](std::uint32_t target, const Message& m) {
            replies.emplace_back(target, m);
            return true;
        }));
    }
    Message CopyData(std::uint32_t sender, std::uint32_t kind, const std::string& bytes)
    {
        return Message{tevra::ipc::kCopyDataMessage, sender, kind, bytes};
    }
    // The block as a later start fills it from its command line (UTF-8).
    Message OpenShared(const std::string& prefix, const std::string& title)
    {
        tevra::ipc::HandOffBlock block;
        block.window = 1;
        EXPECT_EQ(block.StoreParameters({prefix, title}), "");
        return Message{kOpenSharedMessage, 0, 0, block.Encode()};
    }

    static constexpr std::uint32_t kThread = 555;
    static constexpr std::uint32_t kController = 777;
    test::ApplicationReady ready;
    tevra::testing::TempDir dir;
    QString prefix;
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    const ViewerHooks hooks{};
    ViewerServices services;
    TMainForm main{hooks, services};
    std::vector<std::pair<std::uint32_t, Message>> replies;
};

TEST_F(MainWindowTest, ReuseShowsTheOpenWindowOfTheSamePrefixInAnyCase)
{
    EXPECT_EQ(main.windowTitle(), "Графическое представление результатов");
    TChoiceObjects* first = main.LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(first, nullptr);
    TChoiceObjects* again = main.LoadScheme(true, prefix, prefix.toUpper(), prefix);
    EXPECT_EQ(again, first);
    EXPECT_EQ(main.ChoiceWindows().size(), 1u);
    TChoiceObjects* without = main.LoadScheme(false, prefix, prefix, prefix);
    EXPECT_NE(without, first);
    EXPECT_EQ(main.ChoiceWindows().size(), 2u);
    EXPECT_FALSE(main.LauncherMode());
    EXPECT_EQ(main.windowTitle(), "Графическое представление результатов");
}

TEST_F(MainWindowTest, UnreadableTablesGiveTheMessageAndNoWindow)
{
    EXPECT_EQ(main.LoadScheme(false, "x", prefix + "X", "t"), nullptr);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка доступа к данным или неправильное имя проекта");
    EXPECT_EQ(ui.shown()[0].kind, tevra::MessageKind::Error);
    EXPECT_TRUE(main.ChoiceWindows().empty());
}

// A set the engine is calculating (it holds the tables with an exclusive
// flock for its run) opens no window and says so, after a short wait.
TEST_F(MainWindowTest, ASetBeingCalculatedSaysSoAndOpensNoWindow)
{
    std::string sections;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (QString::fromStdString(entry.path().filename().string()).compare("NET01UCH.DBF", Qt::CaseInsensitive) == 0)
            sections = entry.path().string();
    ASSERT_FALSE(sections.empty());
    const int engine = ::open(sections.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(engine, LOCK_EX), 0);
    EXPECT_EQ(main.LoadScheme(false, prefix, prefix, prefix), nullptr);
    ::close(engine);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Схема рассчитывается. Откройте её после окончания расчета");
    EXPECT_TRUE(main.ChoiceWindows().empty());
    EXPECT_NE(main.LoadScheme(false, prefix, prefix, prefix), nullptr) << "the run has ended";
}

TEST_F(MainWindowTest, CommandLineOpensInLauncherMode)
{
    EXPECT_TRUE(main.OpenFromCommandLine({}));
    EXPECT_FALSE(main.LauncherMode());
    ASSERT_TRUE(main.OpenFromCommandLine({prefix.toStdString()}));
    EXPECT_TRUE(main.LauncherMode());
    EXPECT_FALSE(main.OpenAction()->isVisible());
    EXPECT_FALSE(main.OpenAction()->isEnabled());
    EXPECT_FALSE(main.CloseAction()->isEnabled());
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    TChoiceObjects* choice = main.ChoiceWindows()[0];
    EXPECT_EQ(choice->Label(), "выбранная схема");
    EXPECT_TRUE(choice->CloseLocked());
    EXPECT_FALSE(choice->CancelButton()->isEnabled());
    EXPECT_EQ(choice->windowTitle(), prefix + " - Выбор объектов") << "one parameter is the title too";
    EXPECT_FALSE(main.OpenFromCommandLine({prefix.toStdString() + "X", "t"}));
}

TEST_F(MainWindowTest, ControllerConnectsOpensAndNamesTheScheme)
{
    const protocol::ProtocolMessageIds& ids = protocol::ProtocolIds();
    // Copy-data before any connect is ignored.
    main.HandleLauncherMessage(CopyData(kController, ids.openScheme, prefix.toStdString()));
    EXPECT_TRUE(main.ChoiceWindows().empty());
    // A connect naming another thread gets no reply.
    main.HandleLauncherMessage(Message{ids.connect, kThread + 1, kController, {}});
    EXPECT_TRUE(replies.empty());

    main.HandleLauncherMessage(Message{ids.connect, kThread, kController, {}});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].first, kController);
    EXPECT_EQ(replies[0].second, (Message{ids.connect, kThread, 0, {}}));

    // The path ends at the first zero byte of the data.
    main.HandleLauncherMessage(CopyData(kController, ids.openScheme, prefix.toStdString() + std::string("\0junk", 5)));
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    TChoiceObjects* choice = main.ChoiceWindows()[0];
    EXPECT_EQ(QString::fromStdString(choice->PathPrefix()), prefix);
    EXPECT_TRUE(main.LauncherMode());
    EXPECT_FALSE(choice->OkButton()->isEnabled());
    EXPECT_FALSE(choice->CancelButton()->isEnabled());

    // The controller's texts are in code page 1251: "Квартал 5".
    main.HandleLauncherMessage(CopyData(kController, ids.getName, "\xCA\xE2\xE0\xF0\xF2\xE0\xEB 5"));
    EXPECT_EQ(choice->parentWidget()->windowTitle(), "Выбранная схема - Квартал 5");
    EXPECT_EQ(choice->Network().title, "\xCA\xE2\xE0\xF0\xF2\xE0\xEB 5") << "held in code page 1251";

    // Another window's copy-data changes nothing.
    main.HandleLauncherMessage(CopyData(kController + 1, ids.getName, "\xD7\xF3\xE6\xEE\xE5"));
    EXPECT_EQ(choice->parentWidget()->windowTitle(), "Выбранная схема - Квартал 5");
    EXPECT_TRUE(ui.shown().empty());
}

// A scheme in folders with Russian names and blanks reaches the viewer from the controller (code
// page 1251) and from a later start (its command line is UTF-8, the block 1251): both open the
// tables where the file system has them, under the title sent.
TEST_F(MainWindowTest, SchemesInRussianFoldersOpenFromTheControllerAndFromLaterStarts)
{
    const std::filesystem::path folder = dir.path() / "Папка схем" / "Cхема1";
    std::filesystem::create_directories(folder);
    const std::string russian = (folder / "WALK").string();
    test::WriteTableSet(test::kParallelRing, russian);
    const std::string ansiFolders = "/\xCF\xE0\xEF\xEA\xE0 \xF1\xF5\xE5\xEC/C\xF5\xE5\xEC\xE0"
                                    "1/WALK";
    const protocol::ProtocolMessageIds& ids = protocol::ProtocolIds();
    main.HandleLauncherMessage(Message{ids.connect, kThread, kController, {}});
    main.HandleLauncherMessage(CopyData(kController, ids.openScheme, dir.path().string() + ansiFolders));
    for (const auto& shown : ui.shown())
        ADD_FAILURE() << shown.text;
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    EXPECT_EQ(main.ChoiceWindows()[0]->PathPrefix(), russian);

    main.HandleHandOffMessage(OpenShared(russian, "Учебная сеть"));
    QApplication::processEvents();
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    EXPECT_EQ(main.ChoiceWindows()[0]->PathPrefix(), russian);
    EXPECT_EQ(main.ChoiceWindows()[0]->windowTitle(), "Учебная сеть - Выбор объектов");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(MainWindowTest, NameWithoutASchemeChangesNothing)
{
    const protocol::ProtocolMessageIds& ids = protocol::ProtocolIds();
    main.HandleLauncherMessage(Message{ids.connect, kThread, kController, {}});
    main.HandleLauncherMessage(CopyData(kController, ids.getName, "Квартал 5"));
    EXPECT_TRUE(main.ChoiceWindows().empty());
    EXPECT_EQ(main.windowTitle(), "Графическое представление результатов");
}

TEST_F(MainWindowTest, LaterStartsOpenTheirSchemeOrShowTheOpenOne)
{
    main.HandleHandOffMessage(Message{kRestoreAppMessage, 0, 0, {}});
    EXPECT_TRUE(main.ChoiceWindows().empty()) << "restore alone opens nothing";

    main.HandleHandOffMessage(OpenShared(prefix.toStdString(), "Демо"));
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    EXPECT_EQ(main.ChoiceWindows()[0]->Label(), prefix) << "normal mode: the prefix is the label";
    EXPECT_EQ(main.ChoiceWindows()[0]->windowTitle(), "Демо - Выбор объектов");
    main.HandleHandOffMessage(OpenShared(
        prefix.toLower().toStdString() == prefix.toStdString() ? prefix.toStdString() : prefix.toUpper().toStdString(),
        "Демо"));
    EXPECT_EQ(main.ChoiceWindows().size(), 1u) << "normal mode reuses the open window";

    // Launcher mode: the open scheme is replaced.
    main.SetLauncherMode();
    main.HandleHandOffMessage(OpenShared(prefix.toStdString(), "Другая"));
    QApplication::processEvents();
    ASSERT_EQ(main.ChoiceWindows().size(), 1u);
    EXPECT_EQ(main.ChoiceWindows()[0]->Label(), "выбранная схема");
    EXPECT_EQ(main.ChoiceWindows()[0]->windowTitle(), "Другая - Выбор объектов");
    EXPECT_TRUE(main.ChoiceWindows()[0]->CloseLocked());
}

// Later starts while a modal dialog is up in launcher mode, each handing over a scheme that
// cannot be read: their schemes wait for the dialog up to the bound and no further, the error
// output says once that the rest are dropped, and once the dialog is closed those waiting are
// tried in turn (a box each) and a later start's scheme is opened again.
TEST_F(MainWindowTest, SchemesHandedOverUnderAModalDialogWaitUpToTheBound)
{
    main.SetLauncherMode();
    const std::size_t bound = tevra::ipc::kMaxWaitingMessages;
    const std::string missing = prefix.toStdString() + "X";
    QDialog dialog(&main);
    std::size_t waitingWhileUp = 0;
    std::string said;
    QTimer::singleShot(0, &dialog, [&] {
        ::testing::internal::CaptureStderr();
        for (std::size_t i = 0; i < bound + 50; ++i)
            main.HandleHandOffMessage(OpenShared(missing, "Нет такой"));
        said = ::testing::internal::GetCapturedStderr();
        waitingWhileUp = main.WaitingHandOffs();
        dialog.reject(); // the user closes the dialog
    });
    dialog.exec();
    QElapsedTimer clock;
    clock.start();
    while ((main.WaitingHandOffs() > 0 || ui.shown().size() < bound) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    EXPECT_EQ(waitingWhileUp, bound);
    // Said once (the error output may hold other lines, Qt's own among them).
    const std::string line =
        "schemes handed over: 256 wait to be acted on; further ones are answered 0 until fewer wait\n";
    const std::size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << said;
    ASSERT_EQ(ui.shown().size(), bound) << "the schemes that waited were each tried once";
    EXPECT_EQ(ui.shown().back().text, "Ошибка доступа к данным или неправильное имя проекта");

    main.HandleHandOffMessage(OpenShared(prefix.toStdString(), "Демо"));
    QApplication::processEvents();
    ASSERT_EQ(main.ChoiceWindows().size(), 1u) << "a later start is taken again";
    EXPECT_EQ(main.ChoiceWindows()[0]->windowTitle(), "Демо - Выбор объектов");
}

TEST_F(MainWindowTest, RestoreMessageBringsTheWindowBackMaximised)
{
    main.showMinimized();
    main.HandleLauncherMessage(Message{protocol::ProtocolIds().restore, 0, 0, {}});
    EXPECT_TRUE(main.isMaximized());
    EXPECT_FALSE(main.isMinimized());
}

// "Сохранить  по умолчанию" of the choice window stores its layout and the
// main window's placement; the settings files are written once, when the
// main window closes, and read back by the next start.
// "&Открыть" lists every complete table set of a folder under its whole name, as the editor
// names schemes (its "Cхема1" begins with a Latin C; names on disk are UTF-8), and opens the one
// chosen; a name with only its first table is not listed.
TEST_F(MainWindowTest, OpenDialogListsAndOpensSchemesUnderTheirWholeNames)
{
    const std::filesystem::path folder = dir.path() / "Схемы";
    std::filesystem::create_directory(folder);
    const std::vector<std::string> names{"Квартал", "Cхема1", "DEMO"};
    for (const std::string& name : names)
        test::WriteTableSet(test::kParallelRing, (folder / name).string());
    std::filesystem::copy_file(folder / "Кварталpos.dbf", folder / "Квартал2pos.dbf");
    const QString folderName = QString::fromStdString(folder.string());

    TOpenProject& dialog = *main.OpenDialog();
    dialog.SetDirectory(folderName);
    EXPECT_EQ(dialog.Candidates(), (QStringList{"Cхема1", "DEMO", "Квартал"}));

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const QString chosen = QString::fromStdString(name);
        bool listed = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != &dialog)
                return;
            answer.stop();
            const int row = static_cast<int>(dialog.Candidates().indexOf(chosen));
            listed = row >= 0;
            dialog.SelectCandidate(row);
            if (name == names.front())
                tevra::gui::testing::ShotIfAsked("viewer_open_dialog_whole_names.png");
            dialog.OkButton()->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        answer.start();
        main.OpenAction()->trigger();
        EXPECT_TRUE(listed);
        EXPECT_EQ(dialog.Result(), folderName + "/" + chosen);
        ASSERT_NE(main.ActiveChoice(), nullptr);
        EXPECT_EQ(main.ActiveChoice()->PathPrefix(), (folder / name).string());
    }
    EXPECT_EQ(main.ChoiceWindows().size(), names.size());
    EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
}

TEST_F(MainWindowTest, LayoutAndPlacementAreSavedOnceOnExit)
{
    std::vector<std::string> messages;
    const SettingsPaths paths{dir.path() / "reports.ini", dir.path() / "QvPv.stg"};
    auto settings = std::make_unique<TKwDefault>(paths, ScreenSize{1280, 1024},
                                                 [&](const std::string& m) { messages.push_back(m); });
    services.SetSettings(settings.get());
    main.setGeometry(40, 50, 800, 500);
    TChoiceObjects* choice = main.LoadScheme(false, "x", prefix, "t");
    ASSERT_NE(choice, nullptr);
    choice->SetShowWays(false);
    choice->SaveDefault();
    EXPECT_EQ(settings->showWays, 0);
    EXPECT_EQ(settings->wayListWidth, choice->WayListWidth());
    EXPECT_EQ(settings->mainWidth, 800);
    EXPECT_EQ(settings->mainHeight, 500);
    EXPECT_EQ(settings->mainState, 0);

    main.ExitAction()->trigger();
    EXPECT_TRUE(main.ChoiceWindows().empty());
    ASSERT_TRUE(std::filesystem::exists(paths.settingsFile));
    const std::filesystem::path firstSave = dir.path() / "first.stg";
    std::filesystem::rename(paths.settingsFile, firstSave);
    main.close();
    EXPECT_FALSE(std::filesystem::exists(paths.settingsFile)) << "saved once";
    services.SetSettings(nullptr);

    const TKwDefault next(SettingsPaths{paths.reportsIni, firstSave}, ScreenSize{1280, 1024},
                          [](const std::string&) {});
    EXPECT_EQ(next.mainWidth, 800);
    EXPECT_EQ(next.mainHeight, 500);
    EXPECT_EQ(next.showWays, 0);
    EXPECT_EQ(next.wayListWidth, settings->wayListWidth);
}

} // namespace
} // namespace viewer
