// Message frames, acknowledgements and registered ids (see Message.h).
#include "Message.h"

#include <algorithm>

namespace tevra::ipc {

namespace {

// Writes the least significant byte first, so 0x0102 becomes the bytes 02 01 00 00.
void PutWord(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads four bytes at `offset` as one little-endian word; the caller makes sure `offset + 4` is
// within `bytes`.
std::uint32_t GetWord(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // Walks from the highest byte down, so the byte at `offset + 3` ends up shifted furthest left.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

constexpr std::uint32_t kFirstRegisteredId = 0xC000;
constexpr std::uint32_t kRegisteredIdCount = 0x4000;

} // namespace

std::uint32_t RegisterMessageName(std::string_view name)
{
    // Starts from the 32-bit FNV-1a offset basis; every byte is XORed in, then multiplied by the
    // FNV prime.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // `hash % 0x4000` lies in 0..0x3FFF, so every id falls in 0xC000..0xFFFF; two different names
    // can share an id.
    return kFirstRegisteredId + hash % kRegisteredIdCount;
}

std::string EncodeFrame(const Message& message)
{
    std::string out;
    out.reserve(kFrameHeaderSize + message.bytes.size());
    PutWord(out, message.id);
    PutWord(out, message.wparam);
    PutWord(out, message.lparam);
    PutWord(out, static_cast<std::uint32_t>(message.bytes.size()));
    out += message.bytes;
    return out;
}

std::string EncodeAck(std::uint32_t result)
{
    std::string out;
    PutWord(out, result);
    return out;
}

std::uint32_t DecodeAck(std::string_view fourBytes)
{
    return GetWord(fourBytes, 0);
}

void FrameReader::Feed(std::string_view bytes)
{
    if (broken_)
        return;
    buffer_.append(bytes);
    // Word 12 is the byte count, checked as soon as a whole header is in; once broken, later bytes
    // are ignored.
    if (buffer_.size() >= kFrameHeaderSize && GetWord(buffer_, 12) > kMaxFrameBytes) {
        broken_ = true;
        buffer_.clear();
    }
}

bool FrameReader::HasFrame() const
{
    // The size test comes first, so the byte count is never read from a header that is still
    // incomplete.
    return !broken_ && buffer_.size() >= kFrameHeaderSize && buffer_.size() >= kFrameHeaderSize + GetWord(buffer_, 12);
}

std::optional<Message> FrameReader::Next()
{
    if (broken_ || buffer_.size() < kFrameHeaderSize)
        return std::nullopt;
    const std::uint32_t length = GetWord(buffer_, 12);
    if (length > kMaxFrameBytes) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < kFrameHeaderSize + length)
        return std::nullopt;
    Message message;
    message.id = GetWord(buffer_, 0);
    message.wparam = GetWord(buffer_, 4);
    message.lparam = GetWord(buffer_, 8);
    message.bytes = buffer_.substr(kFrameHeaderSize, length);
    // Erasing the frame leaves the next frame's header at the front of the buffer.
    buffer_.erase(0, kFrameHeaderSize + length);
    return message;
}

std::string CopyDataText(std::string_view bytes)
{
    // Without a zero byte, `find` returns the end, and the whole block is taken as text.
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    return std::string(bytes.begin(), zero);
}

} // namespace tevra::ipc
