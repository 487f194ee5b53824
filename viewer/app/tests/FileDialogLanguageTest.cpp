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
#include <QFileDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace viewer {
namespace {

void listTheSaveFolderUnder(const char* systemLocale)
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", systemLocale);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "file_dialog_language_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    PrepareViewerApplication(application);
    tevra::testing::TempDir folder;
    tevra::testing::WriteListedFolder(folder.path());

    std::vector<tevra::testing::FileDialogRow> rows;
    bool sawTheDialog = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        sawTheDialog = true;
        rows = tevra::testing::ListedRows(*dialog, 3);
        dialog->reject();
    });
    QtReportDialogs dialogs;
    const QString folderName = QString::fromStdString(folder.path().string());
    const QString everything = QStringLiteral("Все файлы (*)");
    dialogs.SaveFileName(nullptr, QStringLiteral("Отчет.txt"), folderName, everything, everything);
    EXPECT_TRUE(sawTheDialog) << "no file dialog was opened";
    for (const tevra::testing::FileDialogRow& row : rows)
        std::fprintf(stderr, "listed: %s | %s | %s | %s\n", row.name.c_str(), row.size.c_str(), row.type.c_str(),
                     row.date.c_str());
    tevra::testing::ExpectRussianRows(rows, folder.path());
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(FileDialogLanguage, TheListIsRussianUnderEverySystemLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* systemLocale : {"C", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(systemLocale);
        EXPECT_EXIT(listTheSaveFolderUnder(systemLocale), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace viewer
