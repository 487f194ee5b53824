// The drawing tools' mouse handling for one document (objects, pipes, constructions,
// primitives, text): a left press waits half the double-click time for a second press, which
// pops the insertion menu up instead of starting an entity.
#pragma once

#include "editor/model/core/Geometry.h"

namespace tevra::model {

class DShape;

class DrawTool {
public:
    explicit DrawTool(DShape& shape) : shape_(shape) {}
    DrawTool(const DrawTool&) = delete;
    DrawTool& operator=(const DrawTool&) = delete;

    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    // A left press made by the program: it starts at once.
    void PressNow(int x, int y);

private:
    // A press waiting for a possible second press, and a release that came meanwhile (run once
    // the press is done).
    struct PendingPress {
        bool waiting = false;
        PixelPoint point;
        bool released = false;
        int releaseButton = 0;
        int releaseShift = 0;
        PixelPoint releasePoint;
    };

    void finishPress();
    void popUpInsertionMenu(PixelPoint point);

    DShape& shape_;
    PendingPress pending_;
};

} // namespace tevra::model
