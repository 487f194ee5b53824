// The point rules of moving, turning and resizing shapes, and their use on selection shapes and
// full shapes.
#include "editor/model/fragments/ShapeTransforms.h"

#include "editor/model/document/MovingShape.h"
#include "editor/model/fragments/Fragment.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/texts/InLineResText.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Straighten.h"
#include "editor/model/texts/Text.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace tevra::model {

namespace {

int32_t RoundToInt(double value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

bool Has(uint8_t flags, uint8_t bit)
{
    return (flags & bit) != 0;
}

constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kTop = 4;
constexpr uint8_t kBottom = 8;

// The layer of free texts (captions live on layers of their own and keep their angle).
constexpr int kTextLayer = defaultLayerOfKind(kKindText);

// Every entity of every layer of a full shape. The captions and the objects on pipes are listed
// on their derived layers only, so each entity is visited once.
template <class Visit>
void ForEachEntity(DShape& shape, Visit visit)
{
    for (int number = 0; number < kLayerCount; ++number)
        for (DEntity* entity : shape.layer(number).entities())
            if (entity)
                visit(number, *entity);
}

bool IsText(const DEntity& entity)
{
    return dynamic_cast<const DText*>(&entity) != nullptr;
}

bool IsJoined(const DEntity& entity, size_t vertex)
{
    const auto& keyPoints = entity.keyPoints();
    return vertex < keyPoints.size() && keyPoints[vertex] && keyPoints[vertex]->connected != nullptr;
}

// Moves the vertices of one entity by the rule: a text all of them; any other entity its free
// vertices, each written into its key point too (a joined vertex follows the key point it is
// joined to). With `freeOnly` false (a full shape) joined vertices move as well.
template <class Rule>
void MoveVertices(DEntity& entity, bool freeOnly, Rule rule)
{
    PointArray& vertices = entity.vertices();
    const bool text = IsText(entity);
    auto& keyPoints = entity.keyPoints();
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!text && freeOnly && IsJoined(entity, i))
            continue;
        vertices[i] = rule(vertices[i]);
        if (!text && i < keyPoints.size() && keyPoints[i] && keyPoints[i]->position)
            *keyPoints[i]->position = vertices[i];
    }
}

// The entries of a selection copy, for membership tests.
using EntrySet = std::unordered_set<const DEntity*>;

// A caption that is not an entry itself follows its owner: its first vertex moves by the rule,
// and a caption on a pipe is placed on its pipe again. Membership of the shape decides, not the
// caption's selected bit: a history record replays the change on its frozen copy whatever is
// selected by then, and must move the caption exactly as the first time.
template <class Rule>
void MoveUnselectedCaption(DShape& owner, const EntrySet& members, DEntity& entity, Rule rule)
{
    DEntity* caption = entity.caption();
    if (!caption || members.count(caption) || caption->vertices().empty())
        return;
    caption->vertices().front() = rule(caption->vertices().front());
    if (auto* onPipe = dynamic_cast<DInLineResText*>(caption))
        onPipe->PlaceOnPipe(owner);
    caption->calcBounds();
}

// The entries of a selection copy that move by themselves (objects on pipes follow their pipes).
std::vector<DEntity*> MovingEntries(DSelectedShape& selection, EntrySet& members)
{
    std::vector<DEntity*> entries;
    for (DEntity* entity : selection.SelectedList()) {
        if (!entity)
            continue;
        members.insert(entity);
        if (entity->kind() != kKindInLineObject)
            entries.push_back(entity);
    }
    return entries;
}

// After the entries moved: the pipes attached to a moved object take their vertices from their
// key points (the objects on them and their captions placed again), and so does every moved
// polyline.
void RestoreAttachedPolylines(DShape& owner, const std::vector<DEntity*>& entries)
{
    for (DEntity* entity : entries) {
        if (entity->kind() == kKindObject && !entity->keyPoints().empty()) {
            for (DKeyPoint* attached : entity->keyPoints().front()->attached) {
                DEntity* follower = attached ? attached->owner : nullptr;
                if (!follower)
                    continue;
                if (auto* polyline = dynamic_cast<DPolyline*>(follower))
                    polyline->StoreAndPlace(owner);
            }
        }
        if (auto* polyline = dynamic_cast<DPolyline*>(entity))
            polyline->StoreAndPlace(owner);
        entity->calcBounds();
    }
}

// The own shape of every inserted fragment on layer 12 of a full shape.
template <class Visit>
void ForEachNestedShape(DShape& shape, Visit visit)
{
    for (DEntity* entity : shape.layer(kLayerInsertions).entities())
        if (DMovingShape* nested = entity ? InsertedFragmentShape(*entity) : nullptr)
            visit(*nested);
}

