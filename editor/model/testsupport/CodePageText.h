// The text of a table field in the tests: the tables hold their texts in the OEM code page.
#pragma once

#include "platform/codepage/CodePage.h"

#include <string>

namespace tevra::model::testing {

inline std::string oemText(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

} // namespace tevra::model::testing
