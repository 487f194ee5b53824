// A connected Unix-domain socket on the event loop (see LocalSocket.h).
#include "LocalSocket.h"

#include "SocketAddress.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

// Waits for `events` on `descriptor` at most `timeoutMs`; true when they came.
bool PollFor(int descriptor, short events, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int left = std::max(0, timeoutMs - static_cast<int>(clock.elapsed()));
        pollfd entry{descriptor, events, 0};
        const int ready = poll(&entry, 1, left);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The user the process at the other end of a connected socket runs as.
std::optional<uid_t> PeerUserId(int descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

LocalSocket::LocalSocket(QObject* parent) : QObject(parent) {}

LocalSocket::LocalSocket(int descriptor, QObject* parent) : QObject(parent)
{
    Adopt(descriptor);
}

LocalSocket::~LocalSocket()
{
    Release();
}

bool LocalSocket::ConnectTo(const QString& path, int timeoutMs)
{
    Release();
    const std::optional<sockaddr_un> address = SocketAddress(path);
    if (!address)
        return false;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    // A blocking connect waits while the listener's queue is full, at most this long.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result = 0;
    do {
        result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (result != 0 && errno == EINTR);
    const timeval none{0, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    if (result != 0) {
        close(descriptor);
        return false;
    }
    // Checked before a byte goes out: a listener of another user may stand
    // where ours should be (a folder someone else could change).
    const std::optional<uid_t> peer = PeerUserId(descriptor);
    if (peer != getuid()) {
        close(descriptor);
        std::fprintf(stderr, "refused the local socket %s: it is served by user %s, not by user %u\n",
                     QFile::encodeName(path).constData(), peer ? std::to_string(*peer).c_str() : "(unknown)",
                     static_cast<unsigned>(getuid()));
        return false;
    }
    Adopt(descriptor);
    return true;
}

bool LocalSocket::PeerIsSameUser() const
{
    return descriptor_ >= 0 && PeerUserId(descriptor_) == getuid();
}

void LocalSocket::Adopt(int descriptor)
{
    descriptor_ = descriptor;
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    // A thread without an event loop (a start that hands off and ends)
    // only waits on the socket; its notifiers would never be served.
    if (QAbstractEventDispatcher::instance() == nullptr)
        return;
    readNotifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    writeNotifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { OnWritable(); });
}

void LocalSocket::Release()
{
    // Release may run from inside a notifier's own signal (a close met while reading): the
    // notifiers are switched off now and go later, as the server's do.
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        if (notifier != nullptr) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = nullptr;
    writeNotifier_ = nullptr;
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
    pending_.clear();
}

std::size_t LocalSocket::BytesAvailable() const
{
    int waiting = 0;
    if (descriptor_ >= 0 && ioctl(descriptor_, FIONREAD, &waiting) != 0)
        waiting = 0;
    return received_.size() + static_cast<std::size_t>(std::max(waiting, 0));
}

bool LocalSocket::Receive()
{
    char buffer[4096];
    for (std::size_t taken = 0; taken < kReceiveChunk;) {
        const ssize_t got = recv(descriptor_, buffer, sizeof buffer, 0);
        if (got > 0) {
            received_.append(buffer, static_cast<std::size_t>(got));
            taken += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return true;
}

std::string LocalSocket::ReadAll()
{
    // An end of stream met here is reported from the event loop: the read
    // notifier sees it again.
    if (descriptor_ >= 0)
        Receive();
    return std::exchange(received_, std::string());
}

std::string LocalSocket::Read(std::size_t count)
{
    if (received_.size() < count && descriptor_ >= 0)
        Receive();
    const std::size_t taken = std::min(count, received_.size());
    std::string part = received_.substr(0, taken);
    received_.erase(0, taken);
    return part;
}

void LocalSocket::Write(std::string_view bytes)
{
    if (descriptor_ < 0)
        return;
    pending_.append(bytes);
    if (!SendPending()) {
        CloseBroken();
        return;
    }
    if (writeNotifier_ != nullptr)
        writeNotifier_->setEnabled(!pending_.empty());
}

bool LocalSocket::SendPending()
{
    while (!pending_.empty()) {
        // No SIGPIPE when the peer has gone: the error closes the socket instead.
        const ssize_t sent = send(descriptor_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            pending_.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return true;
}

bool LocalSocket::WaitForReadable(int timeoutMs)
{
    if (!received_.empty())
        return true;
    if (descriptor_ < 0 || !PollFor(descriptor_, POLLIN, timeoutMs))
        return false;
    if (!Receive())
        CloseBroken();
    return !received_.empty();
}

bool LocalSocket::WaitForWritten(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (descriptor_ >= 0 && !pending_.empty()) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !PollFor(descriptor_, POLLOUT, left))
            return false;
        if (!SendPending())
            CloseBroken();
    }
    if (writeNotifier_ != nullptr)
        writeNotifier_->setEnabled(false);
    return pending_.empty();
}

void LocalSocket::Abort()
{
    Release();
    onClosed_ = nullptr;
}

void LocalSocket::SetReading(bool on)
{
    if (readNotifier_ != nullptr)
        readNotifier_->setEnabled(on);
}

void LocalSocket::OnReadable()
{
    const std::size_t before = received_.size();
    const bool open = Receive();
    if (received_.size() > before && onReadyRead_)
        onReadyRead_();
    if (!open && descriptor_ >= 0)
        CloseBroken();
}

void LocalSocket::OnWritable()
{
    if (!SendPending()) {
        CloseBroken();
        return;
    }
    writeNotifier_->setEnabled(!pending_.empty());
    if (pending_.empty() && onWritten_)
        onWritten_();
}

void LocalSocket::CloseBroken()
{
    Release();
    // Reported from the event loop, never from inside a call of the owner's:
    // a send waiting for its answer sees it in its own loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const std::function<void()> closed = std::exchange(onClosed_, nullptr))
                closed();
        },
        Qt::QueuedConnection);
}

} // namespace tevra::ipc
