// An entity's entry in its layer's rectangle index: its rectangle in index coordinates and where
// it stands in the layer's list and in the selection.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>

namespace tevra::model {

// One per entry of a layer's entity list: the entity's rectangle in index coordinates.
struct DBoundRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t entityIndex = 0;    // 0-based index in the layer's entity list
    int32_t selectionIndex = 0; // index in the selection layer
    void setRect(const PixelRect& r)
    {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    PixelRect rect() const { return {left, top, right, bottom}; }
};

} // namespace tevra::model
