// A caption description: which caption an entity carries and the dBASE expressions, one per
// line, that compute its lines from the entity's record. The editor window holds one per
// section, building, object symbol and construction symbol of a heat-network scheme.
#pragma once

#include "editor/model/core/EntityTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::model {

struct DResTextDescription {
    uint8_t captionKind = 9;              // entity kind of the caption: 8 text, 9 result text, 10 on a pipe
    int32_t layer = 10;                   // the caption layer that receives it
    DDatabaseDescription table;           // the table holding the record the lines are computed from
    std::vector<std::string> expressions; // OEM code page
};

// The three-line box shown when a caption expression does not parse (UTF-8).
inline constexpr const char* kCaptionErrorCaption = "Создание надписи над объектом";
std::string CaptionExpressionErrorText(const std::string& oemExpression);

} // namespace tevra::model
