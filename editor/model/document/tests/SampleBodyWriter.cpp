// Writes the body of a sample scheme to a file and, beside it, what the model holds (as JSON), so
// that an independent decoder can read the bytes and compare. The default sample has objects,
// captions, a pipe with objects on it and links; "polylines" writes the scheme of the model's
// polyline classes, one of them carrying objects ("linked": with that line's first vertex attached
// to a corner of the polygon); "texts" a free text, a caption of an object and
// a caption on a pipe; "objects" the scheme of the model's object classes; "network" objects
// joined by sections carrying the line type's objects, a building and a chamber.
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/PolylineScheme.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include <fstream>
#include <iostream>
#include <sstream>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The text record of a text or caption, as the decoder lists it.
std::string textJson(const DText& text)
{
    std::ostringstream json;
    json.precision(17);
    const DTextParams& t = text.textParams();
    json << "[" << int(t.anchor) << ", " << int(t.alignment) << ", " << int(t.style) << ", " << t.angle << ", "
         << t.height << ", " << double(t.referenceScale) << ", \"" << hex(t.face) << "\", [";
    for (size_t i = 0; i < t.lines.size(); ++i)
        json << (i ? ", " : "") << "\"" << hex(t.lines[i]) << "\"";
    json << "]]";
    return json.str();
}

// A scheme of texts: a free text, an object with its caption and a pipe with its caption.
std::unique_ptr<DShape> buildTextScheme(DocumentHost& host)
{
    registerTextTestEntities();
    auto shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    shape->addEntity(makeText(*shape, {1000, 2000}, textParams(*shape, {"\xd2\xe5\xea\xf1\xf2", ""}, 20, 4, -150)));

    auto object = makeEntity<TestObject>(*shape, makeParams(kKindObject, {{-5000, 0}}), kKindObject);
    auto caption = makeText<DResText>(*shape, {-5000, 3000}, textParams(*shape, {"\xd2\xca-1"}, 16, 8), kKindResText);
    caption->params().layer = 10;
    caption->attachToOwner(*shape, *object);
    shape->layer(10).AddEntity(caption.get());
    object->setCaption(std::move(caption));
    shape->addEntity(std::move(object));

    auto pipe =
        makeEntity<TestPolyline>(*shape, makeParams(kKindPipe, {{0, 0}, {10000, 0}, {10000, 20000}}), kKindPipe);
    auto onPipe =
        makeText<DInLineResText>(*shape, {5000, 0}, textParams(*shape, {"L=100", "D=150"}, 14, 2), kKindInLineResText);
    onPipe->placement() = {1, 0.25f};
    onPipe->attachToOwner(*shape, *pipe);
    onPipe->params().layer = 8;
    shape->layer(8).AddEntity(onPipe.get());
    pipe->setCaption(std::move(onPipe));
    shape->addEntity(std::move(pipe));
    return shape;
}

// A window whose library has the network symbols.
class NetworkSymbolsHost : public FixedViewHost {
public:
    NetworkSymbolsHost() : FixedViewHost(800, 600) {}
    const tevra::storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    tevra::storage::SymbolLibrary symbols{networkSymbolFile(), 1.0f};
};

// A source and two chambers joined by two sections, the first drawn with the line type (a
// valve, a drain and an air vent on it), a building and a chamber construction (symbol 0).
std::unique_ptr<DShape> buildNetworkScheme(NetworkSymbolsHost& host)
{
    auto shape = makeNetworkShape(host);
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& first = placeObject(*shape, 4, {40000, 20000});
    DObject& second = placeObject(*shape, 4, {80000, 20000});
    drawSection(*shape, source, {{20000, 0}, {20000, 20000}}, first, &host.symbols.lineTypes().front());
    drawSection(*shape, first, {}, second);
    auto building = std::make_unique<DConstruction>();
    building->createFromParams(
        *shape, makeParams(kKindConstruction, {{-20000, -20000}, {-5000, -20000}, {-5000, -5000}, {-20000, -5000}}));
    shape->addEntity(std::move(building));
    auto chamber = std::make_unique<DProportionalConstruction>();
    DEntityParams params =
        makeParams(kKindProportionalConstruction, {{30000, 10000}, {50000, 10000}, {50000, 30000}, {30000, 30000}});
    params.perKindByte = 1;
    chamber->createFromParams(*shape, params);
    shape->addEntity(std::move(chamber));
    return shape;
}

