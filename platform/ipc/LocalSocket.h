// LocalSocket: one connected Unix-domain stream socket, driven by the Qt
// event loop through socket notifiers (Qt Core alone, so a program that only
// talks to its peers loads no network library). What arrives is kept until
// read; what is written and the system does not take at once is sent as the
// socket becomes writable. The socket closes on the peer's end of stream or
// on an error, and then reports it once. A connection is made only to a
// listener of this same user: a socket another user put in our place is
// never sent anything.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace tevra::ipc {

class LocalSocket : public QObject {
public:
    // An unconnected socket (see ConnectTo).
    explicit LocalSocket(QObject* parent = nullptr);
    // Adopts a connected descriptor (an accepted connection); it is made non-blocking.
    explicit LocalSocket(int descriptor, QObject* parent = nullptr);
    ~LocalSocket() override;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    // Bytes taken from the system in one go: a peer that sends without end
    // is read in pieces, between which the event loop serves others.
    static constexpr std::size_t kReceiveChunk = 64 * 1024;

    // Connects to the socket at `path`, waiting at most `timeoutMs` while
    // the listener's queue is full. False when nobody listens there, or
    // when the listener runs as another user (said on the error output,
    // naming the socket and that user; nothing is sent to it).
    bool ConnectTo(const QString& path, int timeoutMs);
    bool IsConnected() const { return descriptor_ >= 0; }
    // True when the process at the other end runs as this user.
    bool PeerIsSameUser() const;

    // Bytes received and not yet read, those still in the system's buffer included.
    std::size_t BytesAvailable() const;
    // Takes everything received so far.
    std::string ReadAll();
    // Takes at most `count` bytes of what was received.
    std::string Read(std::size_t count);
    // Sends `bytes`; what the system does not take now follows from the event loop.
    void Write(std::string_view bytes);
    // Bytes written and not yet taken by the system.
    std::size_t BytesToWrite() const { return pending_.size(); }

    // Without an event loop: wait until something can be read (false on
    // time-out or a closed socket), or until everything written has gone.
    bool WaitForReadable(int timeoutMs);
    bool WaitForWritten(int timeoutMs);

    // Closes at once; what was not sent is dropped. No closing report follows.
    void Abort();

    // Whether the event loop takes what arrives (on by default). While off,
    // what the peer sends stays in the system's buffer, so a peer that sends
    // faster than it is served waits in its own writes; the end of the
    // stream is noticed once reading is on again.
    void SetReading(bool on);

    // Called from the event loop when new bytes have arrived.
    void SetOnReadyRead(std::function<void()> callback) { onReadyRead_ = std::move(callback); }
    // Called once when the peer ended the connection or it broke.
    void SetOnClosed(std::function<void()> callback) { onClosed_ = std::move(callback); }
    // Called from the event loop when the system has taken everything that
    // was waiting to be sent.
    void SetOnWritten(std::function<void()> callback) { onWritten_ = std::move(callback); }

private:
    void Adopt(int descriptor);
    // Moves what the system holds into `received_`, at most kReceiveChunk
    // bytes; false at the end of the stream or on an error.
    bool Receive();
    // Hands as much of `pending_` to the system as it takes; false on an error.
    bool SendPending();
    void OnReadable();
    void OnWritable();
    // Closes after the peer went or an error, and reports it.
    void CloseBroken();
    void Release();

    int descriptor_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    std::string received_;
    std::string pending_;
    std::function<void()> onReadyRead_;
    std::function<void()> onClosed_;
    std::function<void()> onWritten_;
};

} // namespace tevra::ipc
