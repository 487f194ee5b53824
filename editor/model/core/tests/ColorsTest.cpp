// The built-in colour schemes and the RGB a colour word paints with.
#include "editor/model/core/Colors.h"

#include <gtest/gtest.h>

namespace tevra::model {
namespace {

// The scheme number is clamped: 7 selects the last scheme, 3, and -1 selects scheme 0 with its
// white background.
TEST(Colors, BuiltInSchemesAreChosenByAClampedNumber)
{
    EXPECT_EQ(builtInShapeColors(0).background, 0xFFFFFFu);
    EXPECT_EQ(builtInShapeColors(0).grid, 0xC0C0C0u);
    EXPECT_EQ(builtInShapeColors(2).substitute, 0x002953u);
    EXPECT_EQ(builtInShapeColors(7).substitute, 0xFFFF00u) << "7 selects scheme 3";
    EXPECT_EQ(builtInShapeColors(-1).background, 0xFFFFFFu);
    // Scheme 1 stores a system colour word rather than an RGB value.
    EXPECT_EQ(builtInShapeColors(1).background, 0x80000005u) << "a system colour";
}

// A colour word holds red in its low byte, so conversion swaps the ends: 0x002953 becomes
// 0x532900.
TEST(Colors, RedIsTheLowByte)
{
    EXPECT_EQ(colourToRgb(0xFF0000), 0x0000FFu) << "$FF0000 is blue";
    EXPECT_EQ(colourToRgb(0x00FFFF), 0xFFFF00u) << "$00FFFF is yellow";
    EXPECT_EQ(colourToRgb(0x002953), 0x532900u) << "RGB 83, 41, 0";
    // A word with the high bit set stands for a system colour and converts to that colour's RGB.
    EXPECT_EQ(colourToRgb(0x80000005), 0xFFFFFFu) << "the window colour";
    EXPECT_EQ(colourToRgb(0x80000010), 0x808080u) << "the button shadow";
}

} // namespace
} // namespace tevra::model
