// The zoom tool of one document: the press and moves draw the document's rubber band; the
// release zooms the view to it.
#pragma once

namespace tevra::model {

class DShape;

class ZoomTool {
public:
    explicit ZoomTool(DShape& shape) : shape_(shape) {}

    // Zooms to the band as one history record, unless the scale or the trackbar positions would
    // leave their ranges.
    void MouseUp(int button, int shift, int x, int y);

private:
    DShape& shape_;
};

} // namespace tevra::model
