// The viewer's file dialog (Qt's, as a report's "save to a file" opens it) lists its folder wholly
// in Russian whatever the system's locale: each entry's type, size and date. Each case prepares
// the application as main() does, afresh in a process of its own with the case's locale in the
// environment, as a desktop starts the program.
#include "ViewerStart.h"
#include "tools/testsupport/ChildrenTempDir.h"
#include "tools/testsupport/FileDialogRows.h"
#include "tools/testsupport/SettingsHome.h"
#include "tools/testsupport/TempDir.h"
#include "viewer/reportwindow/ReportDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace viewer {
namespace {

void listTheSaveFolderUnder(const char* systemLocale)
{
    tevra::testing::UseSystemLocale(systemLocale);
    int argc = 1;
    char name[] = "file_dialog_language_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    PrepareViewerApplication(application);
    tevra::testing::TempDir folder;
    tevra::testing::WriteListedFolder(folder.path());

    QtReportDialogs dialogs;
    const QString folderName = QString::fromStdString(folder.path().string());
    const QString everything = QStringLiteral("Все файлы (*)");
    tevra::testing::ExpectTheNextFileDialogRussianAndExit(
        [&] { dialogs.SaveFileName(nullptr, QStringLiteral("Отчет.txt"), folderName, everything, everything); },
        folder.path());
}

TEST(FileDialogLanguage, TheListIsRussianUnderEverySystemLocale)
{
    tevra::testing::ExpectRussianUnderEverySystemLocale(listTheSaveFolderUnder);
}

// A folder of a scheme's tables, more than the list shows at once: its vertical scroll bar takes
// room from the columns, and still no column stands behind a horizontal one or is cut.
[[noreturn]] void showAFullSaveFolder()
{
    tevra::testing::UseSystemLocale("ru_RU.UTF-8");
    int argc = 1;
    char name[] = "file_dialog_language_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    PrepareViewerApplication(application);
    tevra::testing::TempDir folder;
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder.path() / ("Квартал" + std::to_string(i) + "pos.dbf")) << std::string(100 * i, 'x');

    bool listed = false;
    std::vector<std::string> cut;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        listed = tevra::testing::ListedRows(*dialog, kFiles).size() == kFiles;
        cut = tevra::testing::CutColumnTexts(*dialog);
        dialog->reject();
    });
    QtReportDialogs dialogs;
    const QString everything = QStringLiteral("Все файлы (*)");
    dialogs.SaveFileName(nullptr, QStringLiteral("Отчет.txt"), QString::fromStdString(folder.path().string()),
                         everything, everything);
    for (const std::string& text : cut)
        std::fprintf(stderr, "not shown whole: %s\n", text.c_str());
    std::fflush(nullptr);
    std::_Exit(listed && cut.empty() ? 0 : 1);
}

TEST(FileDialogLanguage, AFolderLongerThanTheListShowsEveryColumnWhole)
{
    const tevra::testing::ChildrenTempDir childrenTemp; // the child ends with _Exit, leaving its folder
    const tevra::testing::SettingsHome settingsHome;    // the child's Qt settings
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showAFullSaveFolder(), ::testing::ExitedWithCode(0), "");
}

// Two schemes whose long names differ only at their ends, listed by the save dialog: each name
// shown whole beside whole columns, each scheme's type named.
void listLongNamesUnder(const char* systemLocale)
{
    tevra::testing::UseSystemLocale(systemLocale);
    int argc = 1;
    char name[] = "file_dialog_language_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    PrepareViewerApplication(application);
    tevra::testing::TempDir folder;
    const std::vector<std::string> names = tevra::testing::WriteLongNamesFolder(folder.path());

    QtReportDialogs dialogs;
    const QString everything = QStringLiteral("Все файлы (*)");
    tevra::testing::ExpectTheNextFileDialogToShowLongNamesAndExit(
        [&] {
            dialogs.SaveFileName(nullptr, QStringLiteral("Отчет.txt"), QString::fromStdString(folder.path().string()),
                                 everything, everything);
        },
        folder.path(), names, "Схема Тевра");
}

TEST(FileDialogLanguage, LongNamesShowWholeUnderEverySystemLocale)
{
    tevra::testing::ExpectRussianUnderEverySystemLocale(listLongNamesUnder);
}

} // namespace
} // namespace viewer
