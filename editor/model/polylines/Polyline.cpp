// DPolyline: creation, the stored record with the objects on it, the list of objects on it,
// bounds and frame rectangles.
#include "editor/model/polylines/Polyline.h"

#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <algorithm>

namespace tevra::model {

int32_t DPolyline::HitSegmentIndex = 0;
double DPolyline::HitSegmentRatio = 0.5;
int32_t DPolyline::HitIndex = 0;

namespace {

// The fewest bytes a stored entity record can take: its framing and common data, the caption
// flag and the link count.
constexpr size_t kSmallestEntityRecord = 8 + 26 + 1 + 4;

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// An index rectangle (reference point at the screen centre) in the document's view pixels.
PixelRect indexToView(const PixelRect& r, const DShape& shape)
{
    const PixelPoint o = shape.view().originOffset();
    return {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

} // namespace

DPolyline::~DPolyline()
{
    // An object freed here must not find itself on the list any more.
    std::vector<DEntity*> objects;
    objects.swap(InLineObjects_);
    for (DEntity* object : objects)
        delete object;
}

// --- creation and storage ------------------------------------------------------------------

void DPolyline::create(EntityDocument& document, DEntityParams params)
{
    const WorldPoint press = params.vertices.empty() ? WorldPoint{} : params.vertices.front();
    params.vertices.assign(2, press);
    params.kind = kind();
    DEntity::create(document, std::move(params));
    setState(kStateSelected, false);
}

void DPolyline::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DEntity::createFromParams(document, params);
    this->params().kind = kind();
    buildKeyPoints();
    calcBounds();
}

void DPolyline::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    DEntity::createFromStream(shape, params, in);
    buildKeyPoints();
    calcBounds();
    const int32_t count = in.readInt32();
    if (count < 0 || static_cast<size_t>(count) > in.remaining() / kSmallestEntityRecord)
        throw SilentAbort("count of objects on a polyline does not fit the stream");
    for (int32_t i = 0; i < count; ++i) {
        DEntityParams objectParams = document.readEntityParams(in);
        // Only objects on pipes sit on a polyline; anything else is a damaged record.
        if (objectParams.kind != kKindInLineObject)
            throw SilentAbort("a polyline carries an entity that is not an object on a pipe");
        std::unique_ptr<DEntity> object = document.makeEntity(objectParams.kind);
        if (!object)
            throw SilentAbort("objects on pipes are not known to the reader");
        object->createFromStream(shape, objectParams, in);
        DEntity& placed = *object;
        AppendInLineObject(std::move(object));
        placed.attachToOwner(shape, *this);
    }
}

void DPolyline::saveToStream(tevra::ByteWriter& out) const
{
    DEntity::saveToStream(out);
    out.writeInt32(static_cast<int32_t>(InLineObjects_.size()));
    for (const DEntity* object : InLineObjects_)
        object->saveToStream(out);
}

// --- class constants -------------------------------------------------------------------------

int32_t DPolyline::SegmentCount() const
{
    const int32_t n = static_cast<int32_t>(vertices().size());
    return IsClosed() ? n : std::max(n - 1, 0);
}

bool DPolyline::HasEnoughPoints() const
{
    return static_cast<int32_t>(vertices().size()) > MinPointCount();
}

bool DPolyline::IsEditing() const
{
    for (int bit : {kStateVertexMove, kStateSegmentHandle, kStateMoving, kStateFrameHandle, kStateRotating})
        if (testState(bit))
            return true;
    return false;
}

// --- objects on it -------------------------------------------------------------------------

void DPolyline::AppendInLineObject(std::unique_ptr<DEntity> object)
{
    InLineObjects_.push_back(object.release());
}

void DPolyline::RemoveInLineObject(const DEntity* object)
{
    auto found = std::find(InLineObjects_.begin(), InLineObjects_.end(), object);
    if (found != InLineObjects_.end())
        InLineObjects_.erase(found);
}

// --- geometry ------------------------------------------------------------------------------

void DPolyline::calcBounds()
{
    if (vertices().empty())
        return;
    const WorldBounds bounds = BoundsOf(vertices());
    setWorldBounds(bounds.topLeft, bounds.bottomRight);
}

void DPolyline::calcScreenBounds(const DShape& shape)
{
    const int32_t widen = (penWidth() - 1) / 2;
    const PixelPoint a = shape.WorldToScreen(boundsTopLeft());
    const PixelPoint b = shape.WorldToScreen(boundsBottomRight());
    const PixelRect r{a.x - widen, a.y - widen, b.x + widen, b.y + widen};
    setScreenRect(r);
    setState(kStateDrawable, r.right - r.left > 1 || r.bottom - r.top > 1);
}

PixelRect DPolyline::getIndexBounds() const
{
    if (!boundRecord())
        return {};
    const PixelRect r = DEntity::getIndexBounds();
    return {r.left - 9, r.top - 9, r.right + 9, r.bottom + 9};
}

PixelRect DPolyline::FrameRect(const DShape& shape) const
{
    const PixelPoint a = shape.WorldToScreen(boundsTopLeft());
    const PixelPoint b = shape.WorldToScreen(boundsBottomRight());
    return {a.x - 9, a.y - 9, b.x + 9, b.y + 9};
}

PixelRect DPolyline::RedrawRect(DShape& shape) const
{
    PixelRect r = FrameRect(shape);
    // The objects' and the caption's index rectangles are taken into view pixels, the frame's
    // coordinates, so the area stays right when the view is scrolled.
    for (DEntity* object : InLineObjects_)
        r = unite(r, indexToView(object->calcIndexBounds(shape), shape));
    if (caption())
        r = unite(r, indexToView(caption()->calcIndexBounds(shape), shape));
    return r;
}

void DPolyline::StoreAndPlace(DShape& shape)
{
    storeKeyPoints();
    for (DEntity* object : InLineObjects_)
        object->placeOnOwner(shape);
    if (caption() && caption()->kind() == kKindInLineResText)
        caption()->placeOnOwner(shape);
}

} // namespace tevra::model
