// MessageEndpoint: a program's mailbox for launcher messages, a local socket
// server numbered like a window (see SocketPaths.h). Every accepted frame is
// handed to the handler on the main thread and answered with the handler's
// result. Send delivers one message to another endpoint and waits for that
// answer; while it waits, messages arriving at this program's own endpoints
// are handled, so that a receiver may answer with a message of its own
// before its handler returns (the reply to a connect request does that).
// Connections from another user are refused; frames are handled one at a
// time and connections take turns, one frame each, so a peer that sends
// without pause never keeps another waiting; what one connection may have
// waiting (frames read, answers it has not read, work handed on) is bounded,
// past which it is not read. Open connections are capped: when full, the
// endpoint drops an idle one (all its frames answered) or, when none is idle,
// accepts no more until one is; a connection whose frame has arrived is
// answered before it is ever closed. A server that stops listens again.
#pragma once

#include "Message.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QTimer;

namespace tevra::ipc {

class LocalServer;
class LocalSocket;

class MessageEndpoint : public QObject {
public:
    // The handler's result goes back to the sender (0 for "not handled").
    using Handler = std::function<std::uint32_t(const Message&)>;

    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kProbeTimeoutMs = 1000;
    // At most this many connections are open at once, so that peers never
    // use up the program's files. To make room for a new one the least
    // recently active idle connection is dropped; while every one still owes
    // an answer, new connections wait in the system's queue.
    static constexpr std::size_t kMaxConnections = 32;
    // A connection that has not yet sent a whole frame is not dropped to make
    // room before this long: a sender's frame follows its connect at once,
    // unless the system runs something else in between.
    static constexpr int kFirstFrameGraceMs = 100;
    // A connection that has sent nothing for this long is dropped, unless a
    // whole frame of it waits its turn (a handler showing a box); so is one
    // whose peer has not read its answers for this long.
    static constexpr int kIdleTimeoutMs = 10000;
    // How often idle connections are looked for, the socket is checked and
    // accepting is tried again after the program was short of files.
    static constexpr int kWatchIntervalMs = 500;
    // Bytes of frames one connection may have read and not yet handled (room
    // for several frames of the longest kind); past it the connection is not
    // read until its frames are handled, and its sender waits in its writes.
    static constexpr std::size_t kMaxWaitingBytes = 64 * 1024;
    // Bytes of answers a connection may leave unread; past it its next frames
    // wait until it reads them.
    static constexpr std::size_t kMaxUnreadAnswerBytes = 4 * 1024;
    // Pieces of work handed on (HoldSender) for one connection's frames that
    // may wait at once; its next frames wait until one is done. Two: the
    // hand-off sends restore and open on one connection.
    static constexpr int kMaxHeldWork = 2;

    // The endpoint numbered `number` (see EndpointSocketPath).
    explicit MessageEndpoint(std::uint32_t number, QObject* parent = nullptr);
    // An endpoint at a socket path of its own (the hand-off socket).
    MessageEndpoint(QString socketPath, std::uint32_t number, QObject* parent = nullptr);
    ~MessageEndpoint() override;

    std::uint32_t Number() const { return number_; }
    const QString& SocketPath() const { return socketPath_; }
    // Bytes written to every new connection before anything is read.
    void SetGreeting(std::string greeting) { greeting_ = std::move(greeting); }

    // Starts listening; a socket file left by a process that has ended is
    // removed first. False when the socket cannot be made or another live
    // program listens on it. Once listening, the endpoint listens again
    // when its server stops or its socket file goes.
    bool Listen();
    // Connections open right now.
    std::size_t ConnectionCount() const { return connections_.size(); }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // For a handler that answers its frame at once and hands the work on, to
    // be done later: while the returned token (or a copy) lives, the work
    // counts against the frame's connection (see kMaxHeldWork), so that a
    // peer that sends without end cannot pile up work. Keep it with the work
    // and let it go when the work is done. Inside a handler only; outside, the
    // token holds nothing.
    std::shared_ptr<void> HoldSender();

    // Sends to the endpoint numbered `target` and returns its result, or
    // nothing when it cannot be reached or does not answer in time.
    static std::optional<std::uint32_t> Send(std::uint32_t target, const Message& message,
                                             int timeoutMs = kDefaultTimeoutMs);
    // The same, to a socket given by its path.
    static std::optional<std::uint32_t> SendToPath(const QString& path, const Message& message,
                                                   int timeoutMs = kDefaultTimeoutMs);

private:
    // What one accepted connection has received, whether its frame is being
    // handled right now (a handler may run an event loop of its own; the
    // frames of one connection are handled one after the other), how much
    // work handed on for its frames waits, whether it has been answered, and
    // when it last sent anything, was answered or took its answers.
    struct Connection {
        FrameReader reader;
        bool busy = false;
        int held = 0;
        bool answered = false;
        std::int64_t lastActiveMs = 0;
    };

    // Accepts waiting connections while there is room for them.
    void Accept();
    // True when a new connection fits, after dropping an idle one if need be.
    bool MakeRoom();
    // When and in what order a connection may be dropped to make room for a
    // new one: idle ones (all answered, nothing waiting) at once, the least
    // recently active first; ones that have sent no whole frame yet only
    // after their grace, and only when no idle one is left.
    struct DropTurn {
        bool silent = false;
        std::int64_t fromMs = 0;
        auto operator<=>(const DropTurn&) const = default;
    };
    // Nothing while the connection owes an answer or its answers wait to be sent.
    std::optional<DropTurn> DropTurnOf(const LocalSocket& socket, const Connection& state) const;
    // Stops accepting until a connection can be dropped (looked at again when
    // one is answered or goes, and when the first grace runs out).
    void PauseAccepting();
    void ResumeAccepting();
    void OnReadyRead(LocalSocket* socket);
    // Moves what the connection sent into its reader, up to kMaxWaitingBytes,
    // and reads it further only while there is room.
    void Take(LocalSocket& socket, Connection& state);
    // True when the connection's next frame may be handled now.
    bool Ready(const LocalSocket& socket, const Connection& state) const;
    // Serves the waiting frames from the event loop (once, however often asked).
    void ScheduleServing();
    // One frame of every connection that has one ready, in turn.
    void ServeWaiting();
    // Handles the connection's next frame and answers it.
    void ServeOne(LocalSocket* socket);
    // Drops idle connections and listens again when the server stopped.
    void Watch();
    // Closes a connection at once and forgets it; the socket goes from the event loop.
    void Drop(LocalSocket* socket);

    QString socketPath_;
    std::uint32_t number_;
    std::string greeting_;
    LocalServer* server_ = nullptr;
    Handler handler_;
    std::unordered_map<LocalSocket*, std::shared_ptr<Connection>> connections_;
    // Handlers running now, one inside the other, and the connection of the innermost.
    int handling_ = 0;
    std::shared_ptr<Connection> serving_;
    bool servingScheduled_ = false;
    bool listening_ = false;
    bool accepting_ = true;
    QTimer* watch_ = nullptr;
    // Resumes accepting when a connection's first-frame grace runs out.
    QTimer* resume_ = nullptr;
};

} // namespace tevra::ipc
