// MessageEndpoint: a program's mailbox for launcher messages, a local socket
// server numbered like a window (see SocketPaths.h). Every accepted frame is
// handed to the handler on the main thread and answered with the handler's
// result. Send delivers one message to another endpoint and waits for that
// answer; while it waits, messages arriving at this program's own endpoints
// are handled, so that a receiver may answer with a message of its own
// before its handler returns (the reply to a connect request does that).
// Connections from another user are refused.
#pragma once

#include "Message.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QLocalServer;
class QLocalSocket;

namespace tevra::ipc {

class MessageEndpoint : public QObject {
public:
    // The handler's result goes back to the sender (0 for "not handled").
    using Handler = std::function<std::uint32_t(const Message&)>;

    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kProbeTimeoutMs = 1000;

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
    // program listens on it.
    bool Listen();
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // Sends to the endpoint numbered `target` and returns its result, or
    // nothing when it cannot be reached or does not answer in time.
    static std::optional<std::uint32_t> Send(std::uint32_t target, const Message& message,
                                             int timeoutMs = kDefaultTimeoutMs);
    // The same, to a socket given by its path.
    static std::optional<std::uint32_t> SendToPath(const QString& path, const Message& message,
                                                   int timeoutMs = kDefaultTimeoutMs);

private:
    void Accept();
    void Serve(QLocalSocket* socket);

    // What one accepted connection has received and whether its frames are
    // being handled right now (a handler may run an event loop of its own;
    // the frames of one connection are handled one after the other).
    struct Connection {
        FrameReader reader;
        bool busy = false;
    };

    QString socketPath_;
    std::uint32_t number_;
    std::string greeting_;
    QLocalServer* server_ = nullptr;
    Handler handler_;
    std::unordered_map<QLocalSocket*, std::shared_ptr<Connection>> connections_;
};

// True when the peer of a connected local socket runs as this user.
bool PeerIsSameUser(QLocalSocket& socket);

} // namespace tevra::ipc
