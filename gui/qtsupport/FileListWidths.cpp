// Columns of Qt's file dialogs sized to their texts (see FileListWidths.h).
#include "gui/qtsupport/FileListWidths.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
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

void FitColumns(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView& header = *view.header();
    const int columns = header.count();
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        if (header.isSectionHidden(column))
            continue;
        if (column != kNameColumn && header.sectionSize(column) < NeededWidth(view, column))
            header.resizeSection(column, NeededWidth(view, column));
        total += column + 1 < columns || !header.stretchLastSection() ? header.sectionSize(column)
                                                                      : NeededWidth(view, column);
    }
    int lacking = total - view.viewport()->width();
    if (lacking <= 0)
        return;
    // The name column gives way first, down to what its own texts need.
    const int nameSpare = header.sectionSize(kNameColumn) - NeededWidth(view, kNameColumn);
    if (nameSpare > 0) {
        const int given = std::min(nameSpare, lacking);
        header.resizeSection(kNameColumn, header.sectionSize(kNameColumn) - given);
        lacking -= given;
    }
    // Then the dialog grows, as far as the screen lets it.
    if (lacking > 0 && !dialog.isMaximized()) {
        int width = dialog.width() + lacking;
        if (const QScreen* screen = dialog.screen())
            width = std::min(width, screen->availableGeometry().width());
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
