// A listening Unix-domain socket on the event loop (see LocalServer.h).
#include "LocalServer.h"

#include "LocalSocket.h"
#include "SocketAddress.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

// A listening socket bound at `path`; -1 on failure.
int ListeningSocket(const QString& path)
{
    const std::optional<sockaddr_un> address = SocketAddress(path);
    if (!address)
        return -1;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return -1;
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(descriptor, LocalServer::kBacklog) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

LocalServer::LocalServer(QObject* parent) : QObject(parent) {}

LocalServer::~LocalServer()
{
    Close();
}

bool LocalServer::Listen(const QString& path)
{
    Close();
    if (path.isEmpty())
        return false;
    // Bound in a private folder beside the final name, made owner-only and
    // only then linked under its name: no other user can reach it meanwhile.
    // The link fails when anything is at that name already, so a file put
    // there after the caller looked is never replaced.
    QTemporaryDir folder(QFileInfo(path).absolutePath() + "/");
    if (!folder.isValid())
        return false;
    const QString bound = folder.filePath("s");
    const int descriptor = ListeningSocket(bound);
    if (descriptor < 0)
        return false;
    if (chmod(QFile::encodeName(bound).constData(), S_IRWXU) != 0 ||
        link(QFile::encodeName(bound).constData(), QFile::encodeName(path).constData()) != 0) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    path_ = path;
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (onNewConnection_)
            onNewConnection_();
    });
    return true;
}

void LocalServer::Close()
{
    if (descriptor_ < 0)
        return;
    // Close may run from inside the notifier's own call: it goes later.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
    close(descriptor_);
    descriptor_ = -1;
    QFile::remove(path_);
}

void LocalServer::SetAccepting(bool on)
{
    if (notifier_ != nullptr)
        notifier_->setEnabled(on);
}

LocalSocket* LocalServer::NextPendingConnection()
{
    if (descriptor_ < 0)
        return nullptr;
    for (;;) {
        const int connection = accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            short_ = false;
            return new LocalSocket(connection, this);
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
            // Closing would drop the connections in the queue, whose senders count them made.
            if (!short_)
                std::fprintf(stderr, "the local socket %s cannot take a connection now (%s): it waits\n",
                             QFile::encodeName(path_).constData(), std::strerror(error));
            short_ = true;
        } else {
            short_ = false;
            if (error != EAGAIN && error != EWOULDBLOCK)
                Close();
        }
        return nullptr;
    }
}

} // namespace tevra::ipc
