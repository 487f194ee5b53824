// Texts between a field (bytes in code page 866) and a control (Unicode).
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tevra::cards {

QString OemToQString(std::string_view oem);
std::string QStringToOem(const QString& text);
// A UTF-8 text of the program (captions, messages) as a QString.
inline QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tevra::cards
