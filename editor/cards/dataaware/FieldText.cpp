// Code-page conversions at the controls' boundary.
#include "editor/cards/dataaware/FieldText.h"

#include "platform/codepage/CodePage.h"

namespace tevra::cards {

QString OemToQString(std::string_view oem)
{
    // The 866 bytes become UTF-8 first, and the QString is built with an explicit length.
    std::string utf8 = toUtf8(CodePage::Oem866, oem);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToOem(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    // The reverse path: the QString's UTF-8 bytes are converted into code page 866.
    return fromUtf8(CodePage::Oem866, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace tevra::cards
