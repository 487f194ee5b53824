// Measurements of the editor's windows (offscreen): making and showing the main window, and
// one trackbar scroll step of the model benchmarks' 20 000-entity scheme with its repaint.
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/model/bench/BenchScheme.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/view/ScaleParams.h"
#include "platform/bytes/TemporaryDirectory.h"

#include <QApplication>
#include <QDir>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace tevra;
using namespace tevra::app;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "app_main_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// The tool bar layout file of the benchmark's windows, in a folder of this run's own.
std::filesystem::path scratchLayoutFile()
{
    static const tevra::TemporaryDirectory folder("tevra-benchmark-");
    return folder.path() / "Tevraed.stg";
}

void BM_MainWindowStartUp(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        TfrmMain window(scratchLayoutFile());
        window.resize(1200, 800);
        window.SetStandaloneMode();
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_MainWindowStartUp)->Unit(benchmark::kMillisecond);

// Counts the paint events of one widget: each scroll step must end with the paint box shown.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int64_t paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// An editor window of `window`, shown at 1200 x 800, over the bench scheme of the model's
// benchmarks (20 000 entities on a 20 km square).
TfrmEdMain* openBenchScheme(TfrmMain& window)
{
    window.resize(1200, 800);
    window.show();
    TfrmEdMain* editor =
        TfrmEdMain::CreateEmpty(window, model::testing::kBenchExtents, {1024, 768, 256.0, 192.0}).release();
    editor->FormCreate();
    window.AddEditorWindow(editor);
    model::testing::fillBenchScheme(editor->Shape());
    return editor;
}

int64_t visibleEntities(const model::DShape& shape)
{
    int64_t count = 0;
    for (int layer = 0; layer < model::kLayerCount; ++layer)
        count += static_cast<int64_t>(shape.layer(layer).visibleList().size());
    return count;
}

// One scroll step of an editor window over the bench scheme of the model's benchmarks
// (20 000 entities on a 20 km square), at the scale of ScaleFactors[argument]: the horizontal
// trackbar moves a quarter screen, as the arrow keys move it; the frame paints its back buffer
// again and the pending paint of the paint box is delivered before the step ends, so a step is
// one whole frame. The view goes back and forth across the horizontal range with a vertical
// step at each end, passing over the whole sheet. Goal: under 16 ms a frame.
void BM_ScrollRepaint20000(benchmark::State& state)
{
    ensureApplication();
    TfrmMain window(scratchLayoutFile());
    TfrmEdMain* editor = openBenchScheme(window);
    model::DShape& shape = editor->Shape();
    shape.SetZoom(model::ScaleFactors[static_cast<size_t>(state.range(0))], false);
    QApplication::processEvents();
    QSlider* horz = editor->frmPaint()->scbrHorz();
    QSlider* vert = editor->frmPaint()->scbrVert();
    horz->setValue(horz->minimum());
    vert->setValue(vert->maximum());
    QApplication::processEvents();
    PaintCounter counter(*editor->frmPaint()->PaintBox());
    int direction = 1;
    int64_t visible = 0;
    for (auto _ : state) {
        int next = horz->value() + direction * editor->HorzScrollStep();
        if (next > horz->maximum() || next < horz->minimum()) {
            direction = -direction;
            next = horz->value() + direction * editor->HorzScrollStep();
            int down = vert->value() - editor->VertScrollStep();
            vert->setValue(down < vert->minimum() ? vert->maximum() : down);
        }
        horz->setValue(next);
        QApplication::processEvents();
        state.PauseTiming();
        visible += visibleEntities(shape);
        state.ResumeTiming();
    }
    state.counters["entities"] = model::testing::kBenchEntityCount;
    state.counters["scale_1_to"] = std::round(1.0 / shape.view().scale().Zoom);
    state.counters["visible"] = benchmark::Counter(static_cast<double>(visible), benchmark::Counter::kAvgIterations);
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
    state.counters["view_width"] = editor->frmPaint()->PaintBox()->width();
    state.counters["view_height"] = editor->frmPaint()->PaintBox()->height();
}
// 1:10 000, 1:25 000 and 1:200 000 (the whole sheet in view: every entity painted each frame).
BENCHMARK(BM_ScrollRepaint20000)->Arg(7)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

// "Показать все" on the bench scheme (20 000 entities on a 20 km square) from 1:2 000: every trial
// scale measures every entity as the painter draws it, then the zoom is applied and painted.
void BM_ZoomAll20000(benchmark::State& state)
{
    ensureApplication();
    TfrmMain window(scratchLayoutFile());
    TfrmEdMain* editor = openBenchScheme(window);
    model::DShape& shape = editor->Shape();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        shape.SetZoom(1.0 / 2000, false);
        QApplication::processEvents();
        state.ResumeTiming();
        editor->mnZoomAllClick();
        QApplication::processEvents();
    }
    state.counters["entities"] = model::testing::kBenchEntityCount;
    state.counters["scale_1_to"] = std::round(1.0 / shape.view().scale().Zoom);
}
BENCHMARK(BM_ZoomAll20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
