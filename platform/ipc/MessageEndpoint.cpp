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
#include <utility>
#include <vector>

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
    if (SocketPath().isEmpty())
        return false; // no folder of this user's alone for it (said when it was looked for)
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
        if (!socket->PeerIsSameUser()) {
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
        socket->SetOnReadyRead([this, socket] { OnReadyRead(socket); });
        // Answers a reader had left unread have gone: its frames may follow.
        socket->SetOnWritten([this] { ScheduleServing(); });
        if (socket->BytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void MessageEndpoint::OnReadyRead(LocalSocket* socket)
{
    const auto found = connections_.find(socket);
    if (found == connections_.end())
        return;
    Take(*socket, *found->second);
    if (found->second->reader.Broken()) {
        Drop(socket); // before any handler: nothing of the frame is shown
        return;
    }
    ScheduleServing();
}

void MessageEndpoint::Take(LocalSocket& socket, Connection& state)
{
    while (state.reader.Buffered() < kMaxWaitingBytes && !state.reader.Broken()) {
        const std::string part = socket.Read(kMaxWaitingBytes - state.reader.Buffered());
        if (part.empty())
            break;
        state.reader.Feed(part);
        state.lastActiveMs = NowMs();
    }
    socket.SetReading(state.reader.Buffered() < kMaxWaitingBytes);
}

bool MessageEndpoint::Ready(const LocalSocket& socket, const Connection& state) const
{
    return !state.busy && state.held < kMaxHeldWork && state.reader.HasFrame() &&
           socket.BytesToWrite() <= kMaxUnreadAnswerBytes;
}

void MessageEndpoint::ScheduleServing()
{
    if (servingScheduled_)
        return;
    servingScheduled_ = true;
    QTimer::singleShot(0, this, [this] { ServeWaiting(); });
}

void MessageEndpoint::ServeWaiting()
{
    servingScheduled_ = false;
    if (handling_ >= maxNested_)
        return; // asked again when the running handler returns
    // One frame of each connection per turn, and the event loop runs between
    // turns: a connection that sends without pause gets no more turns than
    // another, and new connections are accepted meanwhile.
    std::vector<QPointer<LocalSocket>> ready;
    for (const auto& [socket, state] : connections_)
        if (Ready(*socket, *state))
            ready.emplace_back(socket);
    for (const QPointer<LocalSocket>& socket : ready)
        if (socket && handling_ < maxNested_)
            ServeOne(socket);
    for (const auto& [socket, state] : connections_) {
        if (Ready(*socket, *state)) {
            ScheduleServing();
            break;
        }
    }
}

void MessageEndpoint::ServeOne(LocalSocket* rawSocket)
{
    QPointer<LocalSocket> socket(rawSocket);
    const auto found = connections_.find(rawSocket);
    if (found == connections_.end())
        return;
    const std::shared_ptr<Connection> state = found->second;
    if (!Ready(*socket, *state))
        return;
    const std::optional<Message> message = state->reader.Next();
    if (!message)
        return;
    Take(*socket, *state); // there is room for more now
    if (state->reader.Broken()) {
        Drop(socket);
        return;
    }
    // A sender that has gone gave up waiting for this frame: it is not acted on.
    if (!socket->IsConnected()) {
        Drop(socket);
        return;
    }
    state->busy = true;
    ++handling_;
    const std::shared_ptr<Connection> outer = std::exchange(serving_, state);
    const std::uint32_t result = handler_ ? handler_(*message) : 0;
    serving_ = outer;
    --handling_;
    state->busy = false;
    state->lastActiveMs = NowMs();
    if (socket)
        socket->Write(EncodeAck(result));
    // Frames that arrived while the handler ran follow in turn.
    ScheduleServing();
}

std::shared_ptr<void> MessageEndpoint::HoldSender()
{
    if (serving_ == nullptr)
        return {};
    ++serving_->held;
    // The token owns nothing; letting it go gives the connection its turn back.
    return std::shared_ptr<void>(
        nullptr, [connection = std::weak_ptr<Connection>(serving_), endpoint = QPointer<MessageEndpoint>(this)](void*) {
            if (const std::shared_ptr<Connection> state = connection.lock())
                --state->held;
            if (endpoint)
                endpoint->ScheduleServing();
        });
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
