// The scheme file head: its bytes against the layout written out by hand, the head check's
// acceptances and refusals, and every truncation.
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <gtest/gtest.h>

namespace tevra::exchange {
namespace {

// Writes the value little-endian, low byte first: 36 becomes 24 00 00 00, and -340, taken as the
// unsigned 0xFFFFFEAC, becomes AC FE FF FF.
void putInt32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}

// A head assembled byte by byte from the file layout: signature, version, block length L, data
// size D, D fixed bytes (two positions and zeros), the two names.
std::string handMadeHead(std::string_view signature, std::string_view version, int32_t dataSize,
                         std::string_view library, std::string_view second, bool withSecond = true)
{
    // The two positions fill the first 8 bytes, and resize pads with zeros up to the data size D;
    // with D = 24 that is 16 zero bytes after the positions.
    std::string fixed;
    putInt32(fixed, 120);  // vertical position
    putInt32(fixed, -340); // horizontal position
    fixed.resize(static_cast<size_t>(dataSize), '\0');
    std::string tail;
    putInt32(tail, static_cast<int32_t>(library.size()));
    tail += library;
    // Without the second name, neither its length word nor its bytes are written, so the block
    // ends right after the library name.
    if (withSecond) {
        putInt32(tail, static_cast<int32_t>(second.size()));
        tail += second;
    }
    std::string bytes(signature);
    bytes += version;
    // L counts the fixed part and both names but not the data size word itself, which still
    // follows L in the stream.
    putInt32(bytes, static_cast<int32_t>(fixed.size() + tail.size()));
    putInt32(bytes, dataSize);
    return bytes + fixed + tail;
}

TEST(SchemeFileHead, WrittenBytesFollowTheLayout)
{
    ByteWriter out;
    WriteSchemeFileHeader(out, {120, -340, "HEAT.CML", "plan"});
    EXPECT_EQ(out.bytes(), handMadeHead("GEByPavlent", "00003", 16, "HEAT.CML", "plan"));
    // L = 16 + (4 + 8) + (4 + 4)
    ByteReader length(std::string_view(out.bytes()).substr(16, 4));
    // The length word starts at offset 16, after the 11 signature bytes and the 5 version bytes.
    EXPECT_EQ(length.readInt32(), 36);
}

TEST(SchemeFileHead, CheckReadsTheParametersAndSetsTheStreamVersion)
{
    // The trailing BODY must still be unread after the check, which shows that the check stops
    // exactly at the end of the parameter block.
    const std::string bytes = handMadeHead("GEByPavlent", "00002", 16, "HEAT.CML", "x") + "BODY";
    ByteReader in(bytes);
    const DEdMainSvParams params = CheckSchemeFileHead(in);
    EXPECT_EQ(params.verticalPosition, 120);
    EXPECT_EQ(params.horizontalPosition, -340);
    EXPECT_EQ(params.libraryName, "HEAT.CML");
    EXPECT_EQ(params.secondName, "x");
    // The check stores the version it read as the stream version, so the test sets the current
    // version back afterwards and later readers are not left on 00002.
    EXPECT_EQ(SchemeStreamVersion(), "00002");
    EXPECT_EQ(in.readBytes(in.remaining()), "BODY");
    SetSchemeStreamVersion(SchemeFileVersion);
}

TEST(SchemeFileHead, AcceptedAndRefusedHeads)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // The signature is compared case by case, and the version must be one of the known
    // five-character strings; a longer fixed part is accepted because D bytes are skipped whole.
    const Case cases[] = {
        {"version 00001", handMadeHead("GEByPavlent", "00001", 16, "HEAT.CML", ""), true},
        {"version 00003", handMadeHead("GEByPavlent", "00003", 16, "HEAT.CML", ""), true},
        {"another signature", handMadeHead("GEByPavlenx", "00003", 16, "H", ""), false},
        {"signature in another case", handMadeHead("GEBYPAVLENT", "00003", 16, "H", ""), false},
        {"version 00004", handMadeHead("GEByPavlent", "00004", 16, "H", ""), false},
        {"version with a trailing blank", handMadeHead("GEByPavlent", "0003 ", 16, "H", ""), false},
        {"longer fixed part", handMadeHead("GEByPavlent", "00003", 24, "HEAT.CML", "s"), true},
        {"no second name", handMadeHead("GEByPavlent", "00003", 16, "HEAT.CML", "", false), true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        ByteReader in(c.bytes);
        bool accepted = true;
        try {
            CheckSchemeFileHead(in);
        } catch (const SchemeFormatError& error) {
            accepted = false;
            // Every kind of refusal carries this same message, whatever the cause.
            EXPECT_STREQ(error.what(), "Данный формат не поддеживается программой");
        }
        EXPECT_EQ(accepted, c.accepted) << c.what;
    }
    SetSchemeStreamVersion(SchemeFileVersion);
}

TEST(SchemeFileHead, DetailsOfTheParameterBlock)
{
    {
        // With D = 24, the eight zero bytes beyond the positions are skipped, and both names are
        // still found where L and D place them.
        const std::string bytes = handMadeHead("GEByPavlent", "00003", 24, "HEAT.CML", "second") + "B";
        ByteReader in(bytes);
        const DEdMainSvParams params = CheckSchemeFileHead(in);
        EXPECT_EQ(params.libraryName, "HEAT.CML");
        EXPECT_EQ(params.secondName, "second");
        EXPECT_EQ(in.readBytes(in.remaining()), "B");
    }
    {
        // With no second name, the check yields an empty one and still leaves the reader at the
        // block end, before the B.
        const std::string bytes = handMadeHead("GEByPavlent", "00003", 16, "HEAT.CML", "", false) + "B";
        ByteReader in(bytes);
        const DEdMainSvParams params = CheckSchemeFileHead(in);
        EXPECT_EQ(params.secondName, "");
        EXPECT_EQ(in.readBytes(in.remaining()), "B");
    }
}

TEST(SchemeFileHead, EveryTruncationAndALyingNameLengthAreRefused)
{
    const std::string whole = handMadeHead("GEByPavlent", "00003", 16, "HEAT.CML", "plan");
    // Every prefix of the head, from empty up to one byte short, must end in SchemeFormatError
    // rather than a read past the input.
    for (size_t size = 0; size < whole.size(); ++size) {
        ByteReader in(std::string_view(whole).substr(0, size));
        EXPECT_THROW(CheckSchemeFileHead(in), SchemeFormatError) << size;
    }
    std::string lying = whole;
    // Offset 40 is 16 + 4 (L) + 4 (D) + 16 (fixed), the low byte of the library name length; 0x7F
    // makes it 127, more than the 36-byte block holds.
    lying[40] = '\x7F'; // library name length far beyond the block
    ByteReader in(lying);
    EXPECT_THROW(CheckSchemeFileHead(in), SchemeFormatError);
    SetSchemeStreamVersion(SchemeFileVersion);
}

TEST(SchemeFileHead, KnownVersions)
{
    // Only exact matches count, so a leading blank or an empty string is not a known version.
    EXPECT_TRUE(IsKnownSchemeVersion("00001"));
    EXPECT_TRUE(IsKnownSchemeVersion("00002"));
    EXPECT_TRUE(IsKnownSchemeVersion("00003"));
    EXPECT_FALSE(IsKnownSchemeVersion("00004"));
    EXPECT_FALSE(IsKnownSchemeVersion(" 00003"));
    EXPECT_FALSE(IsKnownSchemeVersion(""));
}

} // namespace
} // namespace tevra::exchange
