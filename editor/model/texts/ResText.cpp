// DResText: the caption record, the leader from the owner and the underlined lines.
#include "editor/model/texts/ResText.h"

#include "editor/model/document/Shape.h"
#include "editor/model/document/TextParams.h"

#include <algorithm>

namespace tevra::model {

void DResText::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DText::createFromStream(document, params, in);
    // The caption record is skipped on reading, but saveToStream still writes one, so the stored
    // layout keeps its place.
    SkipCaptionRecord(in);
}

void DResText::saveToStream(tevra::ByteWriter& out) const
{
    DText::saveToStream(out);
    WriteCaptionRecord(out);
}

void DResText::attachToOwner(DShape& shape, DEntity& owner)
{
    // The screen bounds are recomputed so they take in the new owner's anchor.
    owner_ = &owner;
    calcScreenBounds(shape);
}

WorldPoint DResText::GetAnchor() const
{
    // Without an owner, or with an owner that has no vertex, the anchor falls back to the
    // caption's own first vertex, or to a default point if it has none.
    if (owner_ == nullptr || owner_->vertices().empty())
        return vertices().empty() ? WorldPoint{} : vertices().front();
    return owner_->vertices().front();
}

PixelPoint DResText::GetScreenAnchor(const DShape& shape) const
{
    return shape.WorldToScreen(GetAnchor());
}

void DResText::MoveToAnchor(const DShape& shape, Canvas& canvas) const
{
    const PixelPoint anchor = GetScreenAnchor(shape);
    canvas.moveTo(anchor.x, anchor.y);
}

std::pair<int, int> DResText::LeaderCorners(uint8_t anchor)
{
    // Corners: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    if (anchor == 2)
        return {1, 0};
    if (anchor == 8)
        return {2, 3};
    // Anchors 6 and 7, and any value above 8, take the right side from the top corner.
    if (anchor >= 6)
        return {3, 2};
    return {0, 1};
}

void DResText::calcScreenBounds(const DShape& shape)
{
    DText::calcScreenBounds(shape);
    // The rectangle is widened to take in the anchor so the leader lies inside it. This happens
    // only for a drawable caption that has an owner.
    if (!testState(kStateDrawable) || owner_ == nullptr)
        return;
    const PixelPoint anchor = GetScreenAnchor(shape);
    PixelRect rect = screenRect();
    rect.left = std::min(rect.left, anchor.x);
    rect.top = std::min(rect.top, anchor.y);
    rect.right = std::max(rect.right, anchor.x);
    rect.bottom = std::max(rect.bottom, anchor.y);
    setScreenRect(rect);
}

void DResText::drawBody(DShape& shape, Canvas& canvas)
{
    canvas.pen.mode = PenMode::Copy;
    // The font is selected even when nothing is drawn, and it is restored afterwards in every
    // case.
    const FontState replaced = SelectFont(shape, canvas);
    if (testState(kStateDrawable)) {
        MeasureWithCurrentFont(canvas);
        writeLines(shape, canvas, true);
        // The leader runs from the anchor to the first corner, then along the frame side to the
        // second. It is drawn only when there are lines.
        if (!textParams().lines.empty()) {
            const std::array<PixelPoint, 4> frame = screenFrame(shape);
            const auto [first, second] = LeaderCorners(textParams().anchor);
            MoveToAnchor(shape, canvas);
            canvas.lineTo(frame[static_cast<size_t>(first)].x, frame[static_cast<size_t>(first)].y);
            canvas.lineTo(frame[static_cast<size_t>(second)].x, frame[static_cast<size_t>(second)].y);
        }
    }
    RestoreFont(canvas, replaced);
}

void DResText::drawLeader(DShape& shape, Canvas& canvas, WorldPoint position)
{
    // No leader is drawn while the caption is dependent or rotating.
    if (testState(kStateDependent) || testState(kStateRotating))
        return;
    const PixelPoint at = shape.WorldToScreen(position);
    // The corner is an offset from the layout, added to the dragged position in pixels.
    const PixelPoint corner = layout().corners[static_cast<size_t>(LeaderCorners(textParams().anchor).first)];
    MoveToAnchor(shape, canvas);
    canvas.lineTo(at.x + corner.x, at.y + corner.y);
}

} // namespace tevra::model
