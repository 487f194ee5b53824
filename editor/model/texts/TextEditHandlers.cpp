// The select-tool handlers of DText, DResText and DInLineResText: each hands its work to the
// document's text tool, which records what it commits in the history.
#include "editor/model/texts/InLineResText.h"
#include "editor/model/texts/ResText.h"
#include "editor/model/texts/Text.h"
#include "editor/model/texts/TextEditTool.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

// --- DText -----------------------------------------------------------------------------------------

void DText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // The text tool does all the work and receives this text along with the press.
    shape.tools().editTools().texts().MouseDown(*this, shape, button, shift, x, y);
}

void DText::editMouseMove(DShape& shape, int shift, int x, int y)
{
    // Moves are handed on in the same way, without the button.
    shape.tools().editTools().texts().MouseMove(*this, shape, shift, x, y);
}

void DText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    // The tool draws the drag feedback on the canvas it is given.
    shape.tools().editTools().texts().DragTo(*this, shape, canvas, x, y);
}

void DText::endDrag(DShape& shape)
{
    // The tool decides what the finished drag leaves behind.
    shape.tools().editTools().texts().EndDrag(*this, shape);
}

void DText::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // The release goes to the tool too, which records the move or turn in the history.
    shape.tools().editTools().texts().MouseUp(*this, shape, button, shift, x, y);
}

// --- DResText ----------------------------------------------------------------------------------------

void DResText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // A caption's press goes to the caption entry point, which moves its anchor to the nearest
    // corner.
    shape.tools().editTools().texts().CaptionMouseDown(*this, shape, button, shift, x, y);
}

void DResText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    // A caption's drag also uses the caption entry point rather than the plain text one.
    shape.tools().editTools().texts().CaptionDragTo(*this, shape, canvas, x, y);
}

// --- DInLineResText ----------------------------------------------------------------------------------

void DInLineResText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // For a caption on a pipe, press, move, drag and release all use the in-line entry points,
    // which slide its anchor along the pipe.
    shape.tools().editTools().texts().InLineMouseDown(*this, shape, button, shift, x, y);
}

void DInLineResText::editMouseMove(DShape& shape, int shift, int x, int y)
{
    shape.tools().editTools().texts().InLineMouseMove(*this, shape, shift, x, y);
}

void DInLineResText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    shape.tools().editTools().texts().InLineDragTo(*this, shape, canvas, x, y);
}

void DInLineResText::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    shape.tools().editTools().texts().InLineMouseUp(*this, shape, button, shift, x, y);
}

} // namespace tevra::model
