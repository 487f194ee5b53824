// Selection marks and the selection frame on the back-buffer image: they are drawn in XOR, so
// every change must erase exactly what it drew, and a repaint must show what the changes drew.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/model/document/SelectedShape.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace tevra::model::testing {
namespace {

class SelectionPaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override
    {
        sample = buildSampleScheme(host);
        DShape& shape = *sample.shape;
        shape.view().scale().Zoom = 0.0005;
        shape.view().scale().GridRequested = 1;
        shape.view().scale().RequestedStepX = shape.view().scale().RequestedStepY = 10000;
        shape.view().recomputeScale();
        shape.UpdateGridStep();
        shape.RecalcVisibleLayers();
        shape.UpdateVisible();
        // The buffer is painted before the host gets its pointer, so that painting does not draw
        // selection changes. The host keeps a raw pointer, so `canvas` is set only here. Buffers
        // from later repaint() calls are separate, and the host never draws on them.
        canvas = repaint();
        host.canvas = canvas.get();
    }
    // A new back buffer with the whole scheme painted on it.
    std::unique_ptr<ImageCanvas> repaint()
    {
        // Every buffer gets the same 11-pixel font before painting, so text pixels match between
        // the live buffer and a repaint.
        auto image = std::make_unique<ImageCanvas>(host.viewWidth(), host.viewHeight());
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        image->setFont(font);
        image->clear(sample.shape->colors().background);
        sample.shape->Paint(*image);
        return image;
    }
    // copy() makes a deep copy of the image, so later XOR drawing on the live buffer cannot change
    // the saved comparison image.
    QImage snapshot() const { return canvas->image().copy(); }
    void set(DEntity* entity, bool on) { entity->SetSelected(*sample.shape, on); }
    DEntity* captionA() { return sample.objectA->caption(); }
    DEntity* polygon() { return sample.shape->layer(1).GetEntity(0); }
    // World y grows upwards, so `top` is greater than `bottom`. For example, (145000, 55000,
    // 155000, 45000) is a 10000-unit square around (150000, 50000). Each corner is converted to
    // screen pixels for SelectInFrame.
    void selectFrame(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        DShape& shape = *sample.shape;
        shape.view().setFrame(true, left, top, right, bottom);
        shape.SelectInFrame({shape.WorldToScreenX(left), shape.WorldToScreenY(top)},
                            {shape.WorldToScreenX(right), shape.WorldToScreenY(bottom)});
        // The frame is switched off again, so later snapshots and repaints do not include it.
        shape.view().setFrame(false, 0, 0, 0, 0);
    }

    SelectionHost host;
    SampleScheme sample;
    std::unique_ptr<ImageCanvas> canvas;
};

TEST_F(SelectionPaintTest, SelectingThenUnselectingRestoresEveryPixel)
{
    const QImage before = snapshot();
    struct Case {
        const char* name;
        // Each position indexes `entities`. For example, "mixed" unselects the pipe, then object
        // A, then the polygon, then object B, then caption A.
        std::vector<int> unselectOrder; // positions in the selection order below
    };
    const std::vector<DEntity*> entities{sample.objectA, sample.objectB, sample.pipe, captionA(), polygon()};
    for (const Case& c :
         {Case{"last first", {4, 3, 2, 1, 0}}, Case{"first first", {0, 1, 2, 3, 4}}, Case{"mixed", {2, 0, 4, 1, 3}}}) {
        set(entities[0], true);
        const QImage oneSelected = snapshot();
        EXPECT_NE(oneSelected, before) << c.name << ": the marks show";
        set(entities[1], true);
        EXPECT_NE(snapshot(), oneSelected) << c.name;
        set(entities[1], false);
        EXPECT_EQ(snapshot(), oneSelected) << c.name << ": back to the single entity's own marks";
        // entities[0] is already selected at this point, so the loop also selects it a second
        // time.
        for (DEntity* entity : entities)
            set(entity, true);
        for (int position : c.unselectOrder)
            set(entities[static_cast<size_t>(position)], false);
        EXPECT_EQ(snapshot(), before) << c.name;
        EXPECT_EQ(sample.shape->SelectedCount(), 0) << c.name;
    }
}

TEST_F(SelectionPaintTest, ClearSelectionErasesEveryMarkAndTheFrame)
{
    const QImage before = snapshot();
    const std::vector<std::vector<DEntity*>> selections{
        {sample.objectA},
        {sample.objectA, sample.objectB},
        {sample.objectA, sample.objectB, sample.pipe, captionA(), polygon()},
    };
    for (const auto& entities : selections) {
        for (DEntity* entity : entities)
            set(entity, true);
        EXPECT_NE(snapshot(), before);
        // Compared after each selection size (1, 2 and 5 entities), so ClearSelection must erase
        // every mark however many are drawn.
        sample.shape->ClearSelection();
        EXPECT_EQ(snapshot(), before) << entities.size() << " selected";
        for (DEntity* entity : entities)
            EXPECT_FALSE(entity->testState(kStateSelected));
    }
}

TEST_F(SelectionPaintTest, FrameSelectionJoiningASingleSelectionDrawsLikeSelectingOneByOne)
{
    const QImage before = snapshot();
    set(sample.objectA, true);
    // Object A is already selected, and the check on the next lines requires the frame to add to
    // that selection with A kept first.
    selectFrame(145000, 55000, 155000, 45000); // round object B, where the pipe ends
    const std::vector<DEntity*> selected = sample.shape->selection()->SelectedList();
    ASSERT_GE(selected.size(), 2u);
    ASSERT_EQ(selected.front(), sample.objectA);
    const QImage framed = snapshot();

    sample.shape->ClearSelection();
    EXPECT_EQ(snapshot(), before);
    // Replaying the same entities one at a time, in the selection list's order, must give exactly
    // the image the frame selection drew.
    for (DEntity* entity : selected)
        set(entity, true);
    EXPECT_EQ(snapshot(), framed);
    sample.shape->ClearSelection();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SelectionPaintTest, RepaintShowsWhatTheSelectionChangesDrew)
{
    for (const auto& entities :
         std::vector<std::vector<DEntity*>>{{sample.objectB}, {sample.objectA, sample.pipe, polygon()}}) {
        // The second case must start from an empty selection, so the first case's marks are
        // cleared here.
        sample.shape->ClearSelection();
        for (DEntity* entity : entities)
            set(entity, true);
        const QImage drawnByChanges = snapshot();
        // `fresh` is a separate buffer painted from scratch. It must equal what the XOR changes
        // drew on the live buffer.
        const auto fresh = repaint();
        EXPECT_EQ(fresh->image(), drawnByChanges) << entities.size() << " selected";
    }
}

} // namespace
} // namespace tevra::model::testing
