// The point rules of moving, turning and resizing shapes, and their use on full shapes.
#include "editor/model/selection/ShapeTransforms.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Straighten.h"
#include "editor/model/texts/Text.h"

#include <cmath>
#include <numbers>

namespace tevra::model {

namespace {

int32_t RoundToInt(double value)
{
    // nearbyint uses the current rounding mode; under the default, halves go to even, so 2.5 gives
    // 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

bool Has(uint8_t flags, uint8_t bit)
{
    return (flags & bit) != 0;
}

// These are bits of handleFlags; a corner handle combines two, e.g. top-right is kTop|kRight = 6.
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kTop = 4;
constexpr uint8_t kBottom = 8;

// The layer of free texts (captions live on layers of their own and keep their angle).
constexpr int kTextLayer = defaultLayerOfKind(kKindText);

// Every vertex of every entity of every layer the shape owns (the derived layers list entities
// owned elsewhere and are skipped).
template <class Visit>
void ForEachEntity(DShape& shape, Visit visit)
{
    for (int number = 0; number < kLayerCount; ++number) {
        if (isDerivedLayer(number))
            continue;
        // Null entries are skipped.
        for (DEntity* entity : shape.layer(number).entities())
            if (entity)
                visit(number, *entity);
    }
}

} // namespace

WorldPoint ResizeDistances(WorldPoint v, const FrameResize& r)
{
    const int32_t x1 = r.oldFirst.x;
    const int32_t y1 = r.oldFirst.y;
    const int32_t x2 = r.oldSecond.x;
    const int32_t y2 = r.oldSecond.y;
    const uint8_t f = r.handleFlags;
    // Handle kinds 1 and 2 are side handles here and use the first flag found set; any other kind
    // needs a corner pair. Unmatched flags give {0,0}, so the vertex does not move.
    if (r.handleKind == 1 || r.handleKind == 2) {
        if (Has(f, kLeft))
            return {x2 - v.x, y1 - v.y};
        // Distances run from the side opposite the handle: with a right handle and a frame x from
        // 0 to 100, a vertex at x=50 gives d.x=50.
        if (Has(f, kRight))
            return {v.x - x1, v.y - y1};
        if (Has(f, kTop))
            return {v.x - x1, v.y - y2};
        if (Has(f, kBottom))
            return {x1 - v.x, y1 - v.y};
        return {0, 0};
    }
    if (Has(f, kTop) && Has(f, kRight))
        return {v.x - x1, v.y - y2};
    if (Has(f, kTop) && Has(f, kLeft))
        return {v.x - x2, v.y - y2};
    if (Has(f, kBottom) && Has(f, kLeft))
        return {x2 - v.x, y1 - v.y};
    if (Has(f, kBottom) && Has(f, kRight))
        return {x1 - v.x, y1 - v.y};
    return {0, 0};
}

WorldPoint ResizeVertex(WorldPoint v, const FrameResize& r)
{
    const WorldPoint d = ResizeDistances(v, r);
    const int32_t width = r.oldSecond.x - r.oldFirst.x;
    // oldFirst is the top-left corner with world y upward, so both values are positive for a
    // proper frame.
    const int32_t height = r.oldFirst.y - r.oldSecond.y;
    WorldPoint moved = v;
    if (width != 0)
        moved.x += RoundToInt(static_cast<double>(d.x) / width * r.widthChange);
    if (height != 0)
        moved.y += RoundToInt(static_cast<double>(d.y) / height * r.heightChange);
    return moved;
}

int16_t ResizeTextHeight(int16_t height, int32_t newFrameHeight, const FrameResize& r)
{
    const int32_t oldHeight = std::abs(r.oldFirst.y - r.oldSecond.y);
    if (oldHeight == 0)
        return height;
    // The height is scaled by the frame's height ratio: height 30, old frame 100 and new frame 150
    // give 45. A zero old height keeps the height.
    return static_cast<int16_t>(RoundToInt(static_cast<double>(std::abs(newFrameHeight)) * height / oldHeight));
}

WorldPoint RotateVertex(WorldPoint v, WorldPoint c, double theta)
{
    // The vertex keeps its distance r from c while its angle phi around c grows by theta; each
    // coordinate is rounded.
    const double phi = VectorAngleScreen(v.x, v.y, c.x, c.y);
    const double r = std::hypot(static_cast<double>(v.x) - c.x, static_cast<double>(v.y) - c.y);
    return {c.x + RoundToInt(std::cos(phi + theta) * r), c.y - RoundToInt(std::sin(phi + theta) * r)};
}

double RotationAngle(const DShape& owner, WorldPoint point, WorldPoint centre, WorldPoint* straightened)
{
    // The point is straightened in two passes: first the whole point, then a point with the first
    // pass's x and the original y. The result joins first.x with second.y.
    const WorldPoint first = StraightenToAxis(centre, point, StraightenToleranceFor(owner, centre, point));
    const WorldPoint across{first.x, point.y};
    const WorldPoint second = StraightenToAxis(centre, across, StraightenToleranceFor(owner, centre, across));
    const WorldPoint result{first.x, second.y};
    // The straightened point is reported only when the caller asks for it.
    if (straightened)
        *straightened = result;
    return VectorAngleScreen(result.x, result.y, centre.x, centre.y);
}

void OffsetFullShape(DShape& shape, int32_t dx, int32_t dy)
{
    ForEachEntity(shape, [&](int, DEntity& entity) {
        // Only the vertices shift by (dx, dy).
        for (WorldPoint& p : entity.vertices()) {
            p.x += dx;
            p.y += dy;
        }
    });
}

void RotateFullShape(DShape& shape, double theta, WorldPoint centre)
{
    ForEachEntity(shape, [&](int number, DEntity& entity) {
        auto& keyPoints = entity.keyPoints();
        PointArray& vertices = entity.vertices();
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = RotateVertex(vertices[i], centre, theta);
            // Key point i follows vertex i where that key point exists and has a position.
            if (i < keyPoints.size() && keyPoints[i] && keyPoints[i]->position)
                *keyPoints[i]->position = vertices[i];
        }
        // Free texts turn by theta in tenths of a degree: a theta of pi/2 subtracts 900. Captions
        // on other layers keep their angle.
        if (auto* text = dynamic_cast<DText*>(&entity); text && number == kTextLayer)
            text->textParams().angle =
                static_cast<int16_t>(text->textParams().angle - RoundToInt(theta * 180.0 / std::numbers::pi * 10.0));
        // Objects on the objects layer hold their angle in the same unit as theta and turn by it.
        if (auto* object = dynamic_cast<DObject*>(&entity); object && number == kLayerObjects)
            object->setAngle(static_cast<float>(object->angle() - theta));
    });
}

} // namespace tevra::model
