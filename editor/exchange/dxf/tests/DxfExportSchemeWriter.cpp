// Builds a small heat network through the model's API with the product's symbol library and
// writes, into the output directory, what check_dxf_export.py compares with ezdxf:
//   scheme.dxf      the export of the scheme as it stands (every layer visible)
//   hidden.dxf      the export with every layer hidden
//   zoomed.dxf      the export at a zoom where a pixel is less than one world unit
//   editor.png      the editor's own picture of the scheme
//   expected.txt    what the model holds, one "key value..." per line
//
//   dxf_export_scheme_writer <HEAT.CML> <output directory> [<scheme body>]
//
// With a scheme body (the demo network the model's network_scheme_writer draws) the scheme is
// read from it instead, on a view of 1600 x 1200 pixels, and only demo.dxf, demo-editor.png and
// demo-expected.txt are written.
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include "editor/exchange/dxf/DxfExport.h"
#include "editor/model/texts/TextClasses.h"
#include "platform/bytes/ByteReader.h"
#include "editor/exchange/dxf/DxfWriter.h"
#include "editor/model/document/Layer.h"
#include "editor/model/qt/ImageCanvas.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TestApplication.h"

#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

using namespace tevra;
using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

class ProductWindow : public FixedViewHost {
public:
    ProductWindow(storage::SymbolLibrary library, int32_t width, int32_t height)
        : FixedViewHost(width, height), symbols(std::move(library)), canvas(width, height)
    {}
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    std::string libraryName() const override { return "HEAT.CML"; }
    Canvas* paintCanvas() override { return &canvas; }
    storage::SymbolLibrary symbols;
    ImageCanvas canvas;
};

// The network of the model's painting test, with texts, a polyline, a filled polygon, an entity
// on the insertion layer and a removed one (neither of them exported).
void buildScheme(DShape& shape, const storage::SymbolLibrary& symbols)
{
    const auto& lineTypes = symbols.lineTypes();
    DObject& source = placeObject(shape, 0, {-60000, 30000});
    DObject& chamber = placeObject(shape, 4, {0, 30000});
    DObject& consumer = placeObject(shape, 7, {60000, 30000});
    DObject& second = placeObject(shape, 7, {0, -30000});
    DObject& turned = placeObject(shape, 1, {-60000, -30000});
    turned.setAngle(1.5707963f);
    drawSection(shape, source, {}, chamber, &lineTypes.at(1));
    drawSection(shape, chamber, {}, consumer, &lineTypes.at(2));
    drawSection(shape, chamber, {{-20000, 0}, {-20000, -30000}}, second, &lineTypes.at(0));

    auto building = std::make_unique<DConstruction>();
    building->createFromParams(
        shape,
        makeParams(kKindConstruction, {{-8000, -38000}, {12000, -38000}, {12000, -22000}, {-8000, -22000}}, 0x000000));
    shape.addEntity(std::move(building));

    shape.addEntity(
        makePolyline<DPolyline>(shape, makeParams(kKindPolyline, {{-70000, -50000}, {70000, -50000}}, 0x008000)));
    shape.addEntity(makePolyline<DFilledPolygon>(
        shape,
        makeParams(kKindFilledPolygon, {{30000, -45000}, {50000, -45000}, {40000, -35000}}, 0x800000, 0x00FF00)));
    // Three lines anchored at their bottom left, and a turned text anchored at its top left.
    shape.addEntity(makeText(shape, {20000, 0}, textParams(shape, {"First", "Second", "Third"}, 16, 2)));
    shape.addEntity(makeText(shape, {-40000, -10000}, textParams(shape, {"\xd2\xe5\xea\xf1\xf2"}, 16, 0, 900),
                             kKindText, 0x0000FF));

    auto inserted = makeObject(shape, 3, {0, 0});
    inserted->params().layer = kLayerInsertions;
    shape.addEntity(std::move(inserted));
    auto removed = makeObject(shape, 2, {10000, 10000});
    removed->setState(kStateRemoved, true);
    shape.addEntity(std::move(removed));

    shape.RebuildIndexes();
    shape.RecalcVisibleLayers();
    shape.UpdateVisible();
}

