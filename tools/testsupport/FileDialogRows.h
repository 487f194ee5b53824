// What a Qt file dialog lists, read as a person reads its detail view: for each folder and file its
// name, size, type and date. The tests of the programs' real file dialogs read it to see in which
// language the list speaks; and they need a folder whose entries they know, with the texts a
// Russian list shows for them worked out without Qt.
#pragma once

#include "tools/testsupport/ChildrenTempDir.h"
#include "tools/testsupport/SettingsHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace tevra::testing {

struct FileDialogRow {
    std::string name, size, type, date;
};

// The rows of `dialog`'s detail view once it has listed `count` entries with their size, type and
// date filled in (Qt reads them in the background); fewer rows when that has not happened within
// 20 s.
inline std::vector<FileDialogRow> ListedRows(QFileDialog& dialog, int count)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr)
        return {};
    const auto read = [view] {
        std::vector<FileDialogRow> rows;
        const QAbstractItemModel& model = *view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model.rowCount(root); ++row) {
            const auto cell = [&](int column) {
                return model.index(row, column, root).data().toString().toStdString();
            };
            const FileDialogRow listed{cell(0), cell(1), cell(2), cell(3)};
            if (listed.type.empty() || listed.date.empty())
                return std::vector<FileDialogRow>{};
            rows.push_back(listed);
        }
        return rows;
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<FileDialogRow> rows = read();
    while (static_cast<int>(rows.size()) < count && clock.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        rows = read();
    }
    return rows;
}

// Whether the cell `index` of `column` is narrower than its text needs: Qt then cuts the text,
// in the middle for a name ("Квартал…2.wgrf").
inline bool CellCut(QTreeView& view, int column, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.decorationSize = view.iconSize();
    return view.columnWidth(column) < view.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

// What `read` finds cut, once it finds nothing or 5 s have passed: the view may size its columns
// a moment after the rows arrive.
inline std::vector<std::string> CutOnceSettled(const std::function<std::vector<std::string>()>& read)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> cut = read();
    while (!cut.empty() && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        cut = read();
    }
    return cut;
}

// What the detail view of `dialog` does not show whole: each header or cell of the size, type and
// date columns narrower than its text needs (Qt cuts it to "Не…но"), and each column standing
// past the view's right edge, behind the scroll bar. The view may size its columns a moment after
// the rows arrive: it is given up to 5 s to show everything.
inline std::vector<std::string> CutColumnTexts(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr)
        return {"no detail view"};
    const auto read = [view] {
        std::vector<std::string> cut;
        const QAbstractItemModel& model = *view->model();
        const QModelIndex root = view->rootIndex();
        QHeaderView& header = *view->header();
        for (int column = 1; column <= 3; ++column) {
            const std::string name = model.headerData(column, Qt::Horizontal).toString().toStdString();
            if (header.sectionSize(column) < header.sectionSizeHint(column))
                cut.push_back("header " + name);
            if (header.sectionViewportPosition(column) + header.sectionSize(column) > view->viewport()->width())
                cut.push_back("column " + name + " past the view's edge");
            for (int row = 0; row < model.rowCount(root); ++row) {
                const QModelIndex index = model.index(row, column, root);
                if (CellCut(*view, column, index))
                    cut.push_back(name + ": " + index.data().toString().toStdString());
            }
        }
        return cut;
    };
    return CutOnceSettled(read);
}

// Qt's file dialogs' state as a session of any Qt program may leave it in the user's settings: the
// detail view, its name column 300 pixels wide, the size 250, the type 900 (a folder of long type
// names widened it) and the date 250, wider together than the screen, and the places beside the
// list 400 wide. Written with every key Qt writes (Qt restores no column width without the
// places' width) where this process's Qt keeps its user settings (a test's SettingsHome), for
// the next file dialog to restore.
inline void WriteWideFileDialogState()
{
    QStandardItemModel files(0, 4);
    QTreeView view;
    view.setModel(&files);
    const int widths[] = {300, 250, 900, 250};
    for (int column = 0; column < 4; ++column)
        view.header()->resizeSection(column, widths[column]);
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.beginGroup(QStringLiteral("FileDialog"));
    settings.setValue(QStringLiteral("qtVersion"), QString::fromLatin1(qVersion()));
    settings.setValue(QStringLiteral("viewMode"), QStringLiteral("Detail"));
    settings.setValue(QStringLiteral("sidebarWidth"), 400);
    settings.setValue(QStringLiteral("shortcuts"), QStringList{QStringLiteral("file:")});
    settings.setValue(QStringLiteral("treeViewHeader"), view.header()->saveState());
    settings.endGroup();
    settings.sync();
}

