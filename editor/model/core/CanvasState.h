// The canvas state saved in one class-wide place around drawing that changes it: the pen width,
// pen style, brush colour and brush style. Pen mode and pen colour stay as they are at the
// restore. (Scoped code prefers CanvasStateGuard of Canvas.h.)
#pragma once

namespace tevra::model {

class Canvas;

void SaveCanvasState(const Canvas& canvas);
void RestoreCanvasState(Canvas& canvas);

} // namespace tevra::model
