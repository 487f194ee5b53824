// Russian size and date columns in Qt's file dialogs (see FileListColumns.h).
#include "gui/qtsupport/FileListColumns.h"

#include "gui/qtsupport/FileKinds.h"
#include "gui/qtsupport/FileListWidths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

#include <array>

namespace tevra::gui {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// This is a fixed Russian locale, so the columns read the same whatever the system or default
// locale is.
QLocale Russian()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

// "байт" after 1, 21, 101 ...; "байта" after 2 to 4, 22 to 24 ...; "байт" after the rest.
QString BytesWord(qint64 count)
{
    // The teens are the exception: 3 gives "байта", 13 gives "байт" (lastTwo 13), 22 gives "байта"
    // and 112 gives "байт".
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("байта");
    return QStringLiteral("байт");
}

// Gives each file dialog the Russian columns as it is shown; Qt's file dialog takes a proxy model
// at any time, and one shown from Qt's own code cannot be reached otherwise.
class FileDialogWatch : public QObject {
public:
    // RussianFileColumns and FitFileListColumns are applied from eventFilter. The object name is
    // what ShowFileListsInRussian searches for to avoid installing a second watch.
    explicit FileDialogWatch(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("FileDialogWatch")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QFileDialog*>(watched);
            // Only dialogs still without a proxy get one, so a dialog shown again, or one with its
            // own proxy, keeps its model.
            if (dialog != nullptr && dialog->proxyModel() == nullptr) {
                dialog->setProxyModel(new RussianFileColumns(dialog));
                FitFileListColumns(*dialog);
            }
        }
        // It always returns false, so every watched object still receives its event.
        return false;
    }
};

} // namespace

QString RussianFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return Russian().toString(bytes) + QLatin1Char(' ') + BytesWord(bytes);
    static const std::array<const char*, 6> units = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
    // For example, 5000 bytes gives 4.88 and "4,88 КБ", while 1048576 gives 1024, is divided once
    // and reads "1,00 МБ". The loop stops at the last unit, so values beyond it stay in ЭБ.
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    return Russian().toString(value, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

QVariant RussianFileColumns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Other roles, an invalid index and a source model that is not a QFileSystemModel all fall
    // back to the model's own data.
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // Directories keep the model's own size and type texts.
        if (files->isDir(source))
            break;
        return RussianFileSize(files->size(source));
    case kTypeColumn:
        if (files->isDir(source))
            break;
        // An extension not in FileKinds gives an empty kind and falls back to the model's type.
        if (const QString kind = ProgramFileKind(files->filePath(source)); !kind.isEmpty())
            return kind;
        break;
    case kDateColumn:
        // The date is written for directories as well as files.
        return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

void ShowFileListsInRussian(QCoreApplication& application)
{
    if (application.findChild<FileDialogWatch*>(QStringLiteral("FileDialogWatch"), Qt::FindDirectChildrenOnly))
        return;
    // The application owns the watch, and a filter on the application sees the events of every
    // object, Qt's own dialogs included.
    application.installEventFilter(new FileDialogWatch(&application));
}

} // namespace tevra::gui