void writeExpected(DShape& shape, const std::string& path)
{
    std::ofstream out(path);
    out << "units_per_pixel " << dxf::FormatDxfReal(dxf::WorldUnitsPerPixel(shape)) << "\n";
    out << "pipe_width " << std::abs(shape.ScreenToWorldY(1) - shape.ScreenToWorldY(3)) << "\n";
    const auto* library = shape.host().symbolLibrary();
    out << "blocks " << library->objectSymbols().size() << "\n";
    for (int number = 0; number < kLayerInsertions; ++number) {
        int count = 0;
        for (DEntity* entity : shape.layer(number).entities()) {
            if (entity == nullptr || entity->testState(kStateRemoved))
                continue;
            if (auto* text = dynamic_cast<DText*>(entity))
                count += static_cast<int>(text->textParams().lines.size());
            else
                ++count;
        }
        out << "layer " << LayerDxfNames[static_cast<size_t>(number)] << " " << count << "\n";
    }
    for (DEntity* entity : shape.allEntities()) {
        if (auto* object = dynamic_cast<DObject*>(entity)) {
            if (object->layerNumber() == kLayerInsertions || object->testState(kStateRemoved))
                continue;
            const WorldPoint at = object->vertices().front();
            out << "object " << object->AbsoluteSubtype() << " " << at.x << " " << at.y << " " << object->angle()
                << "\n";
        }
    }
}

// The demo network read from its body: exported and painted.
int exportDemo(const storage::SymbolLibraryFile& libraryFile, const std::string& bodyPath, const std::string& dir)
{
    const std::string body = tevra::testing::readWholeFile(bodyPath);
    ProductWindow window(storage::SymbolLibrary(libraryFile, 1.0f), 1600, 1200);
    registerObjectClasses();
    RegisterPipeClass(StandardEntityFactory());
    RegisterConstructionClasses(StandardEntityFactory());
    RegisterTextClasses(StandardEntityFactory());
    tevra::ByteReader reader{std::string_view(body)};
    auto shape = DShape::CreateFromStream(window, testScreen(), reader, builtInShapeColors(0));
    shape->RebuildIndexes();
    shape->RecalcVisibleLayers();
    shape->UpdateVisible();
    window.canvas.clear(shape->colors().background);
    shape->Paint(window.canvas);
    if (!window.canvas.image().save(QString::fromStdString(dir + "/demo-editor.png")))
        return 1;
    writeExpected(*shape, dir + "/demo-expected.txt");
    const bool written = dxf::WriteDxfFile(*shape, dir + "/demo.dxf");
    shape.reset();
    registerTestEntities();
    return written ? 0 : 1;
}

bool save(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: dxf_export_scheme_writer <HEAT.CML> <output directory> [<scheme body>]\n";
        return 2;
    }
    tevra::testing::ensureApplication<QGuiApplication>();
    const std::string libraryBytes = tevra::testing::readWholeFile(argv[1]);
    storage::SymbolLibraryFile libraryFile;
    if (!storage::DecodeSymbolLibrary(libraryBytes, libraryFile)) {
        std::cerr << "cannot read the symbol library " << argv[1] << "\n";
        return 1;
    }
    const std::string dir = argv[2];
    if (argc == 4)
        return exportDemo(libraryFile, argv[3], dir);
    ProductWindow window(storage::SymbolLibrary(libraryFile, 1.0f), 800, 600);
    auto shape = makeNetworkShape(window);
    buildScheme(*shape, window.symbols);

    window.canvas.clear(shape->colors().background);
    shape->Paint(window.canvas);
    if (!window.canvas.image().save(QString::fromStdString(dir + "/editor.png"))) {
        std::cerr << "cannot write editor.png\n";
        return 1;
    }
    writeExpected(*shape, dir + "/expected.txt");
    if (!dxf::WriteDxfFile(*shape, dir + "/scheme.dxf")) {
        std::cerr << "the export failed\n";
        return 1;
    }

    for (int number = 0; number < kLayerCount; ++number)
        shape->layer(number).setVisibleFlag(false);
    save(dir + "/hidden.dxf", dxf::DxfFileBytes(*shape));
    for (int number = 0; number < kLayerCount; ++number)
        shape->layer(number).setVisibleFlag(true);

    // Closest view: one pixel is a fraction of a world unit, where the integer field is 0.
    shape->SetZoom(1.0, false);
    shape->UpdateGridStep(); // what the window does when the scale changes
    writeExpected(*shape, dir + "/zoomed-expected.txt");
    save(dir + "/zoomed.dxf", dxf::DxfFileBytes(*shape));
    std::cout << "integer units per pixel when zoomed: " << shape->UnitsPerPixel << "\n";
    shape.reset();
    registerTestEntities();
    return 0;
}
