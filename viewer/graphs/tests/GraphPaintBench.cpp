// Time to paint a graph on the screen bitmap: the pressure, temperature and
// speed graphs of a way as long as the engine's largest network allows
// (34 sections), and of a 200-node way, with every label and limit line on,
// the whole way visible on a 1800 x 700 paint box.
#include "PaintPressure.h"
#include "PaintSpeed.h"
#include "PaintTemperature.h"
#include "QtGraphCanvas.h"
#include "WayBuilder.h"
#include "tools/testsupport/TestApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace viewer;

// Benchmarks painting the pressure, temperature and speed graphs of a generated way onto an
// offscreen bitmap. PaintGraph builds a way of state.range(0) nodes with BuildWay, turns every
// label, limit and violation switch on and sizes the painter to fit the whole way. Each iteration
// paints the graph bitmap through one QtGraphCanvas while the painter also holds a second canvas
// on the window image, then copies the bitmap onto the window image at (48, 10).
void BuildWay(test::WayBuilder& builder, int nodes)
{
    for (int i = 0; i < nodes; ++i) {
        NodeRecord r = test::PlainNode("N" + std::to_string(i), 100.0f + static_cast<float>(i % 7), 185.0f - 0.5f * i,
                                       145.0f + 0.5f * i);
        r.supplyTemperature = 117.0f - 0.1f * i;
        r.returnTemperature = 63.0f + 0.05f * i;
        // Every odd node is an open-valve consumer, its building 15 to 24 m high as i cycles.
        if (i % 2 == 1) {
            r.kind = NodeKindCode::Consumer;
            r.consumer.valveOpen = true;
            r.consumer.buildingHeight = 15 + i % 10;
        }
        // Pipe lengths cycle 100, 110, ..., 140 m; speeds grow by 0.01 per node.
        SectionRecord pipe = test::Pipe(100 + 10 * (i % 5), 0.004f, 0.004f);
        pipe.supplyOrificeLoss = 1.5f;
        pipe.supplyLocalLoss = 0.7f;
        pipe.returnLocalLoss = 0.7f;
        pipe.supplySpeed = 0.4f + 0.01f * i;
        pipe.returnSpeed = 0.4f + 0.01f * i;
        pipe.supplyDiameter = 200;
        pipe.returnDiameter = 200;
        pipe.supplyCooling = 0.3f;
        pipe.returnCooling = 0.2f;
        builder.Add(r, pipe);
    }
}

template <typename Painter>
void PaintGraph(benchmark::State& state)
{
    tevra::testing::ensureApplication<QGuiApplication>();

    test::WayBuilder builder;
    BuildWay(builder, static_cast<int>(state.range(0)));
    Painter paint(builder.net, builder.way);
    // The discarded branch need not compile for the temperature and speed painters.
    if constexpr (std::is_same_v<Painter, TPaintPressure>) {
        paint.ComputeLossProfiles();
        paint.groundSwitch = true;
        paint.buildingHeightsSwitch = true;
        paint.orificeLabelsSwitch = true;
        paint.strengthSwitch = true;
    }
    paint.supplyLimitSwitch = true;
    paint.returnLimitSwitch = true;
    paint.violationsSwitch = true;
    QImage image(1900, 720, QImage::Format_RGB32);
    QImage bitmap(1800, 700, QImage::Format_RGB32);
    const double metres = builder.way.Length();
    // Below, pixelsPerMm is 1700 / metres * 10: for a 3400 m way that is 5.
    paint.width = 1800;
    paint.height = 700;
    // The whole way on the paint box.
    paint.pixelsPerMm = static_cast<float>(1700.0 / metres * 10);
    for (auto _ : state) {
        QPainter window(&image);
        QPainter graph(&bitmap);
        QtGraphCanvas windowCanvas(window), graphCanvas(graph);
        paint.canvas = &graphCanvas;
        paint.windowCanvas = &windowCanvas;
        paint.paintBoxLeft = 48;
        paint.Paint(200);
        // Ending the graph painter before drawing the bitmap finishes its painting first.
        graph.end();
        window.drawImage(48, 10, bitmap);
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
}

// Each painter runs at 35 and 200 nodes, reported in milliseconds.
BENCHMARK_TEMPLATE(PaintGraph, TPaintPressure)->Arg(35)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PaintGraph, TPaintTemperature)->Arg(35)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PaintGraph, TPaintSpeed)->Arg(35)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
