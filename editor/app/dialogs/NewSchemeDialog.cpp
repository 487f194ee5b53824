// The new-scheme dialog.
#include "editor/app/dialogs/NewSchemeDialog.h"

#include "editor/app/dialogs/LibraryCombo.h"
#include "editor/common/ProgramDir.h"
#include "platform/ui/UiServices.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>

namespace tevra::app {

TfrmNewSchemeDlg::TfrmNewSchemeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewSchemeDlg"));
    setWindowTitle(QStringLiteral("Новая схема"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Название схемы"), this), 0, 0);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(edit1_, 1, 0);
    directoryPath_ = new QLineEdit(this);
    directoryPath_->setReadOnly(true);
    grid->addWidget(directoryPath_, 2, 0);
    directories_ = new QFileSystemModel(this);
    directories_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    directories_->setRootPath(QStringLiteral("/"));
    directoryList_ = new QTreeView(this);
    directoryList_->setObjectName(QStringLiteral("DirectoryListBox1"));
    directoryList_->setModel(directories_);
    for (int column = 1; column < directories_->columnCount(); ++column)
        directoryList_->hideColumn(column);
    directoryList_->header()->hide();
    directoryList_->setMinimumSize(280, 200);
    grid->addWidget(directoryList_, 3, 0);
    connect(directoryList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { directoryPath_->setText(directories_->filePath(current)); });
    grid->addWidget(new QLabel(QStringLiteral("Графическая библиотека"), this), 4, 0);
    cmbCmlName_ = new QComboBox(this);
    cmbCmlName_->setObjectName(QStringLiteral("cmbCmlName"));
    grid->addWidget(cmbCmlName_, 5, 0);

    auto* buttons = new QVBoxLayout;
    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отмена"), this);
    button1_ = new QPushButton(QStringLiteral("Создать директорию"), this);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    buttons->addWidget(button1_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 6, 1);
    connect(okBtn_, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    SetDirectory(GetExeDir());
}

std::string TfrmNewSchemeDlg::Directory() const
{
    std::string directory = directoryPath_->text().toStdString();
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

void TfrmNewSchemeDlg::SetDirectory(const std::string& directory)
{
    const QModelIndex index = directories_->index(QString::fromStdString(directory));
    directoryList_->setCurrentIndex(index);
    directoryList_->scrollTo(index);
    directoryPath_->setText(QString::fromStdString(directory));
}

namespace {

std::string withSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

} // namespace

std::string TfrmNewSchemeDlg::SchemePath() const
{
    return withSlash(Directory()) + edit1_->text().toStdString() + ".wgrf";
}

void TfrmNewSchemeDlg::Button1Click()
{
    const std::filesystem::path path = withSlash(Directory()) + edit1_->text().toStdString();
    if (!std::filesystem::is_directory(path))
        std::filesystem::create_directory(path);
    SetDirectory(path.string());
}

void TfrmNewSchemeDlg::OkBtnClick()
{
    const std::string path = SchemePath();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(path), error)) {
        currentUiServices().showError("Новая схема", "Схема " + path + " уже существует");
        return;
    }
    accept();
}

bool TfrmNewSchemeDlg::Execute(const ModalRunner& run)
{
    ComboLibraryBox box(cmbCmlName_);
    FillLibraryList(box);
    return run(*this);
}

} // namespace tevra::app
