// A canvas that draws nothing: the model draws selection marks through it when its document
// has no window to draw on.
#pragma once

#include "editor/model/core/Canvas.h"

namespace tevra::model {

class NullCanvas : public Canvas {
public:
    int32_t width() const override { return 0; }
    int32_t height() const override { return 0; }
    void moveTo(int32_t, int32_t) override {}
    void lineTo(int32_t, int32_t) override {}
    void polyline(const std::vector<PixelPoint>&) override {}
    void polygon(const std::vector<PixelPoint>&) override {}
    void rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void fillRect(int32_t, int32_t, int32_t, int32_t) override {}
    void textOut(int32_t, int32_t, const std::string&) override {}
};

} // namespace tevra::model
