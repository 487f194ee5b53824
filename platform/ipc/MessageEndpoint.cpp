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

// How many handlers may run inside one another (a handler that shows a box
// runs an event loop, in which further frames arrive). One: later frames wait
// their turn instead of opening boxes on top of the first.
constexpr int kMaxNestedHandlers = 1;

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
        resume_ = new QTimer(this);
        resume_->setSingleShot(true);
        connect(resume_, &QTimer::timeout, this, [this] { ResumeAccepting(); });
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
    accepting_ = true;
    if (listening_)
        watch_->start();
    return listening_;
}

void MessageEndpoint::Watch()
{
    const std::int64_t now = NowMs();
    std::vector<LocalSocket*> quiet;
    for (const auto& [socket, state] : connections_) {
        // A whole frame waiting its turn is answered however long the turn takes.
        const bool waitsItsTurn = state->reader.HasFrame() && socket->BytesToWrite() == 0;
        if (!state->busy && !waitsItsTurn && now - state->lastActiveMs > kIdleTimeoutMs)
            quiet.push_back(socket);
    }
    for (LocalSocket* socket : quiet)
        Drop(socket);
    // The server closes when accepting fails for another reason than a peer
    // that gave up or a want of files, and removes its socket file; the
    // endpoint then listens anew. One short of files is tried again below.
    if (listening_ && (!server_->IsListening() || !QFileInfo::exists(SocketPath()))) {
        server_->Close();
        Listen();
    }
    ResumeAccepting();
}

void MessageEndpoint::Drop(LocalSocket* socket)
{
    connections_.erase(socket);
    socket->Abort();
    socket->deleteLater();
    ResumeAccepting();
}

std::optional<MessageEndpoint::DropTurn> MessageEndpoint::DropTurnOf(const LocalSocket& socket,
                                                                     const Connection& state) const
{
    if (state.busy || state.reader.HasFrame() || socket.BytesAvailable() > 0 || socket.BytesToWrite() > 0)
        return std::nullopt;
    if (state.answered && state.reader.Buffered() == 0)
        return DropTurn{false, state.lastActiveMs};
    return DropTurn{true, state.lastActiveMs + kFirstFrameGraceMs};
}

bool MessageEndpoint::MakeRoom()
{
    if (connections_.size() < kMaxConnections)
        return true;
    const std::int64_t now = NowMs();
    LocalSocket* first = nullptr;
    DropTurn firstTurn;
    for (const auto& [socket, state] : connections_) {
        const std::optional<DropTurn> turn = DropTurnOf(*socket, *state);
        if (turn && turn->fromMs <= now && (first == nullptr || *turn < firstTurn)) {
            first = socket;
            firstTurn = *turn;
        }
    }
    if (first == nullptr)
        return false;
    Drop(first);
    return true;
}

void MessageEndpoint::PauseAccepting()
{
    accepting_ = false;
    server_->SetAccepting(false);
    // Answers and closing connections resume it; so does the end of the
    // grace of a connection that has sent nothing whole yet.
    const std::int64_t now = NowMs();
    std::optional<std::int64_t> next;
    for (const auto& [socket, state] : connections_) {
        const std::optional<DropTurn> turn = DropTurnOf(*socket, *state);
        if (turn && turn->fromMs > now && (!next || turn->fromMs < *next))
            next = turn->fromMs;
    }
    if (next)
        resume_->start(static_cast<int>(*next - now) + 1);
}

void MessageEndpoint::ResumeAccepting()
{
    if (accepting_ || server_ == nullptr)
        return;
    accepting_ = true;
    // The server reports connections still waiting from the event loop.
    server_->SetAccepting(true);
}

void MessageEndpoint::Accept()
{
    for (;;) {
        if (!MakeRoom()) {
            PauseAccepting();
            return;
        }
        LocalSocket* socket = server_->NextPendingConnection();
        if (socket == nullptr) {
            // Short of files: tried again by the watch; the connection waits meanwhile.
            if (server_->ShortOfResources())
                PauseAccepting();
            return;
        }
        if (!socket->PeerIsSameUser()) {
            socket->Abort();
            socket->deleteLater();
            continue;
        }
        auto state = std::make_shared<Connection>();
        state->lastActiveMs = NowMs();
        connections_[socket] = state;
        if (!greeting_.empty())
            socket->Write(greeting_);
        socket->SetOnClosed([this, socket] { Drop(socket); });
        socket->SetOnReadyRead([this, socket] { OnReadyRead(socket); });
        // Answers a reader had left unread have gone: its frames may follow,
        // and it may make room for another.
        socket->SetOnWritten([this, weak = std::weak_ptr<Connection>(state)] {
            if (const std::shared_ptr<Connection> taken = weak.lock())
                taken->lastActiveMs = NowMs();
            ScheduleServing();
            ResumeAccepting();
        });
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
    if (handling_ >= kMaxNestedHandlers)
        return; // asked again when the running handler returns
    // One frame of each connection per turn, and the event loop runs between
    // turns: a connection that sends without pause gets no more turns than
    // another, and new connections are accepted meanwhile.
    std::vector<QPointer<LocalSocket>> ready;
    for (const auto& [socket, state] : connections_)
        if (Ready(*socket, *state))
            ready.emplace_back(socket);
    for (const QPointer<LocalSocket>& socket : ready)
        if (socket && handling_ < kMaxNestedHandlers)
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
    if (socket) {
        socket->Write(EncodeAck(result));
        state->answered = true;
    }
    // Frames that arrived while the handler ran follow in turn; the
    // connection answered may make room for one waiting to be accepted.
    ScheduleServing();
    ResumeAccepting();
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
