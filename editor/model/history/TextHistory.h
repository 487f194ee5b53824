// History records of texts and of objects placed on pipes: new text parameters, a caption's
// anchor moved, an object on a pipe moved along it.
#pragma once

#include "editor/model/history/HistoryList.h"
#include "editor/model/objects/Object.h"
#include "editor/model/texts/InLineResText.h"
#include "editor/model/texts/Text.h"

namespace tevra::model {

// A text's pen colour and parameters (font, anchor, lines...) replaced.
class TTextParamsChange : public THistoryRecord {
public:
    TTextParamsChange(DText& text, Colour newColour, DTextParams newParams);
    void apply(HistoryOwner& owner, bool undo) override;

    DText* text;
    Colour newColour;
    Colour oldColour;
    DTextParams newParams;
    DTextParams oldParams;
};

// A caption's anchor corner and position changed (the frame kept where it was).
class TCaptionAnchor : public THistoryRecord {
public:
    TCaptionAnchor(DText& caption, uint8_t oldAnchor, WorldPoint oldPosition);
    void apply(HistoryOwner& owner, bool undo) override;

    DText* caption;
    uint8_t newAnchor;
    uint8_t oldAnchor;
    WorldPoint newPosition;
    WorldPoint oldPosition;
};

// An object on a pipe moved to another place on it.
class TMoveInLineObject : public THistoryRecord {
public:
    TMoveInLineObject(DInLineObject& object, DInLinePlacement before, bool follow);
    void apply(HistoryOwner& owner, bool undo) override;

    DInLineObject* object;
    bool follow;
    DInLinePlacement before;
    DInLinePlacement after;
};

// A caption on a pipe moved along it: its place and anchor point after and before.
class TInLineCaptionMove : public THistoryRecord {
public:
    TInLineCaptionMove(DInLineResText& caption, WorldPoint anchorBefore, DInLinePlacement placementBefore);
    void apply(HistoryOwner& owner, bool undo) override;

    DInLineResText* caption;
    WorldPoint newAnchor;
    WorldPoint oldAnchor;
    DInLinePlacement newPlacement;
    DInLinePlacement oldPlacement;
};

// Sets the text's colour and parameters and records the change.
void ChangeTextParams(THistoryList& history, DText& text, Colour colour, DTextParams params);

} // namespace tevra::model
