// Moving, turning and resizing every entity of a shape at once in world units: the point rules
// (how one vertex turns about a centre or follows a resized frame) and their use on the two forms
// of moving shape. A selection shape (a frozen copy of the selection) holds entities of the
// scheme: a vertex joined to another entity's key point follows that key point instead of moving
// by itself, and the pipes attached to moved objects are re-stored. A full shape (a fragment's
// own shape) moves every entity of every layer. Both recurse into the own shapes of the inserted
// fragments they hold.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>

namespace tevra::model {

class DShape;
class DMovingShape;

// A frame resize: the old frame's corners (first = top left: smaller x, larger y; second =
// bottom right), the width and height changes, the dragged handle (kind 1 or 2 a side, any other
// value a corner) and its edge flags (1 left, 2 right, 4 top, 8 bottom).
struct FrameResize {
    WorldPoint oldFirst;
    WorldPoint oldSecond;
    int32_t widthChange = 0;
    int32_t heightChange = 0;
    int32_t handleKind = 0;
    uint8_t handleFlags = 0;
};

// The distances of a vertex from the frame edges that stay put for the handle: the part of the
// change the vertex takes is its distance over the old width (height). A flag combination no
// handle makes gives 0.
WorldPoint ResizeDistances(WorldPoint vertex, const FrameResize& resize);
// The vertex after the resize: x + Round(dx / W * widthChange) when W is not 0, likewise y.
WorldPoint ResizeVertex(WorldPoint vertex, const FrameResize& resize);
// A text's height in a frame whose height goes from |H| to newHeight; unchanged when H is 0.
int16_t ResizeTextHeight(int16_t height, int32_t newFrameHeight, const FrameResize& resize);

// The vertex turned about the centre by theta radians (the screen's sense of rotation), rounded
// half to even.
WorldPoint RotateVertex(WorldPoint vertex, WorldPoint centre, double theta);
// The angle a turn by `point` about `centre` makes, after the point is straightened against the
// centre as a drawn segment is; `straightened` receives the straightened point.
double RotationAngle(const DShape& owner, WorldPoint point, WorldPoint centre, WorldPoint* straightened = nullptr);

// A full shape: every vertex of every entity of every layer (captions and objects on pipes
// included) moved; key points are left alone (they are synchronised when the shape is merged).
void OffsetFullShape(DShape& shape, int32_t dx, int32_t dy);
// A full shape turned: every vertex (and its key point) turned; texts on the text layer and
// objects on the objects layer turn their own angle back by theta.
void RotateFullShape(DShape& shape, double theta, WorldPoint centre);

// What a frame resize of a shape needs beyond the point rule: the resize offset and the frame
// rectangle a proportional construction is scaled by when one of the changes is 0 (side handles
// of a selection frame), and the new corners, whose height gives texts their new height.
struct ShapeScaleArgs {
    FrameResize resize;
    WorldPoint resizeOffset;
    WorldBounds frame; // left/top in topLeft, right/bottom in bottomRight (world units)
    WorldPoint newFirst;
    WorldPoint newSecond;
};

// The shape moved by (dx, dy).
void ShapeOffset(DMovingShape& shape, int32_t dx, int32_t dy);
// The shape turned about the centre by the direction from the centre to the point, the point
// straightened against the centre first.
void ShapeRotate(DMovingShape& shape, WorldPoint point, WorldPoint centre);
// The shape resized from the old frame corners to the new ones.
void ShapeScale(DMovingShape& shape, const ShapeScaleArgs& args);

} // namespace tevra::model
