// The layout of a text block: its frame corners around the vertex and its widest line.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/document/TextParams.h"

#include <array>

namespace tevra::model {

// The margin between the frame and the lines, in pixels.
inline constexpr int32_t kTextMargin = 3;

struct DTextLayout {
    // Relative to the vertex's screen position: top-left, bottom-left, bottom-right, top-right of
    // the unturned block, after the anchor offset and the turn.
    std::array<PixelPoint, 4> corners{};
    int16_t widestLine = -1; // index of the first widest line; -1 when none
};

// Lays the text out with the font currently on the canvas.
DTextLayout LayOutText(const DTextParams& params, const Canvas& canvas);

// The point turned about the centre by the angle (radians), counter-clockwise as seen on a
// screen whose y grows downwards.
PixelPoint TurnAboutScreen(PixelPoint point, PixelPoint centre, double radians);

// A text angle (tenths of a degree) in radians.
double TextAngleRadians(int32_t tenthsOfDegree);

// True when the point lies inside the closed figure of the four corners (vertical crossings).
bool FrameContains(const std::array<PixelPoint, 4>& frame, PixelPoint point);

} // namespace tevra::model
