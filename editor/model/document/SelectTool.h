// The select tool: a press goes first to the entity the selection edits (the only selected
// entity, or the frame round several), then picks the first entity hit in pick order (Shift
// toggles it) or starts a rubber band; moves and the release go to that entity or the band.
// The rubber band of the select and zoom tools: started by a left press, drawn and redrawn in
// not-XOR (drawing it twice erases it) as the mouse moves. The band is the view's frame.
#pragma once

#include "editor/model/core/Geometry.h"

namespace tevra::model {

class DShape;

class SelectTool {
public:
    explicit SelectTool(DShape& shape) : shape_(shape) {}
    SelectTool(const SelectTool&) = delete;
    SelectTool& operator=(const SelectTool&) = delete;

    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

private:
    DShape& shape_;
};

class RubberBand {
public:
    explicit RubberBand(DShape& shape) : shape_(shape) {}
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    // A left press starts the band at the point; another press erases an active band.
    void Begin(int button, int x, int y);
    // The band's free corner follows the mouse.
    void Track(int x, int y);
    bool active() const;
    WorldPoint start() const;
    WorldPoint end() const;
    // Makes the band inactive without drawing (the zoom tool's state reset).
    void reset();
    // Draws the band on the paint canvas (a second time erases it).
    void draw();

private:
    DShape& shape_;
};

} // namespace tevra::model