std::string entityJson(const DEntity& entity)
{
    std::ostringstream json;
    json.precision(17);
    const DEntityParams& p = entity.params();
    json << "{\"id\": " << p.EntityID << ", \"layer\": " << int(p.layer) << ", \"kind\": " << int(p.kind)
         << ", \"perKind\": " << int(p.perKindByte) << ", \"pen\": " << p.penColour << ", \"fill\": " << p.fillColour
         << ", \"vertices\": [";
    for (size_t i = 0; i < p.vertices.size(); ++i)
        json << (i ? ", " : "") << "[" << p.vertices[i].x << ", " << p.vertices[i].y << "]";
    json << "], \"caption\": " << (entity.caption() ? entityJson(*entity.caption()) : "null") << ", \"links\": [";
    const auto links = entity.buildLinkRecords();
    for (size_t i = 0; i < links.size(); ++i)
        json << (i ? ", " : "") << "[" << links[i].target << ", " << links[i].targetLayer << ", "
             << links[i].ownKeyPoint << ", " << links[i].targetKeyPoint << "]";
    json << "], \"inline\": [";
    const auto objects = entity.inLineObjects();
    for (size_t i = 0; i < objects.size(); ++i)
        json << (i ? ", " : "") << entityJson(*objects[i]);
    json << "]";
    if (const auto* object = dynamic_cast<const DInLineObject*>(&entity))
        json << ", \"extras\": [" << object->Subtype() << ", " << double(object->angle()) << ", "
             << object->placement().segment << ", " << double(object->placement().position) << "]";
    else if (const auto* object = dynamic_cast<const DObject*>(&entity))
        json << ", \"extras\": [" << object->Subtype() << ", " << double(object->angle()) << "]";
    else if (const auto* object = dynamic_cast<const TestInLineObject*>(&entity))
        json << ", \"extras\": [" << int(object->subtype) << ", " << double(object->angle) << ", " << object->segment
             << ", " << double(object->position) << "]";
    if (const auto* text = dynamic_cast<const DText*>(&entity))
        json << ", \"text\": " << textJson(*text);
    if (const auto* onPipe = dynamic_cast<const DInLineResText*>(&entity))
        json << ", \"placement\": [" << onPipe->placement().segment << ", " << double(onPipe->placement().position)
             << "]";
    json << "}";
    return json.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: sample_body_writer <body file> <json file> [polylines|texts|objects|network]\n";
        return 2;
    }
    // The hosts outlive the schemes made on them: a scheme talks to its host until it is gone.
    FixedViewHost host(800, 600);
    SymbolHost<> objectHost(800, 600);
    NetworkSymbolsHost networkHost;
    const std::string mode = argc == 4 ? argv[3] : "";
    SampleScheme sample;
    PolylineScheme polylineSample;
    std::unique_ptr<DShape> textScheme;
    std::unique_ptr<DShape> objectSample;
    if (mode == "network")
        objectSample = buildNetworkScheme(networkHost);
    else if (mode == "polylines" || mode == "linked") {
        polylineSample = buildPolylineScheme(host);
        if (mode == "linked") {
            // The line's first vertex attached to a corner of the outline, as a line drawn to it
            // is: the link moves the vertex there and the objects on the line follow it.
            DPolyline& line = *polylineSample.line;
            DEntity::ConnectKeyPoints(*line.keyPoints().front(), *polylineSample.outline->keyPoints()[1]);
            line.StoreAndPlace(*polylineSample.shape);
        }
    } else if (mode == "texts")
        textScheme = buildTextScheme(host);
    else if (mode == "objects")
        objectSample = buildObjectScheme(objectHost);
    else
        sample = buildSampleScheme(host);
    const DShape& shape = mode == "polylines" || mode == "linked"  ? *polylineSample.shape
                          : mode == "texts"                        ? *textScheme
                          : mode == "objects" || mode == "network" ? *objectSample
                                                                   : *sample.shape;

    std::ofstream(argv[1], std::ios::binary) << bodyOf(shape);

    std::ofstream json(argv[2]);
    json.precision(17);
    const DShapeExtents& e = shape.extents();
    json << "{\"shapeId\": " << shape.GetShapeID() << ", \"extents\": [" << e.horizontalMax << ", " << e.horizontalMin
         << ", " << e.verticalMax << ", " << e.verticalMin << "], \"origin\": [" << shape.view().originOffset().x
         << ", " << shape.view().originOffset().y << "], \"zoom\": " << shape.view().scale().Zoom
         << ", \"scaleIndex\": " << shape.view().scale().ScaleIndex << ", \"stepX\": " << shape.view().scale().StepX
         << ", \"layers\": {";
    bool firstLayer = true;
    for (int number : StoredLayers) {
        json << (firstLayer ? "" : ", ") << "\"" << number
             << "\": {\"visible\": " << (shape.layer(number).visible() ? 1 : 0) << ", \"entities\": [";
        firstLayer = false;
        const auto& entities = shape.layer(number).entities();
        for (size_t i = 0; i < entities.size(); ++i)
            json << (i ? ", " : "") << entityJson(*entities[i]);
        json << "]}";
    }
    json << "}}\n";
    return 0;
}
