// The straightening of a segment being drawn: a direction close to an axis (or to the preceding
// segment, or at right angles to it) is made exactly that direction. Short segments on screen
// snap from wider angles.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>

namespace tevra::model {

class DShape;

// Direction in degrees chosen by the last straightening; -1 when it changed nothing. Shared by
// every polyline of every window (one entity is drawn at a time).
extern long double StraightenAngle;

// The angle tolerance t in degrees for a segment `screenLength` pixels long on screen:
// the setting A up to 10 pixels, else A * 2 * pixelsPerInch / screenLength (from 45 degrees on
// every direction snaps).
long double StraightenTolerance(int angleSetting, long double screenLength, int32_t pixelsPerInch);

// The tolerance for the segment q->m of the document: the AngleStraighter setting, the
// segment's length in pixels (each axis by its pixels per world unit) and the host screen's
// pixels per inch.
long double StraightenToleranceFor(const DShape& shape, WorldPoint q, WorldPoint m);

// The direction of q->m in degrees, counter-clockwise from +x (world y up), in [0, 360); 0
// when the points coincide.
long double DirectionDegrees(WorldPoint q, WorldPoint m);

// m moved onto the nearest axis direction from q when q->m lies within `tolerance` degrees of
// it (the distance q-m kept); m itself otherwise. Sets StraightenAngle.
WorldPoint StraightenToAxis(WorldPoint q, WorldPoint m, long double tolerance);

// The point straightened against `fixed` in two passes: the first settles its x, the second
// (from the point with that x and its own y) its y. Turning something by the pointer uses it.
WorldPoint StraightenTwice(const DShape& shape, WorldPoint fixed, WorldPoint point);
// The same on paint-box pixels, the tolerance from the length in pixels.
PixelPoint StraightenTwiceOnScreen(const DShape& shape, PixelPoint fixed, PixelPoint point);

// m moved so that q->m continues p->q, or turns from it by 90 or 180 degrees, when it lies within
// `tolerance` degrees of that; m itself otherwise. Sets StraightenAngle.
WorldPoint StraightenToSegment(WorldPoint p, WorldPoint q, WorldPoint m, long double tolerance);

} // namespace tevra::model
