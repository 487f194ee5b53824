// The pieces of editing a text with the select tool that do not depend on the mouse: the angle a
// rotation leaves and the anchor change of a caption to the frame corner nearest the pointer.
#pragma once

#include "editor/model/texts/ResText.h"

namespace tevra::model {

// The angle (tenths of a degree) after turning by the drag turn value (radians, counter-clockwise
// on screen): nearest(angle - turn x 1800 / pi); a magnitude above 3600 is reduced modulo 3600
// keeping its sign.
int16_t RotatedTextAngle(int32_t angle, double turnRadians);

// The corner anchors of a caption's frame corners in layout order (top-left, bottom-left,
// bottom-right, top-right); -1 for an anchor that is no corner.
int CornerOfAnchor(uint8_t anchor);
inline constexpr uint8_t kCornerAnchors[4] = {0, 2, 8, 6};

// The anchor of the frame corner nearest to the screen point (the first of equal distances).
uint8_t NearestCornerAnchor(const DResText& caption, const DShape& shape, PixelPoint point);

// Moves the caption's vertex to the corner of the anchor so that its frame stays where it was
// and makes it the anchor; false, and nothing changed, when the anchor is the current one.
bool ChangeCaptionAnchor(DResText& caption, DShape& shape, uint8_t anchor);

} // namespace tevra::model
