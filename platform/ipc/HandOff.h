// Single-instance hand-off. A running program listens on a per-user socket
// named after its own path; a second start of the same program connects,
// receives the 516-byte hand-off block of the running instance (its window
// at offset 0), writes its command line into its own copy of the block and
// sends it back with the messages that restore the running instance and
// make it open what was asked. Each connection carries its own block, so
// two later starts can never overwrite each other's request.
#pragma once

#include "MessageEndpoint.h"
#include "SerialQueue.h"

#include <QLockFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::ipc {

// The hand-off block: window (4 bytes, little-endian) at offset 0; the table
// path prefix at 4 and the scheme title at 260, each a length byte followed
// by up to 255 characters of code page 1251 (so a cut never splits one).
struct HandOffBlock {
    static constexpr std::size_t kSize = 516;
    static constexpr std::size_t kPrefixOffset = 4;
    static constexpr std::size_t kTitleOffset = 260;
    static constexpr std::size_t kMaxText = 255;

    std::uint32_t window = 0;
    std::string prefix; // code page 1251
    std::string title;  // code page 1251

    // The 516 bytes; texts longer than 255 characters are cut.
    std::string Encode() const;
    // Nothing unless `bytes` is exactly 516 bytes long.
    static std::optional<HandOffBlock> Decode(std::string_view bytes);
    // Stores a second start's parameters (UTF-8, as the command line gives
    // them) in code page 1251: parameter 1 (empty when absent) as the prefix;
    // parameter 2 as the title, or parameter 1 when it is the only one; with
    // none the title stays. A parameter with a character the code page lacks
    // leaves the block as it was; the message naming it is returned (empty
    // on success).
    std::string StoreParameters(const std::vector<std::string>& parameters);

    // The prefix as the file system spells it, and the title, both UTF-8.
    std::string PrefixPath() const;
    std::string TitleText() const;
};

enum class HandOffResult {
    NoRunningInstance, // start normally
    HandedOff,         // the running instance has it: end this process
    Failed,            // an instance answered but the hand-off broke off
    NameRefused,       // the block cannot carry a parameter (Refusal() says why): start normally
    Busy,              // the running instance has kMaxWaitingMessages waiting and dropped this
                       // start's request: nothing was done, which the start must say
};

// The running instance's answer to a hand-off message it dropped past the bound; one it takes
// is answered 0 (the only answer instances made before this one give).
inline constexpr std::uint32_t kHandOffDropped = 1;

// The two messages a second start sends: first restore, then (only with
// parameters) open, the latter carrying the block.
struct HandOffMessages {
    std::uint32_t restore = 0;
    std::uint32_t open = 0;
};

class SingleInstance {
public:
    static constexpr int kTimeoutMs = 10000;

    // `programPath` and `suffix` name the socket (see HandOffSocketPath).
    SingleInstance(const QString& programPath, const QString& suffix, HandOffMessages messages);
    ~SingleInstance();

    const QString& SocketPath() const { return socketPath_; }
    // Why the last hand-off was NameRefused.
    const std::string& Refusal() const { return refusal_; }

    // Takes the start-up lock (so two programs starting together cannot both
    // take the socket) and hands the parameters to a running instance.
    HandOffResult HandOff(const std::vector<std::string>& parameters);

    // Starts serving hand-offs as the running instance with `window` at
    // offset 0 of the block (a socket file left by a dead instance is
    // replaced) and releases the start-up lock. The handler gets the two
    // messages; the open message's bytes are the block. False when the
    // socket cannot be made: the program then runs without hand-off.
    // Each message is answered as it arrives and handed to the handler from
    // the event loop afterwards, one at a time and in order: a handler that
    // shows a box (its own event loop) never has a later start's box put on
    // top of it, and no later start waits on a box to be answered. At most
    // kMaxWaitingMessages wait (WaitingBound.h), counted with what `heldByProgram` says the
    // handler has left waiting in the program (a scheme kept until a dialog closes): past it a
    // message is answered kHandOffDropped, so that its start says it was not taken, and
    // dropped; the error output says so once, until fewer wait, so a flood of starts, or of
    // other local peers speaking this protocol, cannot grow it further.
    bool Listen(std::uint32_t window, MessageEndpoint::Handler handler,
                std::function<std::size_t()> heldByProgram = {});
    // Stops serving, removing the socket.
    void Close();

private:
    std::uint32_t Receive(const Message& message);

    QString socketPath_;
    std::string refusal_;
    HandOffMessages messages_;
    QLockFile lock_;
    std::unique_ptr<MessageEndpoint> server_;
    MessageEndpoint::Handler handler_;
    std::function<std::size_t()> heldByProgram_;
    SerialQueue queue_{kMaxWaitingMessages, "hand-off messages"};
};

} // namespace tevra::ipc
