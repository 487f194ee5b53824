// The rubber band of the select and zoom tools: started by a left press, drawn and redrawn in
// not-XOR (drawing it twice erases it) as the mouse moves. The band is the view's frame.
#pragma once

#include "editor/model/core/Geometry.h"

namespace tevra::model {

class DShape;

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
