// Socket directory and names (see SocketPaths.h).
#include "SocketPaths.h"

#include "PrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

#include <unistd.h>

namespace tevra::ipc {

namespace {

// `path` with every symbolic link on the way resolved (its last part may be
// missing); empty when the folder above it cannot be found. The real path is
// checked and used from then on: a link is followed once, never again after
// the check.
QString RealPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QString() : QDir(parent).filePath(info.fileName());
}

} // namespace

QString SocketDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + "/tevra-" + QString::number(getuid());
    const QString real = RealPath(base);
    QString problem = real.isEmpty() ? "the folder " + base + " cannot be resolved" : MakePrivateFolder(real);
    if (problem.isEmpty())
        problem = MakePrivateFolder(real + "/tevra");
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "no local sockets: %s\n", QFile::encodeName(problem).constData());
        return {};
    }
    return real + "/tevra";
}

QString EndpointSocketPath(std::uint32_t endpoint)
{
    const QString directory = SocketDirectory();
    return directory.isEmpty() ? QString() : directory + "/endpoint-" + QString::number(endpoint);
}

QString HandOffSocketPath(const QString& programPath, const QString& suffix)
{
    // A socket path is short (108 bytes), so the program path enters it as a
    // digest; the program's file name is kept in front for whoever lists
    // the directory.
    const QByteArray key = (QFileInfo(programPath).absoluteFilePath() + suffix).toUtf8();
    const QString digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24);
    const QString directory = SocketDirectory();
    return directory.isEmpty() ? QString() : directory + "/" + QFileInfo(programPath).fileName() + "-" + digest;
}

} // namespace tevra::ipc
