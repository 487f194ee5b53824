// LocalServer: a listening Unix-domain socket on the event loop (Qt Core
// alone). The socket file is made reachable by its owner only before it
// appears under its name, and it never replaces a file already there. When accepting fails for another reason than a
// peer that gave up (the program has run out of files, say), the server
// closes and removes its socket file; its owner notices and listens again.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace tevra::ipc {

class LocalSocket;

class LocalServer : public QObject {
public:
    // Connections a peer may have waiting to be accepted.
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

    // The next waiting connection, a child of the server; null when none waits.
    LocalSocket* NextPendingConnection();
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
};

} // namespace tevra::ipc
