// The editor's open dialog (Qt's file dialog, as the import dialog's "..." opens it) lists its
// folder wholly in Russian whatever the system's locale: each entry's type, size and date. Each
// case makes the editor's application object afresh in a process of its own, with the case's
// locale in the environment, as a desktop starts the program.
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/main/program/EditorApplication.h"
#include "editor/common/ProgramDir.h"
#include "tools/testsupport/FileDialogRows.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

void listTheImportFolderUnder(const char* systemLocale)
{
    tevra::testing::UseSystemLocale(systemLocale);
    int argc = 1;
    char name[] = "open_dialog_language_test";
    char* argv[] = {name, nullptr};
    EditorApplication application(argc, argv);
    tevra::testing::TempDir folder;
    tevra::testing::WriteListedFolder(folder.path());
    SetProgramDir(folder.path());

    TfrmImportDlg importDialog;
    tevra::testing::ExpectTheNextFileDialogRussianAndExit([&] { importDialog.Button1Click(); }, folder.path());
}

TEST(OpenDialogLanguage, TheListIsRussianUnderEverySystemLocale)
{
    tevra::testing::ExpectRussianUnderEverySystemLocale(listTheImportFolderUnder);
}

// Two schemes whose long names differ only at their ends, listed by the open dialog: each name
// shown whole beside whole columns, each scheme's type named.
void listLongNamesUnder(const char* systemLocale)
{
    tevra::testing::UseSystemLocale(systemLocale);
    int argc = 1;
    char name[] = "open_dialog_language_test";
    char* argv[] = {name, nullptr};
    EditorApplication application(argc, argv);
    tevra::testing::TempDir folder;
    const std::vector<std::string> names = tevra::testing::WriteLongNamesFolder(folder.path());
    SetProgramDir(folder.path());

    TfrmImportDlg importDialog;
    tevra::testing::ExpectTheNextFileDialogToShowLongNamesAndExit([&] { importDialog.Button1Click(); }, folder.path(),
                                                                  names, "Схема Тевра");
}

TEST(OpenDialogLanguage, LongNamesShowWholeUnderEverySystemLocale)
{
    tevra::testing::ExpectRussianUnderEverySystemLocale(listLongNamesUnder);
}

} // namespace
} // namespace tevra::app
