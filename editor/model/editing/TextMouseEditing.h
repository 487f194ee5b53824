// The select tool on texts and captions: the text dialog on a double click (kind 15), a drag or a
// turn in rotate mode (kinds 0 and 6) with the frame outline in not-XOR, a caption's anchor moved
// to the nearest corner (kind 16), a caption on a pipe sliding its anchor along it (kind 17).
#pragma once

#include "editor/model/core/Geometry.h"
#include "editor/model/document/InLinePlacement.h"
#include "editor/model/texts/TextEditTool.h"

#include <optional>
#include <vector>

namespace tevra::model {

class TextMouseEditing : public TextEditTool {
public:
    void MouseDown(DText& text, DShape& shape, int button, int shift, int x, int y) override;
    void MouseMove(DText& text, DShape& shape, int shift, int x, int y) override;
    void MouseUp(DText& text, DShape& shape, int button, int shift, int x, int y) override;
    void DragTo(DText& text, DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void EndDrag(DText& text, DShape& shape) override;
    void CaptionMouseDown(DResText& caption, DShape& shape, int button, int shift, int x, int y) override;
    void CaptionDragTo(DResText& caption, DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void InLineMouseDown(DInLineResText& caption, DShape& shape, int button, int shift, int x, int y) override;
    void InLineMouseMove(DInLineResText& caption, DShape& shape, int shift, int x, int y) override;
    void InLineMouseUp(DInLineResText& caption, DShape& shape, int button, int shift, int x, int y) override;
    void InLineDragTo(DInLineResText& caption, DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;

private:
    // Draws (or, drawn twice, erases) the outline shown last with its leader.
    void drawShownOutline(DText& text, DShape& shape, Canvas& canvas) const;

    // One text is dragged at a time: the turn of a rotation, the outline drawn last (erased by
    // drawing it again), the leader's end with it, and an in-line caption's slide point and
    // place before.
    double dragTurn_ = 0.0;
    std::vector<PixelPoint> shownOutline_;
    std::optional<WorldPoint> shownLeaderEnd_;
    WorldPoint slidePoint_;
    WorldPoint anchorBeforeSlide_;
    DInLinePlacement placementBeforeSlide_;
};

} // namespace tevra::model
