// A program's message endpoint and the synchronous send (see
// MessageEndpoint.h).
#include "MessageEndpoint.h"

#include "LocalServer.h"
#include "LocalSocket.h"
#include "SocketPaths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace tevra::ipc {

namespace {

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

bool PeerIsSameUser(const LocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = socket.Descriptor();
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
        server_->Close();
}

bool MessageEndpoint::Listen()
{
    if (server_ == nullptr) {
        server_ = new LocalServer(this);
        server_->SetOnNewConnection([this] { Accept(); });
    }
    if (watch_ == nullptr) {
        watch_ = new QTimer(this);
        watch_->setInterval(kWatchIntervalMs);
        connect(watch_, &QTimer::timeout, this, [this] { Watch(); });
    }
    // A socket someone still answers on belongs to a live program; only a
    // file nobody listens on any more is removed and made anew.
    LocalSocket probe;
    if (probe.ConnectTo(SocketPath(), kProbeTimeoutMs))
        return false;
    QFile::remove(SocketPath());
    listening_ = server_->Listen(SocketPath());
    if (listening_)
        watch_->start();
    return listening_;
}

void MessageEndpoint::Watch()
{
    const std::int64_t now = NowMs();
    std::vector<LocalSocket*> idle;
    for (const auto& [socket, state] : connections_)
        if (!state->busy && now - state->lastActiveMs > kIdleTimeoutMs)
            idle.push_back(socket);
    for (LocalSocket* socket : idle)
        Drop(socket);
    // The server closes when an accept fails (the program ran out of files)
    // and removes its socket file; the endpoint then listens anew.
    if (listening_ && (!server_->IsListening() || !QFileInfo::exists(SocketPath()))) {
        server_->Close();
        Listen();
    }
}

void MessageEndpoint::Drop(LocalSocket* socket)
{
    connections_.erase(socket);
    socket->Abort();
    socket->deleteLater();
}

void MessageEndpoint::DropLeastActive(LocalSocket* keep)
{
    LocalSocket* oldest = nullptr;
    std::int64_t oldestMs = 0;
    for (const auto& [socket, state] : connections_) {
        if (socket == keep || state->busy)
            continue;
        if (oldest == nullptr || state->lastActiveMs < oldestMs) {
            oldest = socket;
            oldestMs = state->lastActiveMs;
        }
    }
    if (oldest != nullptr)
        Drop(oldest);
}

void MessageEndpoint::Accept()
{
    while (LocalSocket* socket = server_->NextPendingConnection()) {
        if (!PeerIsSameUser(*socket)) {
            socket->Abort();
            socket->deleteLater();
            continue;
        }
        auto state = std::make_shared<Connection>();
        state->lastActiveMs = NowMs();
        connections_[socket] = state;
        if (connections_.size() > kMaxConnections)
            DropLeastActive(socket);
        if (!greeting_.empty())
            socket->Write(greeting_);
        socket->SetOnClosed([this, socket] { Drop(socket); });
        socket->SetOnReadyRead([this, socket] { Serve(socket); });
        if (socket->BytesAvailable() > 0)
            Serve(socket);
    }
}

void MessageEndpoint::Serve(LocalSocket* rawSocket)
{
    QPointer<LocalSocket> socket(rawSocket);
    const auto found = connections_.find(rawSocket);
    if (found == connections_.end())
        return;
    const std::shared_ptr<Connection> state = found->second;
    if (socket->BytesAvailable() > 0) {
        state->reader.Feed(socket->ReadAll());
        state->lastActiveMs = NowMs();
    }
    if (state->reader.Broken()) {
        Drop(socket); // before any handler: nothing of the frame is shown
        return;
    }
    if (state->busy || handling_ >= maxNested_)
        return; // handled in turn when a running handler returns
    state->busy = true;
    while (socket) {
        state->reader.Feed(socket->ReadAll());
        const std::optional<Message> message = state->reader.Next();
        if (state->reader.Broken()) {
            Drop(socket);
            break;
        }
        if (!message)
            break;
        // A sender that has gone gave up waiting for this frame: it is not acted on.
        if (!socket->IsConnected()) {
            Drop(socket);
            break;
        }
        ++handling_;
        const std::uint32_t result = handler_ ? handler_(*message) : 0;
        --handling_;
        if (!socket)
            break;
        state->lastActiveMs = NowMs();
        socket->Write(EncodeAck(result));
    }
    state->busy = false;
    ServeWaiting();
}

void MessageEndpoint::ServeWaiting()
{
    if (handling_ >= maxNested_)
        return;
    std::vector<QPointer<LocalSocket>> waiting;
    for (const auto& [socket, state] : connections_)
        if (!state->busy && state->reader.HasFrame())
            waiting.emplace_back(socket);
    for (const QPointer<LocalSocket>& socket : waiting)
        if (socket && handling_ < maxNested_)
            Serve(socket);
}

std::optional<std::uint32_t> MessageEndpoint::Send(std::uint32_t target, const Message& message, int timeoutMs)
{
    return SendToPath(EndpointSocketPath(target), message, timeoutMs);
}

std::optional<std::uint32_t> MessageEndpoint::SendToPath(const QString& path, const Message& message, int timeoutMs)
{
    LocalSocket socket;
    if (!socket.ConnectTo(path, timeoutMs))
        return std::nullopt;

    std::string answer;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    socket.SetOnReadyRead([&] {
        answer += socket.ReadAll();
        if (answer.size() >= kAckSize)
            loop.quit();
    });
    socket.SetOnClosed([&] { loop.quit(); });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    socket.Write(EncodeFrame(message));
    timer.start(timeoutMs);
    // Waiting in an event loop lets this program's own endpoints answer
    // messages that arrive meanwhile; the user's input waits.
    if (answer.size() < kAckSize && socket.IsConnected())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer += socket.ReadAll();
    if (answer.size() < kAckSize)
        return std::nullopt;
    return DecodeAck(std::string_view(answer.data(), kAckSize));
}

} // namespace tevra::ipc
