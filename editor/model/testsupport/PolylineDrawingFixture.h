// The fixture of the polyline classes' tests: a document of the model's polyline classes in a
// window that records its status bar and gives a canvas, of the test's level. The polylines' own
// tests run it on the host without tools (WindowlessTestHost); those whose drawing is committed
// through the tools on the full one (FixedViewHost).
#pragma once

#include "editor/model/testsupport/PolylineScheme.h"
#include "editor/model/testsupport/RecordingCanvases.h"

#include "editor/common/CommonState.h"
#include "editor/model/core/NullCanvas.h"
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tevra::model::testing {

// Records every line drawn, also those of a polyline drawn as one figure.
class OutlineRecorder : public LineRecorder {
public:
    void polyline(const std::vector<PixelPoint>& points) override
    {
        for (size_t i = 1; i < points.size(); ++i)
            lines.push_back({points[i - 1], points[i]});
    }
};

// A window that records the status bar and gives a canvas to draw the rubber band on.
template <class Base>
class CreationHostOver : public Base {
public:
    CreationHostOver() : Base(800, 600) {}
    void showStatusText(int panel, const std::string& text) override
    {
        statusPanel = panel;
        status = text;
    }
    Canvas* paintCanvas() override { return &canvas; }
    int32_t pixelsPerInch() const override { return 96; }
    char decimalSeparator() const override { return separator; }

    int statusPanel = -1;
    std::string status;
    char separator = '.';
    OutlineRecorder canvas;
};

// A document of the model's polyline classes in the window above, made over the host base.
template <class HostBase>
class PolylineTestOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerPolylineTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    // Zoom 1/denominator with the grid shown at the step (world units) or hidden; the grid
    // lines are laid out by a paint, as the snapping needs them.
    void setScale(double zoom, int32_t gridStep = 0)
    {
        shape->view().scale().Zoom = zoom;
        shape->view().scale().GridRequested = gridStep > 0 ? 1 : 0;
        shape->view().scale().RequestedStepX = shape->view().scale().RequestedStepY = gridStep > 0 ? gridStep : -1;
        shape->view().recomputeScale();
        shape->UpdateGridStep();
        NullCanvas canvas;
        shape->Paint(canvas);
    }
    template <class T = DPolyline>
    std::unique_ptr<T> polyline(std::vector<WorldPoint> points)
    {
        T probe;
        return makePolyline<T>(*shape, makeParams(probe.kind(), std::move(points)));
    }
    // Starts drawing an entity of the class with a press at the screen point.
    template <class T = DPolyline>
    T& startDrawing(PixelPoint press)
    {
        auto entity = std::make_unique<T>();
        entity->create(*shape, makeParams(entity->kind(), {shape->ScreenToWorld(press)}));
        T& drawn = *entity;
        shape->creation().Begin(std::move(entity));
        return drawn;
    }
    static std::string ansi(const char* utf8) { return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8); }

    // The test's own settings, identifiers and pool, the defaults at its start, as a run has them.
    tevra::CommonState common;
    tevra::ProgramCommonState::Scope commonScope{common};
    CreationHostOver<HostBase> host;
    std::unique_ptr<DShape> shape;
};

} // namespace tevra::model::testing