int16_t TurnedTextAngle(int16_t angle, double theta)
{
    return static_cast<int16_t>(angle - RoundToInt(theta * 180.0 / std::numbers::pi * 10.0));
}

} // namespace

WorldPoint ResizeDistances(WorldPoint v, const FrameResize& r)
{
    const int32_t x1 = r.oldFirst.x;
    const int32_t y1 = r.oldFirst.y;
    const int32_t x2 = r.oldSecond.x;
    const int32_t y2 = r.oldSecond.y;
    const uint8_t f = r.handleFlags;
    if (r.handleKind == 1 || r.handleKind == 2) {
        if (Has(f, kLeft))
            return {x2 - v.x, y1 - v.y};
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

namespace {

// The point rule with the width, height and changes given (a proportional construction in a
// selection resized by a side handle uses the frame's and the resize offset).
WorldPoint ResizeVertexBy(WorldPoint v, const FrameResize& r, int64_t width, int64_t height, WorldPoint change)
{
    const WorldPoint d = ResizeDistances(v, r);
    WorldPoint moved = v;
    if (width != 0)
        moved.x += RoundToInt(static_cast<double>(d.x) / static_cast<double>(width) * change.x);
    if (height != 0)
        moved.y += RoundToInt(static_cast<double>(d.y) / static_cast<double>(height) * change.y);
    return moved;
}

} // namespace

WorldPoint ResizeVertex(WorldPoint v, const FrameResize& r)
{
    return ResizeVertexBy(v, r, static_cast<int64_t>(r.oldSecond.x) - r.oldFirst.x,
                          static_cast<int64_t>(r.oldFirst.y) - r.oldSecond.y, {r.widthChange, r.heightChange});
}

int16_t ResizeTextHeight(int16_t height, int32_t newFrameHeight, const FrameResize& r)
{
    const int32_t oldHeight = std::abs(r.oldFirst.y - r.oldSecond.y);
    if (oldHeight == 0)
        return height;
    return static_cast<int16_t>(RoundToInt(static_cast<double>(std::abs(newFrameHeight)) * height / oldHeight));
}

WorldPoint RotateVertex(WorldPoint v, WorldPoint c, double theta)
{
    const double phi = VectorAngleScreen(v.x, v.y, c.x, c.y);
    const double r = std::hypot(static_cast<double>(v.x) - c.x, static_cast<double>(v.y) - c.y);
    return {c.x + RoundToInt(std::cos(phi + theta) * r), c.y - RoundToInt(std::sin(phi + theta) * r)};
}

double RotationAngle(const DShape& owner, WorldPoint point, WorldPoint centre, WorldPoint* straightened)
{
    const WorldPoint result = StraightenTwice(owner, centre, point);
    if (straightened)
        *straightened = result;
    return VectorAngleScreen(result.x, result.y, centre.x, centre.y);
}

void OffsetFullShape(DShape& shape, int32_t dx, int32_t dy)
{
    ForEachEntity(shape, [&](int, DEntity& entity) {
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
            if (i < keyPoints.size() && keyPoints[i] && keyPoints[i]->position)
                *keyPoints[i]->position = vertices[i];
        }
        if (auto* text = dynamic_cast<DText*>(&entity); text && number == kTextLayer)
            text->textParams().angle = TurnedTextAngle(text->textParams().angle, theta);
        if (auto* object = dynamic_cast<DObject*>(&entity); object && number == kLayerObjects)
            object->setAngle(static_cast<float>(object->angle() - theta));
    });
}

// --- offset ----------------------------------------------------------------------------------

void ShapeOffset(DMovingShape& shape, int32_t dx, int32_t dy)
{
    const auto by = [dx, dy](WorldPoint p) { return WorldPoint{p.x + dx, p.y + dy}; };
    if (auto* selection = dynamic_cast<DSelectedShape*>(&shape)) {
        DShape& owner = selection->owner();
        EntrySet members;
        const std::vector<DEntity*> entries = MovingEntries(*selection, members);
        for (DEntity* entity : entries) {
            MoveVertices(*entity, true, by);
            MoveUnselectedCaption(owner, members, *entity, by);
            if (DMovingShape* nested = InsertedFragmentShape(*entity))
                ShapeOffset(*nested, dx, dy);
        }
        RestoreAttachedPolylines(owner, entries);
        return;
    }
    OffsetFullShape(shape, dx, dy);
    ForEachNestedShape(shape, [&](DMovingShape& nested) { ShapeOffset(nested, dx, dy); });
}

// --- rotation --------------------------------------------------------------------------------

void ShapeRotate(DMovingShape& shape, WorldPoint point, WorldPoint centre)
{
    WorldPoint straightened;
    const double theta = RotationAngle(shape.owner(), point, centre, &straightened);
    const auto turn = [&](WorldPoint p) { return RotateVertex(p, centre, theta); };
    if (auto* selection = dynamic_cast<DSelectedShape*>(&shape)) {
        DShape& owner = selection->owner();
        EntrySet members;
        const std::vector<DEntity*> entries = MovingEntries(*selection, members);
        for (DEntity* entity : entries) {
            MoveVertices(*entity, true, turn);
            if (auto* object = dynamic_cast<DObject*>(entity); object && entity->kind() == kKindObject)
                object->setAngle(static_cast<float>(object->angle() - theta));
            if (auto* text = dynamic_cast<DText*>(entity);
                text && !(entity->layerNumber() >= 8 && entity->layerNumber() <= 11))
                text->textParams().angle = TurnedTextAngle(text->textParams().angle, theta);
            MoveUnselectedCaption(owner, members, *entity, turn);
            if (DMovingShape* nested = InsertedFragmentShape(*entity))
                ShapeRotate(*nested, straightened, centre);
        }
        RestoreAttachedPolylines(owner, entries);
        return;
    }
    RotateFullShape(shape, theta, centre);
    ForEachNestedShape(shape, [&](DMovingShape& nested) { ShapeRotate(nested, straightened, centre); });
}

// --- scaling ---------------------------------------------------------------------------------

namespace {

// The rule for one entity: a proportional construction in a resize that leaves one direction
// alone is scaled by the frame rectangle and the resize offset, so it keeps its proportions.
auto ScaleRuleFor(const DEntity& entity, const ShapeScaleArgs& args)
{
    const FrameResize& r = args.resize;
    int64_t width = static_cast<int64_t>(r.oldSecond.x) - r.oldFirst.x;
    int64_t height = static_cast<int64_t>(r.oldFirst.y) - r.oldSecond.y;
    WorldPoint change{r.widthChange, r.heightChange};
    if (entity.kind() == kKindProportionalConstruction &&
        std::min(std::abs(r.widthChange), std::abs(r.heightChange)) == 0) {
        width = static_cast<int64_t>(args.frame.bottomRight.x) - args.frame.topLeft.x;
        height = static_cast<int64_t>(args.frame.topLeft.y) - args.frame.bottomRight.y;
        change = args.resizeOffset;
    }
    return [&r, width, height, change](WorldPoint p) { return ResizeVertexBy(p, r, width, height, change); };
}

// Texts take the new frame height in proportion.
void ScaleTextHeight(DEntity& entity, const ShapeScaleArgs& args)
{
    if (auto* text = dynamic_cast<DText*>(&entity))
        text->textParams().height =
            ResizeTextHeight(text->textParams().height, args.newFirst.y - args.newSecond.y, args.resize);
}

} // namespace

void ShapeScale(DMovingShape& shape, const ShapeScaleArgs& args)
{
    if (auto* selection = dynamic_cast<DSelectedShape*>(&shape)) {
        DShape& owner = selection->owner();
        EntrySet members;
        const std::vector<DEntity*> entries = MovingEntries(*selection, members);
        for (DEntity* entity : entries) {
            const auto rule = ScaleRuleFor(*entity, args);
            MoveVertices(*entity, true, rule);
            ScaleTextHeight(*entity, args);
            MoveUnselectedCaption(owner, members, *entity, rule);
            for (DEntity* object : entity->inLineObjects())
                if (object && !object->vertices().empty())
                    object->vertices().front() = rule(object->vertices().front());
            if (DMovingShape* nested = InsertedFragmentShape(*entity))
                ShapeScale(*nested, args);
        }
        RestoreAttachedPolylines(owner, entries);
        return;
    }
    const auto rule = [&args](WorldPoint p) { return ResizeVertex(p, args.resize); };
    ForEachEntity(shape, [&](int, DEntity& entity) {
        MoveVertices(entity, true, rule);
        ScaleTextHeight(entity, args);
    });
    for (DEntity* pipe : shape.layer(kLayerPipes).entities())
        if (pipe)
            pipe->storeKeyPoints();
    ForEachNestedShape(shape, [&](DMovingShape& nested) { ShapeScale(nested, args); });
}

} // namespace tevra::model
