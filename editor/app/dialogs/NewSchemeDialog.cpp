// The new-scheme dialog.
#include "editor/app/dialogs/NewSchemeDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/app/dialogs/DirectoryListBox.h"
#include "editor/app/dialogs/DriveComboBox.h"
#include "editor/app/dialogs/LibraryCombo.h"
#include "editor/common/ProgramDir.h"
#include "platform/ui/UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace tevra::app {

// Column 0 stacks the name, the read-only path, the folder list, the drive list and the library
// list; the buttons share column 1 across all seven rows.
TfrmNewSchemeDlg::TfrmNewSchemeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewSchemeDlg"));
    setWindowTitle(QStringLiteral("Новая схема"));
    gui::MakeFixedDialog(*this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Название схемы"), this), 0, 0);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(edit1_, 1, 0);
    directoryPath_ = new QLineEdit(this);
    directoryPath_->setReadOnly(true);
    grid->addWidget(directoryPath_, 2, 0);
    driveList_ = new DriveComboBox(this);
    directoryList_ = new DirectoryListBox(this);
    directoryList_->setMinimumSize(280, 200);
    grid->addWidget(directoryList_, 3, 0);
    grid->addWidget(driveList_, 4, 0);
    // Each listing shows its path and selects its drive silently, so this never loops back through
    // driveChosen.
    connect(directoryList_, &DirectoryListBox::directoryChanged, this, [this](const QString& directory) {
        directoryPath_->setText(directory);
        driveList_->ShowDriveOf(directory.toStdString());
    });
    // A chosen drive serves as both root and folder, so its mount point is listed with its
    // sub-folders.
    connect(driveList_, &DriveComboBox::driveChosen, this,
            [this](const QString& root) { directoryList_->SetDirectory(root.toStdString(), root.toStdString()); });
    grid->addWidget(new QLabel(QStringLiteral("Графическая библиотека"), this), 5, 0);
    cmbCmlName_ = new QComboBox(this);
    cmbCmlName_->setObjectName(QStringLiteral("cmbCmlName"));
    grid->addWidget(cmbCmlName_, 6, 0);

    auto* buttons = new QVBoxLayout;
    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отмена"), this);
    button1_ = new QPushButton(QStringLiteral("Создать директорию"), this);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    buttons->addWidget(button1_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 7, 1);
    connect(okBtn_, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Runs after the connections, so the first listing also fills the path field and the drive
    // list.
    SetDirectory(GetExeDir());
}

std::string TfrmNewSchemeDlg::Directory() const
{
    return directoryList_->Directory();
}

// The drive is taken from the existing folder, so the open chain starts at its mount point. For
// example, "/mnt/usb/gone" with drive "/mnt/usb" lists "/mnt/usb" at depth 0.
void TfrmNewSchemeDlg::SetDirectory(const std::string& directory)
{
    const std::string existing = ExistingDirectory(directory);
    directoryList_->SetDirectory(DriveOfPath(driveList_->Drives(), existing), existing);
}

namespace {

// Adds '/' to an empty string as well, giving "/"; "/" itself is left alone.
std::string withSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

} // namespace

// The name is used as typed, untrimmed and unchecked: folder "/home/u" and name "net" give
// "/home/u/net.wgrf".
std::string TfrmNewSchemeDlg::SchemePath() const
{
    return withSlash(Directory()) + edit1_->text().toStdString() + ".wgrf";
}

void TfrmNewSchemeDlg::Button1Click()
{
    // An empty name gives the listed folder itself, which exists, so that folder is simply listed
    // again.
    const std::filesystem::path path = withSlash(Directory()) + edit1_->text().toStdString();
    // An existing folder is not made again; create_directory without an error code throws on
    // failure.
    if (!std::filesystem::is_directory(path))
        std::filesystem::create_directory(path);
    SetDirectory(path.string());
}

void TfrmNewSchemeDlg::OkBtnClick()
{
    const std::string path = SchemePath();
    std::error_code error;
    // The error-code form reports false when existence cannot be determined, and the dialog then
    // accepts.
    if (std::filesystem::exists(std::filesystem::path(path), error)) {
        currentUiServices().showError("Новая схема", "Схема " + path + " уже существует");
        return;
    }
    accept();
}

bool TfrmNewSchemeDlg::Execute(const ModalRunner& run)
{
    // The adapter only wraps cmbCmlName_ during the fill, so it can be a local; the list is
    // refilled on every call.
    ComboLibraryBox box(cmbCmlName_);
    FillLibraryList(box);
    return run(*this);
}

} // namespace tevra::app
