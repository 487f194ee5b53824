// Columns of Qt's file dialogs sized to their texts (see FileListWidths.h).
#include "gui/qtsupport/FileListWidths.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace tevra::gui {

namespace {

constexpr int kNameColumn = 0;

// The width a column needs for its header and the texts it shows.
int NeededWidth(QTreeView& view, int column)
{
    const QAbstractItemView& items = view; // the tree's own measure, reached through its public base
    return std::max(view.header()->sectionSizeHint(column), items.sizeHintForColumn(column));
}

// The width the screen lets the dialog take.
int ScreenWidth(const QFileDialog& dialog)
{
    const QScreen* screen = dialog.screen();
    return screen != nullptr ? screen->availableGeometry().width() : dialog.width();
}

// The size, type and date columns as wide as their header and texts need, whatever width Qt
// restored for them from the user's last session of any Qt program, or left them at; what they
// take together.
int FitOtherColumns(QTreeView& view)
{
    QHeaderView& header = *view.header();
    const int columns = header.count();
    int taken = 0;
    for (int column = kNameColumn + 1; column < columns; ++column) {
        if (header.isSectionHidden(column))
            continue;
        const int needed = NeededWidth(view, column);
        if (header.sectionSize(column) != needed)
            header.resizeSection(column, needed);
        taken += needed;
    }
    return taken;
}

// The places beside the list (Qt's sidebar), as wide as Qt restored them, and the width of their
// own longest entry.
struct Places {
    QSplitter* splitter = nullptr;
    int width = 0;
    int natural = 0;
};

Places PlacesOf(QFileDialog& dialog)
{
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (splitter == nullptr || splitter->count() < 2 || splitter->widget(0)->isHidden())
        return {};
    return {splitter, splitter->sizes().value(0), splitter->widget(0)->sizeHint().width()};
}

// What the places take beyond their own width: room the list may take back.
int Spare(const Places& places)
{
    return std::max(0, places.width - places.natural);
}

// The places narrowed by up to `wanted` of their spare width, which the list takes; what they gave.
int NarrowPlaces(const Places& places, int wanted)
{
    const int given = std::min(wanted, Spare(places));
    if (given <= 0)
        return 0;
    QList<int> sizes = places.splitter->sizes();
    sizes[0] -= given;
    sizes[1] += given;
    places.splitter->setSizes(sizes);
    return given;
}

// Names come first: two long names that differ only at their ends ("Квартал … 2.wgrf" and
// "Квартал … 21.wgrf") can be told apart only when they are shown whole. The name column takes
// its longest name, as far as the screen has room for the list; the other columns fit their
// texts after it. What the list still lacks it takes from the places, where Qt restored them
// wider than their entries (a user's session of any Qt program may have widened them), then
// the dialog grows (within the screen) by what is left. Where the screen is too narrow for all,
// the other columns are scrolled to.
void FitColumns(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView& header = *view.header();
    const int others = FitOtherColumns(view);
    const Places places = PlacesOf(dialog);
    const int besideTheList = dialog.width() - view.viewport()->width() - Spare(places);
    const int roomForNames = ScreenWidth(dialog) - besideTheList;
    const int names = std::min(NeededWidth(view, kNameColumn), std::max(roomForNames, header.minimumSectionSize()));
    if (header.sectionSize(kNameColumn) != names)
        header.resizeSection(kNameColumn, names);
    int lacking = names + others - view.viewport()->width();
    lacking -= NarrowPlaces(places, lacking);
    if (lacking > 0 && !dialog.isMaximized()) {
        const int width = std::min(dialog.width() + lacking, ScreenWidth(dialog));
        if (width > dialog.width())
            dialog.resize(width, dialog.height());
    }
}

} // namespace

void FitFileListColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || files == nullptr)
        return;
    // The sizes, types and dates arrive in the background after the names: the columns are fitted
    // once the arrivals of a moment have been shown.
    auto* pending = new QTimer(view);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, view, [dialog = QPointer<QFileDialog>(&dialog), view] {
        if (dialog != nullptr)
            FitColumns(*dialog, *view);
    });
    const auto fitSoon = [pending] { pending->start(); };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, pending, fitSoon);
    QObject::connect(files, &QAbstractItemModel::dataChanged, pending, fitSoon);
    QObject::connect(files, &QAbstractItemModel::rowsInserted, pending, fitSoon);
    // A column pushed behind the scroll bar (the list narrowed by its vertical scroll bar once
    // the rows fill it) is fitted again.
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, pending, [fitSoon](int, int maximum) {
        if (maximum > 0)
            fitSoon();
    });
    fitSoon();
}

} // namespace tevra::gui
