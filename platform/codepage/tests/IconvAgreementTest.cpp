// Compares every byte of both code pages with glibc iconv, in both directions,
// and the OEM<->ANSI conversion wherever iconv has an exact answer.
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>

namespace tevra {
namespace {

// Converts with iconv; nothing when iconv rejects the input.
std::optional<std::string> iconvConvert(const char* from, const char* to, const std::string& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to << " failed";
        return std::nullopt;
    }
    std::string in = input;
    std::string out(input.size() * 8 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string utf32le(char32_t ch)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((ch >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::optional<char32_t> iconvByteToUnicode(const char* page, int byte)
{
    auto out = iconvConvert(page, "UTF-32LE", std::string(1, static_cast<char>(byte)));
    if (!out || out->size() != 4) {
        return std::nullopt;
    }
    char32_t ch = 0;
    for (int i = 3; i >= 0; --i) {
        ch = (ch << 8) | static_cast<uint8_t>((*out)[i]);
    }
    return ch;
}

struct PageCase {
    CodePage page;
    const char* iconvName;
};

class IconvAgreement : public ::testing::TestWithParam<PageCase> {};

TEST_P(IconvAgreement, EveryByteDecodesLikeIconv)
{
    const PageCase& c = GetParam();
    for (int byte = 0; byte < 256; ++byte) {
        auto expected = iconvByteToUnicode(c.iconvName, byte);
        char32_t ours = byteToUnicode(c.page, static_cast<uint8_t>(byte));
        if (!expected) {
            // glibc leaves CP1251 0x98 unassigned; Windows passes it through as
            // the C1 control U+0098, and so do we. No other byte may differ.
            EXPECT_TRUE(c.page == CodePage::Ansi1251 && byte == 0x98) << "iconv rejects byte " << byte;
            EXPECT_EQ(ours, char32_t{0x98});
            continue;
        }
        EXPECT_EQ(ours, *expected) << c.iconvName << " byte 0x" << std::hex << byte;
    }
}

TEST_P(IconvAgreement, EveryCharacterEncodesLikeIconv)
{
    const PageCase& c = GetParam();
    for (int byte = 0; byte < 256; ++byte) {
        char32_t ch = byteToUnicode(c.page, static_cast<uint8_t>(byte));
        EXPECT_EQ(unicodeToByte(c.page, ch), byte);
        auto expected = iconvConvert("UTF-32LE", c.iconvName, utf32le(ch));
        if (c.page == CodePage::Ansi1251 && byte == 0x98) {
            EXPECT_FALSE(expected.has_value());
            continue;
        }
        ASSERT_TRUE(expected.has_value()) << "iconv cannot encode U+" << std::hex << uint32_t(ch);
        EXPECT_EQ(*expected, std::string(1, static_cast<char>(byte))) << "U+" << std::hex << uint32_t(ch);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, IconvAgreement,
                         ::testing::Values(PageCase{CodePage::Oem866, "CP866"}, PageCase{CodePage::Ansi1251, "CP1251"}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.iconvName);
                         });

// Where iconv converts a byte exactly between the two pages, so must we; where
// iconv refuses (no counterpart), we must substitute something other than the
// original character.
TEST(IconvAgreementOemAnsi, ExactConversionsAgreeWithIconv)
{
    int exactOemToAnsi = 0;
    int exactAnsiToOem = 0;
    for (int byte = 0; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        if (auto expected = iconvConvert("CP866", "CP1251", one)) {
            EXPECT_EQ(oemToAnsi(one), *expected) << "OEM byte 0x" << std::hex << byte;
            ++exactOemToAnsi;
        } else {
            EXPECT_FALSE(hasExactByte(CodePage::Ansi1251, byteToUnicode(CodePage::Oem866, uint8_t(byte))));
        }
        if (auto expected = iconvConvert("CP1251", "CP866", one)) {
            EXPECT_EQ(ansiToOem(one), *expected) << "ANSI byte 0x" << std::hex << byte;
            ++exactAnsiToOem;
        } else {
            EXPECT_FALSE(hasExactByte(CodePage::Oem866, byteToUnicode(CodePage::Ansi1251, uint8_t(byte))));
        }
    }
    // All of ASCII, the 66 Russian letters and the shared signs.
    EXPECT_GE(exactOemToAnsi, 128 + 66 + 8);
    EXPECT_GE(exactAnsiToOem, 128 + 66 + 8);
}

} // namespace
} // namespace tevra
