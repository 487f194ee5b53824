// Message frames, acknowledgements, copy-data text and registered ids.
#include "platform/ipc/Message.h"

#include <gtest/gtest.h>

#include <string>

namespace tevra::ipc {
namespace {

using namespace std::string_literals;

TEST(MessageFrame, LaysOutFourLittleEndianWordsThenTheBytes)
{
    // The s suffix keeps the zero inside the bytes, so they count three and the fourth word reads
    // 3, not 1.
    const Message message{0xC123, 1, 0x01020304, "a\0b"s};
    const std::string expected = "\x23\xC1\x00\x00"s
                                 "\x01\x00\x00\x00"s
                                 "\x04\x03\x02\x01"s
                                 "\x03\x00\x00\x00"s
                                 "a\0b"s;
    EXPECT_EQ(EncodeFrame(message), expected);
    EXPECT_EQ(EncodeAck(0x0A0B0C0D), "\x0D\x0C\x0B\x0A"s);
    EXPECT_EQ(DecodeAck("\x0D\x0C\x0B\x0A"s), 0x0A0B0C0Du);
}

// Two frames in one stream, fed in pieces of different sizes, must come out as the same two
// messages.
TEST(MessageFrame, ReaderCutsAStreamFedInAnyPiecesIntoItsFrames)
{
    const Message first{74, 4242, 0xC001, "/home/user/Project/DEMO\0junk"s};
    // An empty payload makes this frame only its 16-byte header of four words.
    const Message second{0xC002, 0xFFFFFFFF, 0, ""};
    const std::string stream = EncodeFrame(first) + EncodeFrame(second);
    // A piece of 1 splits every word, 3 falls across word borders, and 16 is exactly one header.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{16}, stream.size()}) {
        FrameReader reader;
        std::vector<Message> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(std::string_view(stream).substr(at, piece));
            while (auto m = reader.Next())
                got.push_back(*m);
        }
        ASSERT_EQ(got.size(), 2u) << "piece " << piece;
        EXPECT_EQ(got[0], first);
        EXPECT_EQ(got[1], second);
        EXPECT_FALSE(reader.Broken());
    }
}

TEST(MessageFrame, ALengthBeyondTheLimitBreaksTheStream)
{
    Message big{1, 2, 3, ""};
    std::string frame = EncodeFrame(big);
    // The limit plus one is written into the length word at offset 12, so the header alone must
    // trip the check before any payload arrives.
    const std::uint32_t length = kMaxFrameBytes + 1;
    for (int i = 0; i < 4; ++i)
        frame[12 + static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    FrameReader reader;
    reader.Feed(frame);
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_TRUE(reader.Broken());
    // Once broken, the reader yields nothing, not even this well-formed frame.
    reader.Feed(EncodeFrame(Message{1, 2, 3, "x"}));
    EXPECT_FALSE(reader.Next().has_value()) << "nothing after a broken frame is trusted";
}

TEST(CopyData, TextEndsAtTheFirstZeroByte)
{
    struct Case {
        std::string bytes, text;
    };
    // A leading zero gives empty text, trailing zeros are dropped, and bytes above 0x7F pass
    // through unchanged.
    const Case cases[] = {
        {"C:/Project/DEMO", "C:/Project/DEMO"},        {"DEMO\0garbage"s, "DEMO"}, {"\0DEMO"s, ""}, {"", ""},
        {"\xC4\xC5\xCC\xCE\0\0"s, "\xC4\xC5\xCC\xCE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyDataText(c.bytes), c.text);
}

// Published FNV-1a 32-bit test vectors, folded into the registered range.
TEST(RegisteredIds, FollowTheFnv1aHashOfTheName)
{
    // The hash modulo 0x4000 added to 0xC000 keeps every id within 0xC000 to 0xFFFF; the empty
    // name hashes to the FNV-1a offset basis itself.
    EXPECT_EQ(RegisterMessageName(""), 0xC000u + 0x811c9dc5u % 0x4000u);
    EXPECT_EQ(RegisterMessageName("a"), 0xC000u + 0xe40c292cu % 0x4000u);
    EXPECT_EQ(RegisterMessageName("foobar"), 0xC000u + 0xbf9cf968u % 0x4000u);
}

} // namespace
} // namespace tevra::ipc