// The fixture folder of the tests below: a folder "Схемы" and two schemes, "DEMO.wgrf" of 5000
// bytes and "small.wgrf" of 3.
inline void WriteListedFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Схемы");
    std::ofstream(folder / "DEMO.wgrf", std::ios::binary) << std::string(5000, 'x');
    std::ofstream(folder / "small.wgrf", std::ios::binary) << "abc";
}

// The modification time of `path` as a Russian list writes it, "17.12.2026 01:00", made with the C
// library from the file's own time.
inline std::string RussianModificationTime(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "no such file: " + path.string();
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

// The rows of the fixture folder must be wholly Russian: the folder's type, the sizes in Russian
// units with a decimal comma, the dates as day.month.year. An English list shows "Folder",
// "4.88 KiB", "3 bytes" and "17 Dec 2026 01:00:52".
inline void ExpectRussianRows(const std::vector<FileDialogRow>& rows, const std::filesystem::path& folder)
{
    ASSERT_EQ(rows.size(), 3u) << "the dialog did not list the folder and the two schemes";
    for (const FileDialogRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.date, RussianModificationTime(folder / row.name));
        if (row.name == "Схемы") {
            EXPECT_EQ(row.type, "Папка");
            EXPECT_EQ(row.size, "");
        } else {
            EXPECT_EQ(row.size, row.name == "DEMO.wgrf" ? "4,88 КБ" : "3 байта");
            for (const char letter : row.type)
                EXPECT_FALSE((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) << row.type;
        }
    }
}

// Puts the process in a desktop session whose system locale is `systemLocale` and nothing else
// (no LC_* or LANGUAGE of the test run's own), offscreen; called before the application is made.
inline void UseSystemLocale(const char* systemLocale)
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", systemLocale);
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs `openDialog`, which opens a program's file dialog modally, reads the rows the dialog lists
// for `folder` (the fixture folder below) and closes it; the rows must be wholly Russian, and the
// size, type and date columns must show their texts whole. Prints
// the rows and ends the process, with status 0 when every check held: each case runs in a process
// of its own, as a desktop starts the program.
[[noreturn]] inline void ExpectTheNextFileDialogRussianAndExit(const std::function<void()>& openDialog,
                                                               const std::filesystem::path& folder)
{
    std::vector<FileDialogRow> rows;
    std::vector<std::string> cut;
    bool sawTheDialog = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        sawTheDialog = true;
        rows = ListedRows(*dialog, 3);
        cut = CutColumnTexts(*dialog);
        dialog->reject();
    });
    openDialog();
    EXPECT_TRUE(sawTheDialog) << "no file dialog was opened";
    for (const std::string& text : cut) {
        std::fprintf(stderr, "not shown whole: %s\n", text.c_str());
        ADD_FAILURE() << "not shown whole: " << text;
    }
    for (const FileDialogRow& row : rows)
        std::fprintf(stderr, "listed: %s | %s | %s | %s\n", row.name.c_str(), row.size.c_str(), row.type.c_str(),
                     row.date.c_str());
    ExpectRussianRows(rows, folder);
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs `listUnder(systemLocale)` in a child process of its own for each system locale a desktop
// may give the programs ("C" and Russian); each must end with status 0
// (ExpectTheNextFileDialogRussianAndExit). The folders a child makes and never removes, as it
// ends with _Exit, go with this test's own; the children keep Qt's settings in a home of its own.
inline void ExpectRussianUnderEverySystemLocale(const std::function<void(const char*)>& listUnder)
{
    const ChildrenTempDir childrenTemp;
    const SettingsHome settingsHome; // the children's Qt settings
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* systemLocale : {"C", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(systemLocale);
        EXPECT_EXIT(listUnder(systemLocale), ::testing::ExitedWithCode(0), "");
    }
}

