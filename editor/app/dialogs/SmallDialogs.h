// The small dialogs of the editor: the about box "О программе", the import dialog (a file and a
// symbol library) and the error list "Ошибки" of an editor window.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tevra::app {

// The maker's address the about box links to.
inline constexpr const char* kMakerAddress = "https://lumisol.example.org";

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QLabel* imgEmblem() const { return imgEmblem_; }
    QLabel* programName() const { return programName_; }
    QPushButton* btnOk() const { return btnOk_; }
    // Opens the maker's address (the desktop's browser; replaceable for tests).
    std::function<void(const QString& url)> openAddress;
    void AddressClick();

private:
    QLabel* imgEmblem_ = nullptr;
    QLabel* programName_ = nullptr;
    QPushButton* btnOk_ = nullptr;
};

// The import filters by index: 0 "Lumisol WGRF|*.wgrf", 1 "DOS Tevra graphic scheme|*.grf",
// 2 "Autocad DXF|*.dxf" (in the file dialog's notation).
QString ImportFilter(int index);

class TfrmImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportDlg(QWidget* parent = nullptr);
    // Fills the library list, sets the caption and filter, empties the file name and runs the
    // dialog; true on OK.
    bool Execute(const QString& title, int filterIndex, const ModalRunner& run = RunDialogModally);
    // "...": the chosen file goes into the read-only file name, and OK takes the focus.
    void Button1Click();
    // The open dialog (title, filter): the chosen existing file or none; replaceable for tests.
    std::function<std::optional<QString>(const QString& title, const QString& filter)> chooseFile;

    QLineEdit* edImportFileName() const { return edImportFileName_; }
    QComboBox* cmbCmlName() const { return cmbCmlName_; }
    QPushButton* button1() const { return button1_; }
    QPushButton* btnOk() const { return btnOk_; }
    QPushButton* btnCancel() const { return btnCancel_; }

private:
    QLineEdit* edImportFileName_ = nullptr;
    QComboBox* cmbCmlName_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QString title_;
    QString filter_;
};

class TfrmErrMessages : public QDialog {
    Q_OBJECT
public:
    // The form owned by `owner`, the lines copied into its read-only memo (UTF-8).
    static TfrmErrMessages* CreateWithList(QWidget* owner, const std::vector<std::string>& lines);
    QPlainTextEdit* memoErrors() const { return memoErrors_; }

private:
    explicit TfrmErrMessages(QWidget* owner);
    QPlainTextEdit* memoErrors_ = nullptr;
};

} // namespace tevra::app
