// The size and date columns of Qt's file dialogs in Russian. Qt's file list writes them in the
// system's locale whatever the program's own says, and its sizes with English units ("4.88 KiB",
// "4,88 KiB" even under a Russian system locale); the proxy here writes both in Russian.
#pragma once

#include <QIdentityProxyModel>

class QCoreApplication;

namespace tevra::gui {

// A file's size as the file lists show it: below 1024 bytes the count in bytes ("1 байт",
// "3 байта", "512 байт"), else in the largest unit of 1024 bytes it reaches, with two decimals
// ("4,88 КБ", "2,86 МБ").
QString RussianFileSize(qint64 bytes);

// A file dialog's list over Qt's file system model, its size and date columns written in Russian
// and the programs' own files named by their kind (FileKinds.h); the names and the other types
// are the model's own.
class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

// From now on every Qt file dialog of `application` lists its files through RussianFileColumns,
// the dialogs Qt makes itself (the print dialog's choice of a file) included. Once per
// application; a later call changes nothing.
void ShowFileListsInRussian(QCoreApplication& application);

} // namespace tevra::gui
