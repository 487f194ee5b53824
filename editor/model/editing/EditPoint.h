// The world point a select-tool edit takes from a mouse position: exact in rotate mode, on the
// grid otherwise.
#pragma once

#include "editor/model/document/Shape.h"

namespace tevra::model {

inline WorldPoint EditPointAt(const DShape& shape, int x, int y)
{
    if (shape.GetRotateMode())
        return shape.ScreenToWorld({x, y});
    return {shape.SnapWorldX(x), shape.SnapWorldY(y)};
}

} // namespace tevra::model
