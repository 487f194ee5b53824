// The document's side of the view: the view's transform and grid as the document answers them
// (its own view size and screen centre), painting of the sheet and layers, index-bound
// recalculation and the zoom change.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/core/ReferenceAtScreenCentre.h"

#include <algorithm>

namespace tevra::model {

// --- transform -------------------------------------------------------------------------------

PixelPoint DShape::GetScreenCentre() const
{
    return view_.screenCentre();
}

void DShape::UpdateGridStep()
{
    // Paint calls this first, so the grid step fits the current scale around the screen centre
    // before the background is drawn.
    view_.UpdateGridStep(GetScreenCentre());
}

void DShape::SetOriginFromScroll(int32_t h, int32_t v)
{
    view_.SetOriginFromScroll(h, v);
}

int32_t DShape::SheetRight() const
{
    // Sheet edges are the document extents mapped to pixels: x through WorldToScreenX and y
    // through DownwardToScreenY, so verticalMin gives the top edge and verticalMax the bottom.
    return view_.WorldToScreenX(extents_->horizontalMax);
}

int32_t DShape::SheetLeft() const
{
    return view_.WorldToScreenX(extents_->horizontalMin);
}

int32_t DShape::SheetTop() const
{
    return view_.DownwardToScreenY(extents_->verticalMin);
}

int32_t DShape::SheetBottom() const
{
    return view_.DownwardToScreenY(extents_->verticalMax);
}

// --- painting -----------------------------------------------------------------------------

void DShape::Paint(Canvas& canvas)
{
    UpdateGridStep();
    const int32_t width = ViewWidth();
    const int32_t height = ViewHeight();

    // Draws the background and sheet first, then layers in layers_ order so later layers paint
    // over earlier ones, then selection marks, then the XOR outline of an entity being created,
    // and last the rubber-band frame.
    view_.PaintBackground(canvas, colors_, width, height, {SheetLeft(), SheetTop(), SheetRight(), SheetBottom()});

    if (view_.drawLayers())
        for (auto& layer : layers_)
            if (layer->visible())
                for (DEntity* entity : layer->visibleList())
                    DrawEntity(*entity, canvas);

    if (selection_)
        selection_->Paint(canvas);
    if (DEntity* entity = creation_.entity())
        entity->drawXorOutline(*this, canvas);
    if (view_.frameShown())
        DrawSelectionFrame(canvas);
}

void DShape::DrawEntity(DEntity& entity, Canvas& canvas)
{
    entity.draw(*this, canvas);
}

void DShape::DrawSelectionFrame(Canvas& canvas)
{
    // With a NotXor pen, drawing the same rectangle twice gives back the original pixels, so the
    // frame can be removed by drawing it again.
    canvas.pen = {colors_.xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
    const WorldPoint start = view_.frameStart();
    const WorldPoint end = view_.frameEnd();
    canvas.rectangle(WorldToScreenX(start.x), WorldToScreenY(start.y), WorldToScreenX(end.x), WorldToScreenY(end.y));
}

void DShape::DrawWorldPolyline(Canvas& canvas, const PointArray& points) const
{
    // An empty array draws nothing, and a single point only moves the pen.
    if (points.empty())
        return;
    canvas.moveTo(WorldToScreenX(points.front().x), WorldToScreenY(points.front().y));
    for (size_t i = 1; i < points.size(); ++i)
        canvas.lineTo(WorldToScreenX(points[i].x), WorldToScreenY(points[i].y));
}

// --- index bounds and visible lists -----------------------------------------------------------

void DShape::RecalcBounds()
{
    for (auto& layer : layers_)
        layer->RecalcBounds(*this);
}

void DShape::RebuildIndexes()
{
    // New bound records replace the ones the selection's lists refer to.
    if (selection_)
        ClearSelection();
    for (auto& layer : layers_)
        layer->BuildIndex(true, *this);
}

void DShape::RecalcVisibleLayers()
{
    {
        // The inner block limits the lifetime of centred, so the selection's recalculation below
        // runs after it has gone.
        ReferenceAtScreenCentre centred(*this);
        for (auto& layer : layers_) {
            if (layer->visible())
                layer->RecalcVisibleBounds(*this);
            else
                layer->markUnsorted();
        }
    }
    if (selection_)
        selection_->RecalcVisibleLayers();
}

void DShape::SortIndexes()
{
    for (auto& layer : layers_)
        layer->SortIndexes();
}

void DShape::UpdateVisible()
{
    for (auto& layer : layers_)
        layer->CollectVisibleInView(*this);
    if (selection_)
        selection_->UpdateVisible();
}

// --- zoom ---------------------------------------------------------------------------------------

void DShape::SetZoom(double zoom, bool record)
{
    // The range test is negated so that a NaN zoom, which fails every comparison, is rejected too;
    // a rejected zoom leaves the view unchanged.
    if (!(zoom <= kLargestZoom && zoom >= kSmallestZoom))
        return;
    // The old scale is kept so the host gets both old and new scales along with record; applyScale
    // runs only after the view has recomputed its scale.
    const DScaleParams before = view_.scale();
    view_.scale().Zoom = zoom;
    view_.recomputeScale();
    host_->recordZoomChange(before, view_.scale(), record);
    host_->applyScale();
}

} // namespace tevra::model
