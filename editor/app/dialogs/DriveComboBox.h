// The drive list of the file dialogs: the mounted file systems by their mount points ("/" always
// first), the one holding the listed folder chosen. Choosing another drive lists its root.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace tevra::app {

// The mount points of the mounted, ready file systems that are folders, "/" first, the rest in
// name order, each once.
std::vector<std::string> MountedDrives();

// The drive of `drives` that holds `path` (absolute, normalised): the longest mount point that is
// `path` itself or one of its parent folders; "/" when none is.
std::string DriveOfPath(const std::vector<std::string>& drives, const std::string& path);

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // The drives listed (`MountedDrives` when made; tests may give their own).
    void SetDrives(const std::vector<std::string>& drives);
    const std::vector<std::string>& Drives() const { return drives_; }

    // The chosen drive's mount point.
    std::string Drive() const;
    // Chooses the drive holding `path` without announcing it.
    void ShowDriveOf(const std::string& path);

signals:
    // The user chose a drive: its mount point.
    void driveChosen(const QString& root);

private:
    std::vector<std::string> drives_;
};

} // namespace tevra::app
