// Socket directory and names (see SocketPaths.h).
#include "SocketPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace tevra::ipc {

QString SocketDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + "/tevra-" + QString::number(getuid());
    const QString dir = base + "/tevra";
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

QString EndpointSocketPath(std::uint32_t endpoint)
{
    return SocketDirectory() + "/endpoint-" + QString::number(endpoint);
}

QString HandOffSocketPath(const QString& programPath, const QString& suffix)
{
    // A socket path is short (108 bytes), so the program path enters it as a
    // digest; the program's file name is kept in front for whoever lists
    // the directory.
    const QByteArray key = (QFileInfo(programPath).absoluteFilePath() + suffix).toUtf8();
    const QString digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24);
    return SocketDirectory() + "/" + QFileInfo(programPath).fileName() + "-" + digest;
}

} // namespace tevra::ipc
