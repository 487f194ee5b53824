// Schemes for the printing tests, built through the model's API with its real classes:
// a demo-like network of three groups (a pipe with an object at each end and a name), each
// group on its own printer page, and plain filled areas for the page-grid cases.
#pragma once

#include "editor/model/polylines/FilledPolygon.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/TextTestSupport.h"
#include "editor/model/texts/Text.h"
#include "editor/model/texts/TextClasses.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "platform/codepage/CodePage.h"

#include <QApplication>
#include <QDir>

#include <string>
#include <vector>

namespace tevra::app::testing {

using namespace tevra::model;
using namespace tevra::model::testing;

// Where the printing tests leave pictures for a person to look at.
inline std::string printingOutputPath(const std::string& name)
{
    QDir dir(QString::fromUtf8(TEVRA_BINARY_DIR));
    dir.mkpath("test-output/printing");
    return dir.filePath(QString::fromStdString("test-output/printing/" + name)).toStdString();
}

// An editor window with a 1024 x 768 view, the test symbols and the scheme's names.
class PrintHost : public SymbolHost<FixedViewHost> {
public:
    PrintHost() : SymbolHost<FixedViewHost>(1024, 768) {}
    std::string schemeName() const override { return name; }
    std::string schemeDir() const override { return dir; }
    std::string name = "net";
    std::string dir;
};

// Pen colour of the pipes: blue (colour words keep red in the low byte).
constexpr Colour kPipeColour = 0xC00000;
// The building of the second group: a filled polygon, which fills with its pen colour (green).
constexpr Colour kBuildingPen = 0x008000;
// The fill colour of the valves on the pipes: yellow.
constexpr Colour kValveFill = 0x00FFFF;

inline std::string ansi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

inline std::unique_ptr<DShape> emptyScheme(DocumentHost& host, double zoom)
{
    registerObjectClasses();
    RegisterTextClasses(StandardEntityFactory());
    auto shape = DShape::Create(host, testScreen(), {2000000, -2000000, 2000000, -2000000}, builtInShapeColors(0));
    shape->SetZoom(zoom, false);
    // The window shows the new scale.
    shape->UpdateGridStep();
    return shape;
}

inline void finishScheme(DShape& shape)
{
    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
}

// Three groups at 1:1000, `pageWidth` world units (millimetres) apart: group k starts at
// x = (k - 1) * pageWidth with a pipe 0.3 page widths long bending down, a source or node
// symbol at each end, a valve filled yellow half way along the first segment and its name above
// the first symbol; the second group has a building. Each group
// is a little over a third of a page wide, so each falls on a page of its own.
inline std::unique_ptr<DShape> buildDemoScheme(DocumentHost& host, double pageWidth,
                                               const std::vector<std::string>& namesUtf8)
{
    auto shape = emptyScheme(host, 0.001);
    for (size_t k = 0; k < namesUtf8.size(); ++k) {
        const int32_t x0 = static_cast<int32_t>(pageWidth * static_cast<double>(k));
        const int32_t length = static_cast<int32_t>(pageWidth * 0.3);
        auto pipe = makePolyline<DPolyline>(
            *shape, makeParams(kKindPolyline, {{x0, 0}, {x0 + length, 0}, {x0 + length, -length / 3}}, kPipeColour));
        DInLineObject& valve = putOnPolyline(*shape, *pipe, -kValve, {0, 0.5f});
        valve.params().penColour = kPipeColour;
        valve.params().fillColour = kValveFill;
        // The document paints the objects on pipes from their layer.
        shape->layer(kLayerInLineObjects).AddEntity(&valve);
        shape->addEntity(std::move(pipe));
        shape->addEntity(makeObject(*shape, 0, {x0, 0}));
        shape->addEntity(makeObject(*shape, 0, {x0 + length, -length / 3}));
        shape->addEntity(
            makeText(*shape, {x0 + length / 10, length / 8}, textParams(*shape, {ansi(namesUtf8[k])}, 16)));
        if (k == 1) {
            const int32_t left = x0 + length / 4;
            const int32_t right = x0 + length / 2;
            auto building = makePolyline<DFilledPolygon>(
                *shape,
                makeParams(kKindFilledPolygon,
                           {{left, -length / 20}, {right, -length / 20}, {right, -length / 4}, {left, -length / 4}},
                           kBuildingPen, kValveFill));
            shape->addEntity(std::move(building));
        }
    }
    finishScheme(*shape);
    return shape;
}

// A filled rectangle from (left, top) of `width` x `height` world units (y up), on layer 1.
inline void addFilledArea(DShape& shape, int32_t left, int32_t top, int32_t width, int32_t height)
{
    shape.addEntity(makePolyline<DFilledPolygon>(
        shape, makeParams(kKindFilledPolygon,
                          {{left, top}, {left + width, top}, {left + width, top - height}, {left, top - height}},
                          0x000000, 0x808080)));
}

} // namespace tevra::app::testing
