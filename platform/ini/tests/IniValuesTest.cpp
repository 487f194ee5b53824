// Typed INI values: what parses, what falls back to the default.
#include "platform/ini/IniValues.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

TEST(IniValues, Integers)
{
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"15", 15},
        {"-3", -3},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"5x", std::nullopt},
        {"$", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        int32_t value = 0;
        const bool ok = parseIniInteger(text, value);
        EXPECT_EQ(ok, expected.has_value()) << text;
        if (ok && expected) {
            EXPECT_EQ(value, *expected) << text;
        }
    }
}

TEST(IniValues, Floats)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},
        {"1,5", 1.5},
        {"-0.25", -0.25},
        {"+2", 2.0},
        {"1e-3", 0.001},
        {"7", 7.0},
        {"", std::nullopt},
        {"1.0.0", std::nullopt},
        {"1,000.5", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        double value = 0;
        const bool ok = parseIniFloat(text, value);
        EXPECT_EQ(ok, expected.has_value()) << text;
        if (ok && expected) {
            EXPECT_DOUBLE_EQ(value, *expected) << text;
        }
    }
}

TEST(IniValues, ReadersFallBackAndWritersRoundTrip)
{
    IniDocument ini = IniDocument::parse("[Common]\nA=x\nB=0\nC=2\nD=1,25\n");
    EXPECT_EQ(readIniInteger(ini, "Common", "A", 15), 15);
    EXPECT_EQ(readIniInteger(ini, "Common", "Missing", 15), 15);
    EXPECT_FALSE(readIniBool(ini, "Common", "B", true));
    EXPECT_TRUE(readIniBool(ini, "Common", "C", false));
    EXPECT_TRUE(readIniBool(ini, "Common", "A", true));
    EXPECT_DOUBLE_EQ(readIniFloat(ini, "Common", "D", 1.0), 1.25);
    EXPECT_EQ(readIniString(ini, "Common", "Missing", "dflt"), "dflt");

    writeIniInteger(ini, "Common", "A", -42);
    writeIniBool(ini, "Common", "B", true);
    writeIniFloat(ini, "Common", "D", 0.1);
    EXPECT_EQ(readIniInteger(ini, "Common", "A", 0), -42);
    EXPECT_TRUE(readIniBool(ini, "Common", "B", false));
    EXPECT_EQ(readIniFloat(ini, "Common", "D", 0), 0.1);
    EXPECT_EQ(ini.value("Common", "D"), "0.1");
}

} // namespace
} // namespace tevra
