// The parameters a new text or caption starts with.
#pragma once

#include "editor/model/document/TextParams.h"

namespace tevra::model {

class DShape;

// The height, anchor and reference scale of a text when the window gives no parameters.
inline constexpr int16_t kDefaultTextHeight = 16;
inline constexpr uint8_t kDefaultTextAnchor = 2;

// The window's preset parameters (with no lines) when an operation set them; otherwise the text
// dialog's current parameters with its lines at the document's current scale; without either,
// height 16, anchor 2 (bottom-left) at the document's current scale.
DTextParams InitTextParams(const DShape& shape);

} // namespace tevra::model
