// Measurements of the editor's windows (offscreen): making and showing the main window, and
// one trackbar scroll step of a 20 000-entity scheme with its repaint.
#include "editor/app/main/EditorWindow.h"
#include "editor/app/main/MainWindow.h"
#include "editor/common/ProgramDir.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/polylines/Polyline.h"

#include <QApplication>
#include <QDir>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <random>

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

std::filesystem::path scratchLayoutFile()
{
    return std::filesystem::temp_directory_path() / "tevra-benchmark-Tevraed.stg";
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

// 20 000 polylines of three vertices spread over the new scheme's sheet.
void fillScheme(model::DShape& shape, int count)
{
    std::mt19937 random(20000);
    std::uniform_int_distribution<int32_t> x(-390000, 390000);
    std::uniform_int_distribution<int32_t> y(-290000, 290000);
    std::uniform_int_distribution<int32_t> step(-3000, 3000);
    for (int i = 0; i < count; ++i) {
        model::DEntityParams params;
        params.kind = model::kKindPolyline;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindPolyline));
        params.penColour = static_cast<model::Colour>(random() & 0xFFFFFF);
        const int32_t x0 = x(random);
        const int32_t y0 = y(random);
        params.vertices = {{x0, y0}, {x0 + step(random), y0 + step(random)}, {x0 + step(random), y0 + step(random)}};
        auto entity = std::make_unique<model::DPolyline>();
        entity->createFromParams(shape, params);
        shape.addEntity(std::move(entity));
    }
    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
}

void BM_ScrollRepaint20000(benchmark::State& state)
{
    ensureApplication();
    TfrmMain window(scratchLayoutFile());
    window.resize(1200, 800);
    window.show();
    TfrmEdMain* editor = TfrmEdMain::CreateEmpty(window, kNewSchemeExtents, {1024, 768, 256.0, 192.0});
    window.AddEditorWindow(editor);
    fillScheme(editor->Shape(), 20000);
    QApplication::processEvents();
    editor->ApplyScale();
    QSlider* horz = editor->frmPaint()->scbrHorz();
    int direction = 1;
    for (auto _ : state) {
        // A quarter-screen step, back and forth inside the range.
        int next = horz->value() + direction * editor->HorzScrollStep();
        if (next > horz->maximum() || next < horz->minimum()) {
            direction = -direction;
            next = horz->value() + direction * editor->HorzScrollStep();
        }
        horz->setValue(next);
    }
    state.counters["entities"] = 20000;
    state.counters["view_width"] = editor->frmPaint()->PaintBox()->width();
    state.counters["view_height"] = editor->frmPaint()->PaintBox()->height();
}
BENCHMARK(BM_ScrollRepaint20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
