// The sizes the file lists show, worked out by hand: bytes below 1024 with the Russian word's
// plural form, then two decimals of the largest unit of 1024 reached.
#include "gui/qtsupport/FileListColumns.h"

#include <gtest/gtest.h>

namespace {

TEST(FileListColumns, RussianFileSizes)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 байт"},           {1, "1 байт"},
        {3, "3 байта"},          {5, "5 байт"},
        {11, "11 байт"},         {12, "12 байт"},
        {21, "21 байт"},         {22, "22 байта"},
        {112, "112 байт"},       {1023, "1\u00a0023 байта"},
        {1024, "1,00 КБ"},       {5000, "4,88 КБ"},          // 5000 / 1024 = 4.8828
        {3000000, "2,86 МБ"},                                // 3000000 / 1048576 = 2.8610
        {1073741824, "1,00 ГБ"}, {5000000000000, "4,55 ТБ"}, // 5e12 / 1024^4 = 4.5475
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(tevra::gui::RussianFileSize(bytes), QString::fromUtf8(text)) << bytes;
}

} // namespace
