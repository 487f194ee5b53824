// DInLineResText: the placement record, the anchor point on the owner and the marks and hit
// test that include that point.
#include "editor/model/texts/InLineResText.h"

#include "editor/model/document/Shape.h"
#include "editor/model/document/InLinePlacement.h"
#include "editor/model/document/TextParams.h"

#include <algorithm>
#include <cstdlib>

namespace tevra::model {

// The caption part is read first and the placement after it. This order must match saveToStream,
// or the stream goes out of step.
void DInLineResText::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    DResText::createFromStream(shape, params, in);
    placement_ = ReadInLinePlacementFor(shape, in);
}

void DInLineResText::saveToStream(tevra::ByteWriter& out) const
{
    DResText::saveToStream(out);
    WriteInLinePlacement(out, placement_);
}

// The owner must be set first, since PlaceOnPipe does nothing without one.
void DInLineResText::attachToOwner(DShape& shape, DEntity& owner)
{
    setOwner(&owner);
    PlaceOnPipe(shape);
}

void DInLineResText::PlaceOnPipe(const DShape& shape)
{
    // With no owner, or an owner of fewer than two vertices, the anchor and bounds stay as they
    // were.
    if (owner() == nullptr || owner()->vertices().size() < 2)
        return;
    const PointArray& v = owner()->vertices();
    // The last vertex index is capped so that it fits the int16 segment field.
    const auto last = static_cast<int16_t>(std::min<size_t>(v.size() - 1, INT16_MAX));
    int16_t segment = std::clamp<int16_t>(placement_.segment, 0, last);
    // On an open owner the last segment starts at vertex last − 1. For example, 4 vertices and a
    // stored segment 7 clamp to 3, then become 2. A closed owner keeps index last for its closing
    // side.
    if (segment == last && !owner()->isClosedFigure())
        segment = static_cast<int16_t>(last - 1);
    // The corrected segment is written back, while the position keeps its stored value.
    placement_.segment = segment;
    const long double t = std::clamp(static_cast<long double>(placement_.position), 0.0L, 1.0L);
    // The closing side of a closed owner runs from the first vertex towards the last.
    const WorldPoint from = segment == last ? v[0] : v[static_cast<size_t>(segment)];
    const WorldPoint to = segment == last ? v[static_cast<size_t>(last)] : v[static_cast<size_t>(segment) + 1];
    anchorPoint_ = {from.x + roundEven((static_cast<long double>(to.x) - from.x) * t),
                    from.y + roundEven((static_cast<long double>(to.y) - from.y) * t)};
    calcBounds();
    calcScreenBounds(shape);
}

void DInLineResText::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    DText::drawSelectionMarks(shape, canvas);
    // Only a single selection adds a black square at the anchor.
    if (shape.SelectedCount() != 1)
        return;
    const PixelPoint anchor = GetScreenAnchor(shape);
    canvas.brush = {Colour{0x000000}, BrushStyle::Solid};
    canvas.rectangle(anchor.x - 3, anchor.y - 3, anchor.x + 3, anchor.y + 3);
}

bool DInLineResText::hitTest(const EntityDocument& document, WorldPoint point) const
{
    const DShape& shape = ShapeOf(document);
    const PixelPoint pixel = shape.WorldToScreen(point);
    const PixelPoint anchor = GetScreenAnchor(shape);
    // A point within 3 screen pixels of the anchor on both axes hits before the text's own test
    // runs.
    if (std::abs(pixel.x - anchor.x) <= 3 && std::abs(pixel.y - anchor.y) <= 3)
        return true;
    return DText::hitTest(shape, point);
}

} // namespace tevra::model
