// The new-scheme dialog "Новая схема": the scheme's name, the folder it goes into (with a command
// that makes a folder of the typed name) and its symbol library. OK refuses a name whose scheme
// file already exists in the folder.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tevra::app {

class DirectoryListBox;
class DriveComboBox;

class TfrmNewSchemeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewSchemeDlg(QWidget* parent = nullptr);

    // Fills the library list and runs the dialog; true on OK. The caller puts the proposed name in
    // `Edit1` first and reads the name, folder and library afterwards.
    bool Execute(const ModalRunner& run = RunDialogModally);

    // The listed folder (UTF-8 path, no trailing '/').
    std::string Directory() const;
    // Lists the folder (the nearest existing one above it when it is missing) on its drive.
    void SetDirectory(const std::string& directory);
    // The folder with a '/' appended when it lacks one, the name and ".wgrf".
    std::string SchemePath() const;

    // "Создать директорию": the folder of the typed name inside the listed one, made when missing
    // and listed. Throws std::filesystem::filesystem_error when it cannot be made.
    void Button1Click();
    // OK: closes unless the scheme file exists ("Схема %S уже существует").
    void OkBtnClick();

    QLineEdit* Edit1() const { return edit1_; }
    QComboBox* cmbCmlName() const { return cmbCmlName_; }
    DriveComboBox* DriveComboBox1() const { return driveList_; }
    DirectoryListBox* DirectoryListBox1() const { return directoryList_; }
    // The listed folder's path shown above the lists.
    QLineEdit* DirectoryPath() const { return directoryPath_; }
    QPushButton* OkBtn() const { return okBtn_; }
    QPushButton* Button1() const { return button1_; }

private:
    QLineEdit* edit1_ = nullptr;
    QComboBox* cmbCmlName_ = nullptr;
    DriveComboBox* driveList_ = nullptr;
    DirectoryListBox* directoryList_ = nullptr;
    QLineEdit* directoryPath_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* button1_ = nullptr;
};

} // namespace tevra::app
