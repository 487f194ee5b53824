// OEM/ANSI text conversion that leaves blank texts alone.
#include "editor/common/CodePageText.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace tevra {

namespace {

// Empty, or nothing but blanks and control characters.
bool isBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

std::string OemToAnsiStr(std::string_view text)
{
    return isBlankText(text) ? std::string(text) : oemToAnsi(text);
}

std::string AnsiToOemStr(std::string_view text)
{
    return isBlankText(text) ? std::string(text) : ansiToOem(text);
}

} // namespace tevra
