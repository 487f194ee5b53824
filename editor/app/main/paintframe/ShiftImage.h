// The pan tool `TShiftImage`: drags the view of a paint frame with the left button (as the
// current tool) or the middle button (in any tool) and leaves one pan record per drag that moved
// the view. One pan runs at a time in the program.
#pragma once

#include "editor/model/history/HistoryRecord.h"

#include <cstdint>

namespace tevra::app {

class TfrmPaint;
using model::PanRecord;

// The application cursor ids the pan tool uses: 0 the default, 1 the move cursor.
int16_t ApplicationCursor();
void SetApplicationCursor(int16_t cursor);
inline constexpr int16_t kMoveCursor = 1;

class TShiftImage {
public:
    explicit TShiftImage(TfrmPaint& frame) : Frame(frame) {}

    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    // Moves the view to the start positions plus the offsets, or back to the start positions.
    void ShiftView(const PanRecord& record, bool backToStart);

    TfrmPaint& Frame;
    int16_t SavedCursor = 0;
};

} // namespace tevra::app
