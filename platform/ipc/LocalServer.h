// LocalServer: a listening Unix-domain socket on the event loop (Qt Core
// alone). The socket file is made reachable by its owner only before it
// appears under its name, and it never replaces a file already there. When
// the program has no file or memory left for a connection, that is said and
// the connection waits in the system's queue until its owner tries again;
// when accepting fails for any other reason than a peer that gave up, the
// server closes and removes its socket file, and its owner listens again.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace tevra::ipc {

class LocalSocket;

class LocalServer : public QObject {
public:
    // Connections, from all peers together, that the system keeps waiting to be accepted before it
    // refuses further ones (the backlog of listen()).
    static constexpr int kBacklog = 50;

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens at `path`, which must not exist: false when anything is
    // there (a socket file there is removed by the caller once it knows
    // nobody answers on it).
    bool Listen(const QString& path);
    bool IsListening() const { return descriptor_ >= 0; }
    // Stops listening and removes the socket file.
    void Close();

    // The next waiting connection, a child of the server; null when none
    // waits, or when the program is short of files or memory for it (then
    // ShortOfResources holds, and it has been said on the error output).
    LocalSocket* NextPendingConnection();
    bool ShortOfResources() const { return short_; }
    // Whether waiting connections are reported (on by default). While off,
    // they wait in the system's queue, and a peer's connect waits once that is full.
    void SetAccepting(bool on);
    // Called from the event loop when connections wait to be accepted.
    void SetOnNewConnection(std::function<void()> callback) { onNewConnection_ = std::move(callback); }

private:
    int descriptor_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onNewConnection_;
    bool short_ = false;
};

} // namespace tevra::ipc
