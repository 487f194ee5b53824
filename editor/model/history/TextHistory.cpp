// The text and placement records of the history.
#include "editor/model/history/TextHistory.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

namespace {

void Refresh(HistoryOwner& owner, DEntity& entity)
{
    // Without a document only the repaint happens. Otherwise the size is refreshed first, the
    // screen bounds are then taken from it, and reindex runs last.
    if (DShape* shape = owner.historyDocument()) {
        entity.sizeChanged(*shape);
        entity.calcScreenBounds(*shape);
        entity.reindex(*shape);
    }
    owner.repaintScheme();
}

} // namespace

// The old colour and parameters are read from the text here, so the record must be built before
// the text changes; the new ones come only from the arguments.
TTextParamsChange::TTextParamsChange(DText& t, Colour colour, DTextParams params)
    : THistoryRecord(HistoryKind::TextParams),
      text(&t),
      newColour(colour),
      oldColour(t.params().penColour),
      newParams(std::move(params)),
      oldParams(t.textParams())
{}

void TTextParamsChange::apply(HistoryOwner& owner, bool undo)
{
    text->params().penColour = undo ? oldColour : newColour;
    text->textParams() = undo ? oldParams : newParams;
    Refresh(owner, *text);
}

// Built after the change: the new anchor and position are read from the caption, the old ones are
// passed in. A caption with no vertices stores a default point, and apply then leaves its vertices
// alone.
TCaptionAnchor::TCaptionAnchor(DText& c, uint8_t anchorBefore, WorldPoint positionBefore)
    : THistoryRecord(HistoryKind::CaptionAnchor),
      caption(&c),
      newAnchor(c.textParams().anchor),
      oldAnchor(anchorBefore),
      newPosition(c.vertices().empty() ? WorldPoint{} : c.vertices().front()),
      oldPosition(positionBefore)
{}

void TCaptionAnchor::apply(HistoryOwner& owner, bool undo)
{
    caption->textParams().anchor = undo ? oldAnchor : newAnchor;
    if (!caption->vertices().empty())
        caption->vertices().front() = undo ? oldPosition : newPosition;
    Refresh(owner, *caption);
}

// Built after the move: `after` is the object's present placement and `before` the one passed in.
TMoveInLineObject::TMoveInLineObject(DInLineObject& o, DInLinePlacement placementBefore, bool followFlag)
    : THistoryRecord(HistoryKind::MoveInLineObject),
      object(&o),
      follow(followFlag),
      before(placementBefore),
      after(o.placement())
{}

void TMoveInLineObject::apply(HistoryOwner& owner, bool undo)
{
    object->setPlacement(undo ? before : after);
    if (DShape* shape = owner.historyDocument()) {
        object->placeOnOwner(*shape);
        object->calcScreenBounds(*shape);
        object->reindex(*shape);
    }
    // With `follow` set the scheme is not repainted here.
    if (!follow)
        owner.repaintScheme();
}

void ChangeTextParams(THistoryList& history, DText& text, Colour colour, DTextParams params)
{
    // Passing true, as AddZoom does, so the record is run as it is added; that run is what sets
    // the text.
    history.Add(std::make_unique<TTextParamsChange>(text, colour, std::move(params)), true);
}

TInLineCaptionMove::TInLineCaptionMove(DInLineResText& c, WorldPoint anchorBefore, DInLinePlacement placementBefore)
    : THistoryRecord(HistoryKind::InLineCaptionMove),
      caption(&c),
      newAnchor(c.anchorPoint()),
      oldAnchor(anchorBefore),
      newPlacement(c.placement()),
      oldPlacement(placementBefore)
{}

void TInLineCaptionMove::apply(HistoryOwner& owner, bool undo)
{
    DShape* shape = owner.historyDocument();
    // Without a document nothing changes at all, not even the stored placement.
    if (shape == nullptr)
        return;
    caption->setPlacement(undo ? oldPlacement : newPlacement);
    caption->PlaceOnPipe(*shape); // the anchor point follows the place
    caption->sizeChanged(*shape);
    owner.repaintScheme();
}

} // namespace tevra::model
