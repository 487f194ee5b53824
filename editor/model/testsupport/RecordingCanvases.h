// Canvases for the model tests that keep what was drawn on them instead of drawing it.
#pragma once

#include "editor/model/core/NullCanvas.h"

#include <utility>
#include <vector>

namespace tevra::model::testing {

// Keeps the rectangles drawn.
class RectangleRecorder : public NullCanvas {
public:
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        rectangles.push_back({left, top, right, bottom});
    }
    std::vector<PixelRect> rectangles;
};

// Keeps the lines drawn, as pairs of pixel points.
class LineRecorder : public NullCanvas {
public:
    void moveTo(int32_t x, int32_t y) override { at = {x, y}; }
    void lineTo(int32_t x, int32_t y) override
    {
        lines.push_back({at, {x, y}});
        at = {x, y};
    }
    PixelPoint at;
    std::vector<std::pair<PixelPoint, PixelPoint>> lines;
};

} // namespace tevra::model::testing
