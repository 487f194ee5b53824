// The select tool's editing of texts and captions, made in editor/model/editing and held by the
// document (DShape::tools().editTools()): the edit handlers of DText, DResText and DInLineResText hand their
// work to it, since the dialog's change, a move, a turn and an anchor's move are recorded in the
// history.
#pragma once

#include <cstdint>

namespace tevra::model {

class Canvas;
class DInLineResText;
class DResText;
class DShape;
class DText;

class TextEditTool {
public:
    virtual ~TextEditTool() = default;

    // A text's handlers.
    virtual void MouseDown(DText& text, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void MouseMove(DText& text, DShape& shape, int shift, int x, int y) = 0;
    virtual void MouseUp(DText& text, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void DragTo(DText& text, DShape& shape, Canvas& canvas, int32_t x, int32_t y) = 0;
    virtual void EndDrag(DText& text, DShape& shape) = 0;
    // A caption's: the anchor moved to the nearest corner, the pointer straightened against it.
    virtual void CaptionMouseDown(DResText& caption, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void CaptionDragTo(DResText& caption, DShape& shape, Canvas& canvas, int32_t x, int32_t y) = 0;
    // A caption on a pipe's: its anchor sliding along the pipe.
    virtual void InLineMouseDown(DInLineResText& caption, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void InLineMouseMove(DInLineResText& caption, DShape& shape, int shift, int x, int y) = 0;
    virtual void InLineMouseUp(DInLineResText& caption, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void InLineDragTo(DInLineResText& caption, DShape& shape, Canvas& canvas, int32_t x, int32_t y) = 0;
};

} // namespace tevra::model