// Two schemes whose long names differ only at their ends, as the schemes of one district are
// named; binary contents, as a scheme's, which the system's list of file kinds knows as nothing.
inline std::vector<std::string> WriteLongNamesFolder(const std::filesystem::path& folder)
{
    const std::vector<std::string> names = {"Квартал Заречный, котельная № 2.wgrf",
                                            "Квартал Заречный, котельная № 21.wgrf"};
    for (const std::string& name : names)
        std::ofstream(folder / name, std::ios::binary)
            << std::string("\x01\x02\x00\xff\xfe", 5) << std::string(200, '\0');
    return names;
}

// The names the detail view of `dialog` does not show whole: each name cell narrower than its
// name needs (Qt cuts it in the middle, "Квартал…2.wgrf"), and the name column standing past the
// view's right edge. The view is given up to 5 s to show everything, as in CutColumnTexts.
inline std::vector<std::string> CutNames(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr)
        return {"no detail view"};
    const auto read = [view] {
        std::vector<std::string> cut;
        const QAbstractItemModel& model = *view->model();
        const QModelIndex root = view->rootIndex();
        QHeaderView& header = *view->header();
        if (header.sectionViewportPosition(0) + header.sectionSize(0) > view->viewport()->width())
            cut.push_back("the name column past the view's edge");
        for (int row = 0; row < model.rowCount(root); ++row) {
            const QModelIndex index = model.index(row, 0, root);
            if (CellCut(*view, 0, index))
                cut.push_back(index.data().toString().toStdString());
        }
        return cut;
    };
    return CutOnceSettled(read);
}

// Runs `openDialog`, which opens a program's file dialog modally on `folder`, which holds `names`
// (WriteLongNamesFolder), removes the folder and ends the process, with status 0 when the dialog
// listed every name whole, the other columns whole beside them and each scheme's type as
// `schemeKind`.
[[noreturn]] inline void ExpectTheNextFileDialogToShowLongNamesAndExit(const std::function<void()>& openDialog,
                                                                       const std::filesystem::path& folder,
                                                                       const std::vector<std::string>& names,
                                                                       const std::string& schemeKind)
{
    std::vector<FileDialogRow> rows;
    std::vector<std::string> cut;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        rows = ListedRows(*dialog, static_cast<int>(names.size()));
        cut = CutNames(*dialog);
        for (const std::string& column : CutColumnTexts(*dialog))
            cut.push_back(column);
        dialog->reject();
    });
    openDialog();
    for (const std::string& text : cut) {
        std::fprintf(stderr, "not shown whole: %s\n", text.c_str());
        ADD_FAILURE() << "not shown whole: " << text;
    }
    EXPECT_EQ(rows.size(), names.size()) << "the dialog did not list the schemes";
    for (const FileDialogRow& row : rows) {
        std::fprintf(stderr, "listed: %s | %s | %s | %s\n", row.name.c_str(), row.size.c_str(), row.type.c_str(),
                     row.date.c_str());
        EXPECT_NE(std::find(names.begin(), names.end(), row.name), names.end()) << row.name;
        EXPECT_EQ(row.type, schemeKind) << row.name;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored); // the process ends before its owner could
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// The file dialogs a test's script met: each one's title and each thing one did not show whole.
struct FileDialogsMet {
    std::vector<std::string> titles;
    std::vector<std::string> cut;

    // The file dialog `modal` read once it has listed its folder (CutNames, CutColumnTexts; a
    // folder it lists nothing of counts as not shown), `picture` called while it shows, and the
    // dialog closed.
    void readAndClose(QWidget& modal, const std::function<void()>& picture)
    {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr) {
            cut.push_back(std::string("a file dialog was expected, not ") + modal.metaObject()->className());
            modal.close();
            return;
        }
        const std::string title = dialog->windowTitle().toStdString();
        titles.push_back(title);
        if (ListedRows(*dialog, 1).empty())
            cut.push_back(title + ": nothing listed, no text to see whole");
        for (const std::vector<std::string>& found : {CutNames(*dialog), CutColumnTexts(*dialog)})
            for (const std::string& text : found)
                cut.push_back(title + ": " + text);
        picture();
        dialog->reject();
    }
};

} // namespace tevra::testing
