// The DXF group lines and the colour tables: numbers as CAD programs read them whatever the
// locale, and each table entry written as red, green, blue as a person reads the table.
#include "editor/exchange/dxf/DxfColors.h"
#include "editor/exchange/dxf/DxfWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <tuple>
#include <vector>

namespace tevra::dxf {
namespace {

// Red goes in the low byte, green in the next byte and blue in the third. The colour functions are
// checked against values packed this way.
uint32_t rgb(int red, int green, int blue)
{
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

TEST(DxfWriter, RealsInShortestGeneralFormWithAPoint)
{
    // At most 15 significant digits, so 1/3 gives fifteen threes. There are no trailing zeros or
    // point on whole numbers, negative zero prints as "0", and very small values use an exponent.
    const std::vector<std::pair<double, std::string>> cases = {
        {1100000.0, "1100000"},
        {0.25, "0.25"},
        {-3.5, "-3.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e-20, "1e-20"},
        {90.0, "90"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatDxfReal(value), text) << value;
}

TEST(DxfWriter, LocaleWithCommaChangesNothing)
{
    // The name is copied, because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    // A Russian locale is tried first, then a German one. Both use a decimal comma. If neither is
    // installed, the test is skipped.
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string text = FormatDxfReal(2.5);
    // The earlier locale is restored before the check, so later tests run under it whatever the
    // result.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5");
}

TEST(DxfWriter, GroupLinesAndTheBlockEnd)
{
    DxfWriter out;
    out.text(0, "SECTION");
    out.integer(70, 64);
    out.real(40, 2.5);
    out.endBlock();
    out.layerAndColour(0, rgb(255, 0, 0));
    out.layerAndColour(5, rgb(255, 0, 0));
    // Codes carry two leading blanks, but the end of a block is written as a bare "0". Layer 0 is
    // written with colour number 0, while layer 5 is written as PIPES with red's index 1.
    EXPECT_EQ(out.bytes(), "  0\r\nSECTION\r\n  70\r\n64\r\n  40\r\n2.5\r\n0\r\nENDBLK\r\n"
                           "  8\r\n0\r\n  62\r\n0\r\n  8\r\nPIPES\r\n  62\r\n1\r\n");
}

TEST(DxfColors, ExportTable)
{
    // Each row is red, green, blue and then the index. Colours with no entry in the table, such as
    // (1, 2, 3) and (255, 128, 0), give index 0.
    const std::vector<std::tuple<int, int, int, int>> table = {
        {0, 0, 0, 250},     {128, 0, 0, 244},   {255, 0, 0, 1},       {0, 128, 0, 84},      {128, 128, 0, 54},
        {0, 255, 0, 3},     {255, 255, 0, 2},   {0, 0, 128, 164},     {255, 255, 255, 255}, {128, 0, 128, 224},
        {255, 0, 128, 230}, {0, 128, 128, 135}, {128, 128, 128, 252}, {192, 192, 192, 254}, {0, 0, 255, 5},
        {255, 0, 255, 6},   {0, 255, 255, 4},   {1, 2, 3, 0},         {255, 128, 0, 0},
    };
    for (const auto& [r, g, b, index] : table)
        EXPECT_EQ(DxfColorIndex(rgb(r, g, b)), index) << r << "," << g << "," << b;
}

TEST(DxfColors, ImportTable)
{
    // Each row is the index and then red, green, blue. Index 7, index 0 and index 256 all give
    // white.
    const std::vector<std::tuple<int, int, int, int>> table = {
        {1, 255, 0, 0},       {2, 255, 255, 0},   {3, 0, 255, 0},     {4, 0, 255, 255},     {5, 0, 0, 255},
        {6, 255, 0, 255},     {54, 128, 128, 0},  {84, 0, 128, 0},    {135, 0, 128, 128},   {164, 0, 0, 128},
        {224, 128, 0, 128},   {230, 255, 0, 128}, {244, 128, 0, 0},   {250, 0, 0, 0},       {252, 128, 128, 128},
        {254, 192, 192, 192}, {7, 255, 255, 255}, {0, 255, 255, 255}, {256, 255, 255, 255},
    };
    for (const auto& [index, r, g, b] : table)
        EXPECT_EQ(DxfColorToColor(index), rgb(r, g, b)) << index;
}

} // namespace
} // namespace tevra::dxf
