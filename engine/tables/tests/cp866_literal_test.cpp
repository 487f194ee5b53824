// The compile-time code page 866 texts against glibc's iconv.
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace netcalc {
namespace {

// Converts UTF-8 text to code page 866 by running the iconv command. The text goes to printf
// inside single quotes, so the test texts carry no single quote.
std::string iconvToCp866(const std::string& utf8)
{
    const std::string command = "printf '%s' '" + utf8 + "' | iconv -f UTF-8 -t CP866";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    size_t got;
    // fread returns 0 at the end of iconv's output. Each pass appends up to 256 bytes.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

TEST(Cp866Literal, MatchesIconv)
{
    // The full alphabet, Ё and ё included, compares every Cyrillic letter with iconv. The three
    // message texts that follow check whole phrases, with their blanks and Latin letters.
    constexpr Cp866Literal alphabet{u8"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"};
    EXPECT_EQ(std::string(alphabet.view()),
              iconvToCp866("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"));
    EXPECT_EQ(std::string(text::kClearingTable.view()), iconvToCp866(" ЧИСТКА ВЫХОДНЫХ ПОЛЕЙ БАЗЫ "));
    EXPECT_EQ(std::string(text::kPoolLengthRom.view()), iconvToCp866(" Длина массива  ROM "));
    EXPECT_EQ(std::string(text::kTypeConflict.view()), iconvToCp866(" Конфликт с базой по типу параметра"));
}

} // namespace
} // namespace netcalc
