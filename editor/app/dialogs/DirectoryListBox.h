// The folder list of the file dialogs, walked as a user walks folders: the drive's root and every
// folder down to the listed one shown open, one level deeper each, then the listed folder's
// sub-folders shown closed. Opening an entry (double click or Enter) lists that folder.
#pragma once

#include <QListWidget>

#include <string>
#include <vector>

namespace tevra::app {

struct DirectoryEntry {
    std::string path;    // absolute, no trailing '/' (the root "/" alone keeps it)
    std::string caption; // the drive's mount point for the first entry, else the folder's name
    int depth = 0;
    bool open = false; // the listed folder or one of the folders above it
};

// `directory` absolute and normalised, on the drive mounted at `root`. Hidden folders (a name
// starting with '.') and folders that cannot be read are left out; the sub-folders come in name
// order, ignoring the case of Latin letters.
std::vector<DirectoryEntry> DirectoryEntries(const std::string& root, const std::string& directory);

// `path` made absolute and normal without a trailing '/'; the nearest folder that exists when
// `path` is none (a folder removed meanwhile lists its parent).
std::string ExistingDirectory(const std::string& path);

class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The listed folder (UTF-8, no trailing '/').
    const std::string& Directory() const { return directory_; }
    // Lists `directory` (or the nearest existing folder above it) below the drive root `root`.
    void SetDirectory(const std::string& root, const std::string& directory);
    // Lists the folder of the entry at `row` (what a double click or Enter on it does).
    void OpenEntry(int row);
    const std::vector<DirectoryEntry>& Entries() const { return entries_; }

signals:
    void directoryChanged(const QString& directory);

private:
    std::string root_ = "/";
    std::string directory_ = "/";
    std::vector<DirectoryEntry> entries_;
};

} // namespace tevra::app
