// The folder list of the file dialogs.
#include "editor/app/dialogs/DirectoryListBox.h"

#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <filesystem>

namespace tevra::app {

namespace fs = std::filesystem;

namespace {

// Horizontal shift per depth level, used both when painting and when sizing: an entry at depth 3
// starts 36 pixels in.
constexpr int kIndentPixels = 12;
// Item data role under which SetDirectory stores each entry's depth, for the delegate to read
// back.
constexpr int kDepthRole = Qt::UserRole + 1;

// Drops every trailing '/' but never the last character, so "/home//" becomes "/home" and "/"
// stays "/".
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// True when path is root or lies below it by whole components. With root "/mnt/a", "/mnt/a/b"
// qualifies but "/mnt/ab" does not, because the character after the prefix must be '/'. With root
// "/", any absolute path qualifies; an empty path never does.
bool isWithin(const std::string& root, const std::string& path)
{
    if (root == "/" || path == root)
        return !path.empty() && path.front() == '/';
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// Folds only A to Z; every other byte, including the bytes of UTF-8 letters, passes unchanged.
std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Returns the non-hidden sub-folder names of directory, sorted by case-folded name with ties
// broken by byte order, so "Docs" comes before "docs". An unreadable folder gives an empty list,
// and an error part-way through keeps the names gathered so far.
std::vector<std::string> subFolderNames(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        // An entry whose kind cannot be read counts as no folder. is_directory follows links, so a
        // link to a folder is listed.
        if (name.empty() || name.front() == '.' || !it->is_directory(kindError))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = asciiLower(a), lb = asciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

// Draws each entry indented by its depth.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Shifts the cell's left edge, so the whole drawing, highlight included, starts depth times
    // kIndentPixels to the right.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(kDepthRole).toInt() * kIndentPixels);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    // Widens the hint by the same indent, so the shifted text is not clipped when the list sizes
    // its contents.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kDepthRole).toInt() * kIndentPixels;
        return size;
    }
};

} // namespace

// Empty input counts as "/". A relative path is resolved against the current directory, and "."
// and ".." are folded out lexically without following links. If making the path absolute fails,
// "/" is used.
std::string ExistingDirectory(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path.empty() ? "/" : path), error).lexically_normal();
    if (error)
        absolute = "/";
    // Climbs to the parent until a folder exists; "/" is its own parent, which ends the climb.
    // With "/home/u/gone/x" and only "/home/u" existing, the result is "/home/u".
    while (!fs::is_directory(absolute, error) && absolute.has_parent_path() && absolute != absolute.parent_path())
        absolute = absolute.parent_path();
    return withoutTrailingSlash(absolute.string());
}

// Builds the open chain first, then the closed children. With root "/mnt/usb" and directory
// "/mnt/usb/a/b" it yields "/mnt/usb" at depth 0, "a" at 1 and "b" at 2, then the sub-folders of
// "/mnt/usb/a/b" at depth 3. A directory outside root is chained from "/" instead.
std::vector<DirectoryEntry> DirectoryEntries(const std::string& root, const std::string& directory)
{
    const std::string base = isWithin(root, directory) ? root : std::string("/");
    std::vector<DirectoryEntry> entries;
    entries.push_back({base, base, 0, true});
    std::string path = base;
    int depth = 0;
    for (const fs::path& part : fs::path(directory).lexically_relative(base)) {
        const std::string name = part.string();
        // When directory equals base, the relative path is ".", which adds no open entry, so the
        // base's sub-folders follow at depth 1.
        if (name.empty() || name == ".")
            continue;
        // Joining onto "/" must not produce a doubled slash.
        path = path == "/" ? "/" + name : path + "/" + name;
        entries.push_back({path, name, ++depth, true});
    }
    // path now names the deepest open entry, so its sub-folders become the closed entries.
    for (const std::string& name : subFolderNames(path))
        entries.push_back({path == "/" ? "/" + name : path + "/" + name, name, depth + 1, false});
    return entries;
}

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("DirectoryListBox1"));
    // The delegate is parented to the list, which deletes it.
    setItemDelegate(new IndentDelegate(this));
    // Activation, by double click or Enter as the platform's style decides, lists the folder of
    // the activated row.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenEntry(row(item)); });
}

void DirectoryListBox::SetDirectory(const std::string& root, const std::string& directory)
{
    // Normalises first, so root_, entries_ and the selected row all agree on one path; a root that
    // does not hold the folder is replaced by "/".
    directory_ = ExistingDirectory(directory);
    root_ = isWithin(root, directory_) ? root : std::string("/");
    entries_ = DirectoryEntries(root_, directory_);
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int listedRow = 0;
    // Creates one item per entry, in the same order, so a row index is also an index into
    // entries_; OpenEntry relies on this.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const DirectoryEntry& entry = entries_[i];
        auto* item =
            new QListWidgetItem(entry.open ? openIcon : closedIcon, QString::fromStdString(entry.caption), this);
        item->setData(kDepthRole, entry.depth);
        // The listed folder is the last open entry; row 0 stays selected if no path matches.
        if (entry.path == directory_)
            listedRow = static_cast<int>(i);
    }
    setCurrentRow(listedRow);
    scrollToItem(item(listedRow));
    // Emitted on every call, even when the folder did not change.
    emit directoryChanged(QString::fromStdString(directory_));
}

// Rows outside entries_, such as -1 for a missing item, are ignored.
void DirectoryListBox::OpenEntry(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    const std::string chosen = entries_[static_cast<size_t>(row)].path; // the entries are rebuilt
    SetDirectory(root_, chosen);
}

} // namespace tevra::app
