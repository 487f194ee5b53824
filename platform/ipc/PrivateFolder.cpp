// Folders only this user can change (see PrivateFolder.h).
#include "PrivateFolder.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

QString Named(const QString& folder, const QString& reason)
{
    return "the folder " + folder + " " + reason;
}

// Why a folder above the sockets' own may not be trusted; empty when it may.
QString AncestorProblem(const QString& folder)
{
    struct stat status {};
    if (lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return Named(folder, QString("cannot be examined: ") + std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return Named(folder, "is not a folder");
    if (status.st_uid != getuid() && status.st_uid != 0)
        return Named(folder, "belongs to user " + QString::number(status.st_uid));
    const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (othersWrite && (status.st_mode & S_ISVTX) == 0)
        return Named(folder, "may be changed by other users");
    return {};
}

// Why the folder that holds the sockets may not be trusted; empty when it may.
QString OwnFolderProblem(const QString& folder)
{
    struct stat status {};
    if (lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return Named(folder, QString("cannot be examined: ") + std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return Named(folder, "is not a folder");
    if (status.st_uid != getuid())
        return Named(folder, "belongs to user " + QString::number(status.st_uid));
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Named(folder, "may be changed by other users");
    return {};
}

} // namespace

QString MakePrivateFolder(const QString& folder)
{
    // The folder above is checked first: creating in a folder someone else
    // controls would hand them the new folder's name.
    const QStringList parts = folder.split('/', Qt::SkipEmptyParts);
    if (!folder.startsWith('/') || parts.isEmpty())
        return Named(folder, "is not a full path");
    QString path = "/";
    for (qsizetype i = 0;; ++i) {
        if (const QString problem = AncestorProblem(path); !problem.isEmpty())
            return problem;
        if (i + 1 >= parts.size())
            break;
        if (parts[i] == "." || parts[i] == "..")
            return Named(folder, "is not a plain path");
        path = (i == 0 ? "/" : path + "/") + parts[i];
    }
    const QByteArray name = QFile::encodeName(folder);
    if (mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Named(folder, QString("cannot be created: ") + std::strerror(errno));
    return OwnFolderProblem(folder);
}

} // namespace tevra::ipc
