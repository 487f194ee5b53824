// TOpenProject, the "Открыть схему" dialog: a directory list and, beside it,
// the schemes of the chosen directory whose table set is complete. The
// result is the chosen table path prefix (directory + scheme name).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "tevra/dbf/calculation_tables.h"

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace viewer {

class TKwgTabbedListBox;

// The tables a scheme needs before the viewer lists it, by their suffix
// (each with ".dbf"): the ten the engine calculates.
inline constexpr const auto& kCompleteSetSuffixes = tevra::dbf::kCalculationTableSuffixes;

// True when `directory` holds every table of the scheme `name` (file names
// compared without regard to letter case, as Windows tools write them in
// any case). Stops at the first missing table.
bool IsCompleteProject(const QString& directory, const QString& name);

// The schemes of a directory with a complete table set, sorted, each under
// its whole name: the first of the ten tables (in any letter case) names the
// candidate of its file name less that table's suffix.
QStringList ListCompleteSchemes(const QString& directory);

class TOpenProject : public QDialog {
public:
    // Starts in `directory`; without one, in the working directory.
    explicit TOpenProject(QWidget* parent = nullptr, const QString& directory = QString());

    // The current directory, always ending with '/'.
    const QString& CurrentDirectory() const { return directory_; }
    void SetDirectory(const QString& directory);
    // The schemes listed for the current directory.
    QStringList Candidates() const;
    void SelectCandidate(int row);
    // Directory + the selected scheme; empty until one is chosen.
    const QString& Result() const { return result_; }
    QPushButton* OkButton() const { return okButton_; }
    // The directory tree; its current item is the current directory.
    QTreeView* DirectoryList() const { return directoryList_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildCandidates();
    // The current directory as the tree's current item, the schemes in it listed.
    void ChangeDirectory(const QString& directory);
    // Opens the tree down to the current directory and scrolls it into view.
    void RevealCurrentDirectory();
    void UpdateOkButton();

    QFileSystemModel* directories_;
    QTreeView* directoryList_;
    TKwgTabbedListBox* projectList_;
    QPushButton* okButton_;
    QString directory_;
    bool followCurrent_ = true; // the tree follows the current directory until the engineer touches it
    QString result_;
};

} // namespace viewer
