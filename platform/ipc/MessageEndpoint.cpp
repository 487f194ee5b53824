// A program's message endpoint and the synchronous send (see
// MessageEndpoint.h).
#include "MessageEndpoint.h"

#include "SocketPaths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

std::string ToBytes(const QByteArray& data)
{
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

std::int64_t NowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

bool PeerIsSameUser(QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

MessageEndpoint::MessageEndpoint(std::uint32_t number, QObject* parent)
    : MessageEndpoint(EndpointSocketPath(number), number, parent)
{}

MessageEndpoint::MessageEndpoint(QString socketPath, std::uint32_t number, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), number_(number)
{}

MessageEndpoint::~MessageEndpoint()
{
    if (server_ != nullptr)
        server_->close();
}

bool MessageEndpoint::Listen()
{
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    }
    if (watch_ == nullptr) {
        watch_ = new QTimer(this);
        watch_->setInterval(kWatchIntervalMs);
        connect(watch_, &QTimer::timeout, this, [this] { Watch(); });
    }
    // A socket someone still answers on belongs to a live program; only a
    // file nobody listens on any more is removed and made anew.
    QLocalSocket probe;
    probe.connectToServer(SocketPath());
    if (probe.waitForConnected(kProbeTimeoutMs))
        return false;
    QLocalServer::removeServer(SocketPath());
    listening_ = server_->listen(SocketPath());
    if (listening_)
        watch_->start();
    return listening_;
}

void MessageEndpoint::Watch()
{
    const std::int64_t now = NowMs();
    std::vector<QPointer<QLocalSocket>> idle;
    for (const auto& [socket, state] : connections_)
        if (!state->busy && now - state->lastActiveMs > kIdleTimeoutMs)
            idle.emplace_back(socket);
    for (const QPointer<QLocalSocket>& socket : idle)
        if (socket)
            socket->abort();
    // Qt closes a server whose accept fails (the program ran out of files)
    // and removes its socket file; the endpoint then listens anew.
    if (listening_ && (!server_->isListening() || !QFileInfo::exists(SocketPath()))) {
        server_->close();
        Listen();
    }
}

void MessageEndpoint::DropLeastActive(QLocalSocket* keep)
{
    QLocalSocket* oldest = nullptr;
    std::int64_t oldestMs = 0;
    for (const auto& [socket, state] : connections_) {
        if (socket == keep || state->busy)
            continue;
        if (oldest == nullptr || state->lastActiveMs < oldestMs) {
            oldest = socket;
            oldestMs = state->lastActiveMs;
        }
    }
    if (oldest != nullptr) {
        connections_.erase(oldest);
        oldest->abort();
        oldest->deleteLater();
    }
}

void MessageEndpoint::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        auto state = std::make_shared<Connection>();
        state->lastActiveMs = NowMs();
        connections_[socket] = state;
        connect(socket, &QObject::destroyed, this, [this, socket] { connections_.erase(socket); });
        if (connections_.size() > kMaxConnections)
            DropLeastActive(socket);
        if (!greeting_.empty()) {
            socket->write(greeting_.data(), static_cast<qint64>(greeting_.size()));
            socket->flush();
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Serve(socket); });
        if (socket->bytesAvailable() > 0)
            Serve(socket);
    }
}

void MessageEndpoint::Serve(QLocalSocket* rawSocket)
{
    QPointer<QLocalSocket> socket(rawSocket);
    const auto found = connections_.find(rawSocket);
    if (found == connections_.end())
        return;
    const std::shared_ptr<Connection> state = found->second;
    if (socket->bytesAvailable() > 0) {
        state->reader.Feed(ToBytes(socket->readAll()));
        state->lastActiveMs = NowMs();
    }
    if (state->reader.Broken()) {
        socket->abort(); // before any handler: nothing of the frame is shown
        return;
    }
    if (state->busy || handling_ >= maxNested_)
        return; // handled in turn when a running handler returns
    state->busy = true;
    while (socket) {
        state->reader.Feed(ToBytes(socket->readAll()));
        const std::optional<Message> message = state->reader.Next();
        if (state->reader.Broken()) {
            socket->abort();
            break;
        }
        if (!message)
            break;
        // A sender that has gone gave up waiting for this frame: it is not acted on.
        if (socket->state() != QLocalSocket::ConnectedState) {
            socket->abort();
            break;
        }
        ++handling_;
        const std::uint32_t result = handler_ ? handler_(*message) : 0;
        --handling_;
        if (!socket)
            break;
        state->lastActiveMs = NowMs();
        const std::string ack = EncodeAck(result);
        socket->write(ack.data(), static_cast<qint64>(ack.size()));
        socket->flush();
    }
    state->busy = false;
    ServeWaiting();
}

void MessageEndpoint::ServeWaiting()
{
    if (handling_ >= maxNested_)
        return;
    std::vector<QPointer<QLocalSocket>> waiting;
    for (const auto& [socket, state] : connections_)
        if (!state->busy && state->reader.HasFrame())
            waiting.emplace_back(socket);
    for (const QPointer<QLocalSocket>& socket : waiting)
        if (socket && handling_ < maxNested_)
            Serve(socket);
}

std::optional<std::uint32_t> MessageEndpoint::Send(std::uint32_t target, const Message& message, int timeoutMs)
{
    return SendToPath(EndpointSocketPath(target), message, timeoutMs);
}

std::optional<std::uint32_t> MessageEndpoint::SendToPath(const QString& path, const Message& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;

    QByteArray answer;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (answer.size() >= static_cast<qsizetype>(kAckSize))
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    const std::string frame = EncodeFrame(message);
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    socket.flush();
    timer.start(timeoutMs);
    // Waiting in an event loop lets this program's own endpoints answer
    // messages that arrive meanwhile; the user's input waits.
    if (answer.size() < static_cast<qsizetype>(kAckSize))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer += socket.readAll();
    if (answer.size() < static_cast<qsizetype>(kAckSize))
        return std::nullopt;
    return DecodeAck(std::string_view(answer.constData(), kAckSize));
}

} // namespace tevra::ipc
