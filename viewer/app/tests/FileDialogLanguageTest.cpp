// The viewer's file dialog (Qt's, as a report's "save to a file" opens it) lists its folder wholly
// in Russian whatever the system's locale: each entry's type, size and date. Each case prepares
// the application as main() does, afresh in a process of its own with the case's locale in the
// environment, as a desktop starts the program.
#include "ViewerStart.h"
#include "tools/testsupport/FileDialogRows.h"
#include "tools/testsupport/TempDir.h"
#include "viewer/reportwindow/ReportDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>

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

} // namespace
} // namespace viewer
