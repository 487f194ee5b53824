// A program's message endpoint and the synchronous send (see
// MessageEndpoint.h).
#include "MessageEndpoint.h"

#include "SocketPaths.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

std::string ToBytes(const QByteArray& data) { return std::string(data.constData(), static_cast<std::size_t>(data.size())); }

} // namespace

bool PeerIsSameUser(QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == getuid();
}

MessageEndpoint::MessageEndpoint(std::uint32_t number, QObject* parent)
    : MessageEndpoint(EndpointSocketPath(number), number, parent) {}

MessageEndpoint::MessageEndpoint(QString socketPath, std::uint32_t number, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), number_(number) {}

MessageEndpoint::~MessageEndpoint() {
    if (server_ != nullptr) server_->close();
}

bool MessageEndpoint::Listen() {
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    }
    // A socket someone still answers on belongs to a live program; only a
    // file nobody listens on any more is removed and made anew.
    QLocalSocket probe;
    probe.connectToServer(SocketPath());
    if (probe.waitForConnected(kProbeTimeoutMs)) return false;
    QLocalServer::removeServer(SocketPath());
    return server_->listen(SocketPath());
}

void MessageEndpoint::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        if (!greeting_.empty()) {
            socket->write(greeting_.data(), static_cast<qint64>(greeting_.size()));
            socket->flush();
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Serve(socket); });
        if (socket->bytesAvailable() > 0) Serve(socket);
    }
}

void MessageEndpoint::Serve(QLocalSocket* rawSocket) {
    QPointer<QLocalSocket> socket(rawSocket);
    std::shared_ptr<Connection>& slot = connections_[rawSocket];
    if (!slot) {
        slot = std::make_shared<Connection>();
        connect(rawSocket, &QObject::destroyed, this, [this, rawSocket] { connections_.erase(rawSocket); });
    }
    const std::shared_ptr<Connection> state = slot;
    if (state->busy) return; // the running loop below picks the new bytes up
    state->busy = true;
    while (socket) {
        state->reader.Feed(ToBytes(socket->readAll()));
        const std::optional<Message> message = state->reader.Next();
        if (state->reader.Broken()) {
            socket->abort();
            break;
        }
        if (!message) break;
        const std::uint32_t result = handler_ ? handler_(*message) : 0;
        if (!socket) break;
        const std::string ack = EncodeAck(result);
        socket->write(ack.data(), static_cast<qint64>(ack.size()));
        socket->flush();
    }
    state->busy = false;
}

std::optional<std::uint32_t> MessageEndpoint::Send(std::uint32_t target, const Message& message, int timeoutMs) {
    return SendToPath(EndpointSocketPath(target), message, timeoutMs);
}

std::optional<std::uint32_t> MessageEndpoint::SendToPath(const QString& path, const Message& message,
                                                         int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return std::nullopt;

    QByteArray answer;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (answer.size() >= static_cast<qsizetype>(kAckSize)) loop.quit();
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
    if (answer.size() < static_cast<qsizetype>(kAckSize)) loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer += socket.readAll();
    if (answer.size() < static_cast<qsizetype>(kAckSize)) return std::nullopt;
    return DecodeAck(std::string_view(answer.constData(), kAckSize));
}

} // namespace tevra::ipc
