// The select tool: a press goes first to the entity the selection edits (the only selected
// entity, or the frame round several), then picks the first entity hit in pick order (Shift
// toggles it) or starts a rubber band; moves and the release go to that entity or the band.
#pragma once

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

} // namespace tevra::model
