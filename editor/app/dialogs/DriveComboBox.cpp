// The drive list of the file dialogs.
#include "editor/app/dialogs/DriveComboBox.h"

#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>
#include <filesystem>

namespace tevra::app {

// Collects the mount points of valid, ready volumes whose root is an absolute folder, plus "/", so
// "/" is present even when no volume reports it.
std::vector<std::string> MountedDrives()
{
    std::vector<std::string> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const std::string root = volume.rootPath().toStdString();
        std::error_code error;
        // A single file bound over another (as containers do with /etc/hosts) is no drive.
        if (root.empty() || root.front() != '/' || !std::filesystem::is_directory(root, error))
            continue;
        drives.push_back(root);
    }
    drives.push_back("/");
    // "/" sorts before all others and two "/" compare equal, so the sort puts any duplicates next
    // to each other and unique keeps one of each.
    std::sort(drives.begin(), drives.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/")
            return a == "/" && b != "/";
        return a < b;
    });
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    return drives;
}

// Picks the longest drive that equals path or is a whole-component prefix of it. With drives {"/",
// "/mnt", "/mnt/usb"}, "/mnt/usb/x" gives "/mnt/usb" and "/mntx" gives "/". A drive ending in '/'
// needs no separator after it. Starting from "/" makes "/" the answer when nothing longer matches,
// even if drives lacks it.
std::string DriveOfPath(const std::vector<std::string>& drives, const std::string& path)
{
    std::string best = "/";
    for (const std::string& drive : drives) {
        const bool holds = path == drive || (path.size() > drive.size() && path.compare(0, drive.size(), drive) == 0 &&
                                             (drive.back() == '/' || path[drive.size()] == '/'));
        if (holds && drive.size() > best.size())
            best = drive;
    }
    return best;
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("DriveComboBox1"));
    // activated comes only from the user, so a selection made in code never emits driveChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(drives_.size()))
            emit driveChosen(QString::fromStdString(drives_[static_cast<size_t>(index)]));
    });
    SetDrives(MountedDrives());
}

void DriveComboBox::SetDrives(const std::vector<std::string>& drives)
{
    // Blocks the combo's own signals while it is emptied and refilled; row i then shows
    // drives_[i].
    const QSignalBlocker quiet(this);
    drives_ = drives;
    clear();
    for (const std::string& drive : drives_)
        addItem(QString::fromStdString(drive));
}

// Returns "/" when nothing is selected, as with an empty list.
std::string DriveComboBox::Drive() const
{
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(drives_.size()))
        return "/";
    return drives_[static_cast<size_t>(index)];
}

void DriveComboBox::ShowDriveOf(const std::string& path)
{
    const std::string drive = DriveOfPath(drives_, path);
    const auto found = std::find(drives_.begin(), drives_.end(), drive);
    // Leaves the selection as it is when the drive found is not listed. This can happen only for
    // "/", with a list given through SetDrives.
    if (found == drives_.end())
        return;
    // Suppresses currentIndexChanged, so following the listed folder announces nothing.
    const QSignalBlocker quiet(this);
    setCurrentIndex(static_cast<int>(found - drives_.begin()));
}

} // namespace tevra::app
