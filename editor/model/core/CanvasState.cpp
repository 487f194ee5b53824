// The class-wide saved canvas state.
#include "editor/model/core/CanvasState.h"

#include "editor/model/core/Canvas.h"

namespace tevra::model {

namespace {

// Defaults match a fresh pen and brush, so a restore before any save sets width 1, solid pen and
// the default brush.
struct SavedCanvasState {
    int32_t penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    BrushState brush;
};

// One shared slot: a second save overwrites the first, so saves do not nest.
SavedCanvasState saved;

} // namespace

void SaveCanvasState(const Canvas& canvas)
{
    saved = {canvas.pen.width, canvas.pen.style, canvas.brush};
}

void RestoreCanvasState(Canvas& canvas)
{
    canvas.pen.width = saved.penWidth;
    canvas.pen.style = saved.penStyle;
    canvas.brush = saved.brush;
}

} // namespace tevra::model
