// A document host for the selection tests: a paint canvas the selection draws its marks on,
// the cursors it was given, and a library name.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/testsupport/ModelTestHost.h"

#include <string>
#include <vector>

namespace tevra::model::testing {

class SelectionHost : public ModelTestHost {
public:
    SelectionHost() : ModelTestHost(800, 600) {}
    Canvas* paintCanvas() override { return canvas; }
    void setCursor(CursorShape shape) override
    {
        cursors.push_back(shape);
        current = shape;
    }
    CursorShape cursor() const override { return current; }
    std::string libraryName() const override { return "HEAT.CML"; }
    Colour currentDrawingColour() const override { return drawingColour; }

    Canvas* canvas = nullptr;
    Colour drawingColour = 0x00FF00;
    std::vector<CursorShape> cursors;
    CursorShape current = CursorShape::Default;
};

} // namespace tevra::model::testing
