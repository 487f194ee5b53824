// The launcher messages as they travel between two programs: a message is an
// id with two 32-bit parameters and an optional block of bytes (the data of
// a copy-data message). On the wire each message is one frame
//     id, wparam, lparam, byte count (four little-endian 32-bit words), bytes
// and the receiver answers every frame with one little-endian 32-bit result,
// so that a send completes only once the receiver has handled the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tevra::ipc {

// The copy-data message: wparam is the sender's window, lparam tells what
// the data is (a registered id), the bytes are the data.
inline constexpr std::uint32_t kCopyDataMessage = 74;

// Larger frames are refused: no launcher message carries more than a path,
// and no path is longer than the system's limit (PATH_MAX, its closing zero
// byte included). A longer one is refused before any program sees it.
inline constexpr std::uint32_t kMaxFrameBytes = 4096;
inline constexpr std::size_t kFrameHeaderSize = 16;
inline constexpr std::size_t kAckSize = 4;

struct Message {
    std::uint32_t id = 0;
    std::uint32_t wparam = 0;
    std::uint32_t lparam = 0;
    std::string bytes;
    bool operator==(const Message&) const = default;
};

// The id of a registered message name. Every program derives the same id
// from the same name (a 32-bit FNV-1a hash folded into 0xC000..0xFFFF, the
// range the ids of registered messages have always had), so the programs of
// the complex agree without asking one another.
std::uint32_t RegisterMessageName(std::string_view name);

std::string EncodeFrame(const Message& message);
std::string EncodeAck(std::uint32_t result);
std::uint32_t DecodeAck(std::string_view fourBytes);

// Collects the bytes of a stream and cuts them into frames.
class FrameReader {
public:
    // Takes more bytes; a frame header announcing more than kMaxFrameBytes
    // breaks the stream at once.
    void Feed(std::string_view bytes);
    // The next complete frame, or nothing while it is incomplete.
    std::optional<Message> Next();
    // True when a complete frame is waiting.
    bool HasFrame() const;
    // Bytes taken and not yet cut into frames.
    std::size_t Buffered() const { return buffer_.size(); }
    // True once a frame header announced more than kMaxFrameBytes: the
    // stream cannot be trusted any further.
    bool Broken() const { return broken_; }

private:
    std::string buffer_;
    bool broken_ = false;
};

// The text of copy-data: the bytes up to the first zero byte, at most all of
// them.
std::string CopyDataText(std::string_view bytes);

} // namespace tevra::ipc
