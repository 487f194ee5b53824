// Documents that share another document's entities (printing, the clipboard), and the
// whole-document passes over bounds and key points.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"

namespace tevra::model {

// Fills this document's layers with another document's entities without taking them over, so that
// a print or clipboard document can draw the same objects. It also runs passes over every layer in
// layers_ order: freeing indexes, updating bounds and copying each entity's vertices into its key
// points. It draws key point neighbours through DrawWorldPolyline, which maps world points to the
// screen.
void DShape::CopyLayersFrom(DShape& source, bool shareIndexes)
{
    for (int number = 0; number < kLayerCount; ++number) {
        DLayer& from = source.layer(number);
        DLayer& to = layer(number);
        // The old indexes are dropped before refilling, and the layer is told it does not own what
        // it now holds, since the entities come from the source layer.
        to.FreeIndexes();
        to.setOwnsEntities(false);
        to.SetVisible(*this, from.visible());
        for (DEntity* entity : from.entities())
            to.AddEntity(entity && entity->testState(kStateDrawable) ? entity : nullptr);
        // With shareIndexes set, the copy takes the source's indexes instead of keeping none.
        if (shareIndexes)
            to.shareIndexesOf(from);
    }
}

void DShape::FreeLayerIndexes()
{
    for (auto& layer : layers_)
        layer->FreeIndexes();
}

void DShape::RecalcAllBounds()
{
    for (auto& layer : layers_)
        layer->UpdateBounds(*this);
}

void DShape::SyncKeyPoints()
{
    for (auto& layer : layers_)
        for (DEntity* entity : layer->entities()) {
            // Null slots, texts and inline objects are skipped.
            if (!entity || entity->kind() == kKindText || entity->kind() == kKindInLineObject)
                continue;
            const auto& keyPoints = entity->keyPoints();
            // Key points are paired with vertices by position, and the loop stops at the shorter
            // list; for example, 4 key points over 3 vertices move only the first 3.
            for (size_t i = 0; i < keyPoints.size() && i < entity->vertices().size(); ++i)
                *keyPoints[i]->position = entity->vertices()[i];
        }
}

PixelPoint DShape::WorldToScreenPoint(WorldPoint p) const
{
    // Maps to view pixels first, then through the host to desktop coordinates.
    return host_->mapToDesktop(WorldToScreen(p));
}

void DShape::DrawNeighbourSegments(Canvas& canvas, const std::vector<DKeyPoint*>& run) const
{
    const auto segment = [&](const DKeyPoint* a, const DKeyPoint* b) {
        DrawWorldPolyline(canvas, {*a->position, *b->position});
    };
    // last stays 0 for an empty run, and the loop then never runs, so front() and back() are not
    // reached.
    const size_t last = run.empty() ? 0 : run.size() - 1;
    for (size_t i = 0; i < run.size(); ++i) {
        const DKeyPoint* k = run[i];
        // The first key point draws its incoming segment from a predecessor that may lie outside
        // the run.
        if (i == 0 && k->previous)
            segment(k->previous, k);
        // A later key point draws its incoming segment only where the run breaks, that is, where
        // the previous entry's next is not this point; otherwise the previous entry's outgoing
        // segment already covers it.
        if (i > 0 && run[i - 1]->next != k && k->previous)
            segment(k->previous, k);
        // In a closed run, where the first point's predecessor is the last, the last outgoing
        // segment is skipped because the first point already drew it as incoming; a triangle run
        // A, B, C therefore draws 3 segments, not 4.
        const bool closedRun = run.front()->previous == run.back();
        if (k->next && (i < last || !closedRun))
            segment(k, k->next);
    }
}

void DShape::DrawDragSegments(Canvas& canvas, const std::vector<DKeyPoint*>& copies) const
{
    // Dragged copies follow the same neighbour-segment rule.
    DrawNeighbourSegments(canvas, copies);
}

} // namespace tevra::model
