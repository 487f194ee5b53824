// Node names and the scheme title are held as bytes of the ANSI code page
// (1251); the windows show them as Qt strings. The two conversions in one
// place.
#pragma once

#include "platform/codepage/CodePage.h"

#include <QString>

#include <string>
#include <string_view>

namespace viewer {

inline QString AnsiToQt(std::string_view ansi)
{
    return QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, ansi));
}

inline std::string QtToAnsi(const QString& text)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, text.toStdString());
}

} // namespace viewer
