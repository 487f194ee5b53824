// The hand-off block and the single-instance hand-off (see HandOff.h).
#include "HandOff.h"

#include "LocalSocket.h"
#include "SocketPaths.h"
#include "platform/codepage/PathText.h"

#include <QElapsedTimer>

#include <algorithm>

namespace tevra::ipc {

namespace {

void PutText(std::string& block, std::size_t offset, const std::string& text)
{
    const std::size_t length = std::min(text.size(), HandOffBlock::kMaxText);
    block[offset] = static_cast<char>(length);
    std::copy_n(text.begin(), length, block.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

std::string GetText(std::string_view block, std::size_t offset)
{
    const std::size_t length = static_cast<unsigned char>(block[offset]);
    return std::string(block.substr(offset + 1, length));
}

// Reads exactly `count` bytes, waiting at most `timeoutMs` in all.
bool ReadExactly(LocalSocket& socket, std::size_t count, std::string& out, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (out.size() < count) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (socket.BytesAvailable() == 0 && (left <= 0 || !socket.WaitForReadable(left)))
            return false;
        out += socket.Read(count - out.size());
    }
    return true;
}

// Sends one frame and waits for its answer without an event loop: the
// running instance never calls back into a starting one.
// Sends one message and returns the running instance's answer; nothing when it broke off.
std::optional<std::uint32_t> Exchange(LocalSocket& socket, const Message& message, int timeoutMs)
{
    socket.Write(EncodeFrame(message));
    if (!socket.WaitForWritten(timeoutMs) && socket.BytesToWrite() > 0)
        return std::nullopt;
    std::string ack;
    if (!ReadExactly(socket, kAckSize, ack, timeoutMs))
        return std::nullopt;
    return DecodeAck(ack);
}

} // namespace

std::string HandOffBlock::Encode() const
{
    std::string block(kSize, '\0');
    for (int i = 0; i < 4; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<char>((window >> (8 * i)) & 0xFF);
    PutText(block, kPrefixOffset, prefix);
    PutText(block, kTitleOffset, title);
    return block;
}

std::optional<HandOffBlock> HandOffBlock::Decode(std::string_view bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    HandOffBlock block;
    for (int i = 3; i >= 0; --i) {
        block.window = (block.window << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    block.prefix = GetText(bytes, kPrefixOffset);
    block.title = GetText(bytes, kTitleOffset);
    return block;
}

std::string HandOffBlock::StoreParameters(const std::vector<std::string>& parameters)
{
    std::vector<std::string> ansi;
    for (const std::string& parameter : parameters) {
        const CodePagePath converted = pathToCodePage(CodePage::Ansi1251, parameter);
        if (!converted.ok())
            return converted.failure;
        ansi.push_back(converted.bytes);
    }
    prefix = ansi.empty() ? std::string() : ansi[0];
    if (ansi.size() >= 2) {
        title = ansi[1];
    } else if (ansi.size() == 1) {
        title = ansi[0];
    }
    prefix.resize(std::min(prefix.size(), kMaxText));
    title.resize(std::min(title.size(), kMaxText));
    return {};
}

std::string HandOffBlock::PrefixPath() const
{
    return pathFromCodePage(CodePage::Ansi1251, prefix);
}

std::string HandOffBlock::TitleText() const
{
    return toUtf8(CodePage::Ansi1251, title);
}

SingleInstance::SingleInstance(const QString& programPath, const QString& suffix, HandOffMessages messages)
    : socketPath_(HandOffSocketPath(programPath, suffix)), messages_(messages), lock_(socketPath_ + ".lock")
{}

SingleInstance::~SingleInstance()
{
    Close();
}

HandOffResult SingleInstance::HandOff(const std::vector<std::string>& parameters)
{
    // A lock left by a program that died is taken over (QLockFile knows its
    // owner's process id); a live holder is waited for.
    lock_.tryLock(kTimeoutMs);
    LocalSocket socket;
    if (!socket.ConnectTo(socketPath_, kTimeoutMs))
        return HandOffResult::NoRunningInstance; // lock kept until Listen
    // A live instance answers: the lock has done its work, and holding it
    // would keep a third start waiting while the instance serves this one.
    if (lock_.isLocked())
        lock_.unlock();

    std::string greeting;
    if (!ReadExactly(socket, HandOffBlock::kSize, greeting, kTimeoutMs))
        return HandOffResult::Failed;
    std::optional<HandOffBlock> block = HandOffBlock::Decode(greeting);
    if (!block)
        return HandOffResult::Failed;
    refusal_ = block->StoreParameters(parameters);
    if (!refusal_.empty())
        return HandOffResult::NameRefused;

    // The start has done its work when its last message is taken: the open, or the restore of a
    // start without parameters.
    std::optional<std::uint32_t> answer = Exchange(socket, Message{messages_.restore, 0, 0, {}}, kTimeoutMs);
    if (answer && !parameters.empty())
        answer = Exchange(socket, Message{messages_.open, 0, 0, block->Encode()}, kTimeoutMs);
    if (!answer)
        return HandOffResult::Failed;
    socket.Abort();
    return *answer == kHandOffDropped ? HandOffResult::Busy : HandOffResult::HandedOff;
}

bool SingleInstance::Listen(std::uint32_t window, MessageEndpoint::Handler handler,
                            std::function<std::size_t()> heldByProgram)
{
    heldByProgram_ = std::move(heldByProgram);
    server_ = std::make_unique<MessageEndpoint>(socketPath_, window);
    HandOffBlock block;
    block.window = window;
    server_->SetGreeting(block.Encode());
    handler_ = std::move(handler);
    server_->SetHandler([this](const Message& message) { return Receive(message); });
    const bool listening = server_->Listen();
    if (!listening)
        server_.reset();
    if (lock_.isLocked())
        lock_.unlock();
    return listening;
}

std::uint32_t SingleInstance::Receive(const Message& message)
{
    // A message dropped past the bound is answered so: its start says it was not taken.
    const std::size_t held = heldByProgram_ ? heldByProgram_() : 0;
    const bool waits = queue_.Post(
        [this, message, hold = server_->HoldSender()] {
            if (handler_)
                handler_(message);
        },
        held);
    return waits ? 0 : kHandOffDropped;
}

void SingleInstance::Close()
{
    server_.reset();
    queue_.Clear();
    if (lock_.isLocked())
        lock_.unlock();
}

} // namespace tevra::ipc
