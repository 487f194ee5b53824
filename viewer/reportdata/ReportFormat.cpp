// Report text helpers (see ReportFormat.h).
#include "ReportFormat.h"

#include "platform/codepage/CodePage.h"

namespace viewer {

std::string Ansi(std::string_view utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

std::string RightAligned(std::int64_t value, int width)
{
    std::string text = std::to_string(value);
    // Only pads. A text already at or above the width, e.g. -12345 at width 4, comes back whole.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FirstChars(const std::string& text, std::size_t count)
{
    // Cuts bytes, not characters, which fits the one-byte code page texts.
    return text.size() > count ? text.substr(0, count) : text;
}

} // namespace viewer
