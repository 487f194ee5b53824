// The open dialog and the listing of complete table sets (see OpenProject.h).
#include "OpenProject.h"

#include "AboutBox.h"
#include "platform/bytes/FileLookup.h"
#include "viewer/controls/TabbedListBox.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

namespace {

QString WithSlash(QString directory)
{
    if (!directory.endsWith('/'))
        directory += '/';
    return directory;
}

} // namespace

bool IsCompleteProject(const QString& directory, const QString& name)
{
    const std::filesystem::path dir = directory.toStdString();
    for (std::string_view suffix : kCompleteSetSuffixes) {
        if (!tevra::findFileCaseInsensitive(dir, name.toStdString() + std::string(suffix) + ".dbf"))
            return false;
    }
    return true;
}

QStringList ListCompleteSchemes(const QString& directory)
{
    // Every complete set has the first table of the ten: its name less that
    // table's suffix is the scheme's whole name, however long, Cyrillic
    // included (names on disk are UTF-8, as the editor writes them).
    const QString dir = WithSlash(directory);
    const std::string_view firstTable = kCompleteSetSuffixes[0];
    const QString firstSuffix =
        QString::fromLatin1(firstTable.data(), static_cast<qsizetype>(firstTable.size())) + ".dbf";
    QStringList found;
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files) {
        if (file.size() <= firstSuffix.size() || !file.endsWith(firstSuffix, Qt::CaseInsensitive))
            continue;
        const QString name = file.left(file.size() - firstSuffix.size());
        if (!found.contains(name) && IsCompleteProject(dir, name))
            found.append(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TOpenProject::TOpenProject(QWidget* parent, const QString& directory) : QDialog(parent)
{
    setWindowTitle("Открыть схему");
    setWindowFlag(Qt::Tool);
    resize(427, 271);

    directories_ = new QFileSystemModel(this);
    directories_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    directories_->setRootPath("/");
    directoryList_ = new QTreeView(this);
    directoryList_->setModel(directories_);
    for (int column = 1; column < directories_->columnCount(); ++column)
        directoryList_->hideColumn(column);
    directoryList_->header()->hide();
    projectList_ = new TKwgTabbedListBox(this);

    okButton_ = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Отмена", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);
    // The directory list takes half the width and a sixteenth more, the
    // schemes the rest.
    auto* lists = new QHBoxLayout;
    lists->addWidget(directoryList_, 9);
    lists->addWidget(projectList_, 7);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(directoryList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ChangeDirectory(directories_->filePath(current)); });
    // The tree reads folders in the background: a folder on the current
    // directory's path gets its rows only once it has loaded, and rows that
    // arrive or are sorted later move the ones below them. Until the
    // engineer touches the tree, it is kept opened down to the current
    // directory with that directory in view.
    connect(directories_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (followCurrent_ && directory_.startsWith(WithSlash(loaded)))
            RevealCurrentDirectory();
    });
    connect(directories_, &QAbstractItemModel::layoutChanged, this, [this] {
        if (followCurrent_)
            RevealCurrentDirectory();
    });
    connect(directoryList_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { followCurrent_ = false; });
    directoryList_->installEventFilter(this);
    directoryList_->viewport()->installEventFilter(this);
    connect(projectList_, &QListWidget::currentRowChanged, this, [this] { UpdateOkButton(); });
    connect(projectList_, &QListWidget::itemDoubleClicked, this, [this] { okButton_->click(); });
    // Without a chosen scheme OK does not close the dialog.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (!result_.isEmpty())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetDirectory(directory.isEmpty() ? QDir::currentPath() : directory);
}

void TOpenProject::SetDirectory(const QString& directory)
{
    followCurrent_ = true;
    ChangeDirectory(directory);
    RevealCurrentDirectory();
}

void TOpenProject::ChangeDirectory(const QString& directory)
{
    directory_ = WithSlash(directory);
    const QModelIndex index = directories_->index(directory);
    if (index.isValid() && directoryList_->currentIndex() != index) {
        QSignalBlocker block(directoryList_->selectionModel());
        directoryList_->setCurrentIndex(index);
    }
    RebuildCandidates();
}

void TOpenProject::RevealCurrentDirectory()
{
    const QModelIndex index = directories_->index(QDir::cleanPath(directory_));
    if (index.isValid())
        directoryList_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QStringList TOpenProject::Candidates() const
{
    QStringList names;
    for (int row = 0; row < projectList_->count(); ++row)
        names.append(projectList_->item(row)->text());
    return names;
}

void TOpenProject::SelectCandidate(int row)
{
    projectList_->setCurrentRow(row);
}

void TOpenProject::RebuildCandidates()
{
    projectList_->ClearLines();
    for (const QString& name : ListCompleteSchemes(directory_))
        projectList_->AddLine(name);
    UpdateOkButton();
}

void TOpenProject::UpdateOkButton()
{
    const QListWidgetItem* selected = projectList_->currentItem();
    result_ = selected == nullptr ? QString() : directory_ + selected->text();
    okButton_->setDefault(selected != nullptr);
}

void TOpenProject::showEvent(QShowEvent* event)
{
    PlaceOverOwner(this, parentWidget());
    RebuildCandidates();
    QDialog::showEvent(event);
    followCurrent_ = true;
    RevealCurrentDirectory();
}

bool TOpenProject::eventFilter(QObject* watched, QEvent* event)
{
    // A click, a turn of the wheel or a key in the tree: the engineer is
    // looking round it, and the view stays where they put it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        followCurrent_ = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace viewer
