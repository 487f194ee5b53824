// The editor's open dialog (Qt's file dialog, as the import dialog's "..." opens it) lists its
// folder wholly in Russian whatever the system's locale: each entry's type, size and date. Each
// case makes the editor's application object afresh in a process of its own, with the case's
// locale in the environment, as a desktop starts the program.
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/main/program/EditorApplication.h"
#include "editor/common/ProgramDir.h"
#include "tools/testsupport/FileDialogRows.h"
#include "tools/testsupport/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tevra::app {
namespace {

void listTheImportFolderUnder(const char* systemLocale)
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", systemLocale);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "open_dialog_language_test";
    char* argv[] = {name, nullptr};
    EditorApplication application(argc, argv);
    tevra::testing::TempDir folder;
    tevra::testing::WriteListedFolder(folder.path());
    SetProgramDir(folder.path());

    TfrmImportDlg importDialog;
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
    importDialog.Button1Click();
    EXPECT_TRUE(sawTheDialog) << "the import dialog's \"...\" opened no file dialog";
    for (const tevra::testing::FileDialogRow& row : rows)
        std::fprintf(stderr, "listed: %s | %s | %s | %s\n", row.name.c_str(), row.size.c_str(), row.type.c_str(),
                     row.date.c_str());
    tevra::testing::ExpectRussianRows(rows, folder.path());
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(OpenDialogLanguage, TheListIsRussianUnderEverySystemLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* systemLocale : {"C", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(systemLocale);
        EXPECT_EXIT(listTheImportFolderUnder(systemLocale), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace tevra::app
