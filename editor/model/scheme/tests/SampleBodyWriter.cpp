// Writes the body of a sample scheme to a file and, beside it, what the model holds (as JSON), so
// that an independent decoder can read the bytes and compare. The default sample has objects,
// captions, a pipe with objects on it and links; "polylines" writes the scheme of the model's
// polyline classes, one of them carrying objects; "objects" the scheme of the model's object
// classes.
#include "ObjectScheme.h"

#include <fstream>
#include <iostream>
#include <sstream>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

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
    json << "}";
    return json.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: sample_body_writer <body file> <json file> [polylines|objects]\n";
        return 2;
    }
    FixedViewHost host(800, 600);
    SymbolHost<> objectHost(800, 600);
    const std::string mode = argc == 4 ? argv[3] : "";
    SampleScheme sample;
    PolylineScheme polylineSample;
    std::unique_ptr<DShape> objectSample;
    if (mode == "polylines")
        polylineSample = buildPolylineScheme(host);
    else if (mode == "objects")
        objectSample = buildObjectScheme(objectHost);
    else
        sample = buildSampleScheme(host);
    const DShape& shape = mode == "polylines" ? *polylineSample.shape
                          : mode == "objects" ? *objectSample
                                              : *sample.shape;

    std::ofstream(argv[1], std::ios::binary) << bodyOf(shape);

    std::ofstream json(argv[2]);
    json.precision(17);
    const DShapeExtents& e = shape.extents();
    json << "{\"shapeId\": " << shape.GetShapeID() << ", \"extents\": [" << e.horizontalMax << ", " << e.horizontalMin
         << ", " << e.verticalMax << ", " << e.verticalMin << "], \"origin\": [" << shape.originOffset().x << ", "
         << shape.originOffset().y << "], \"zoom\": " << shape.scale().Zoom << ", \"scaleIndex\": "
         << shape.scale().ScaleIndex << ", \"stepX\": " << shape.scale().StepX << ", \"layers\": {";
    bool firstLayer = true;
    for (int number : StoredLayers) {
        json << (firstLayer ? "" : ", ") << "\"" << number << "\": {\"visible\": " << (shape.layer(number).visible() ? 1 : 0)
             << ", \"entities\": [";
        firstLayer = false;
        const auto& entities = shape.layer(number).entities();
        for (size_t i = 0; i < entities.size(); ++i)
            json << (i ? ", " : "") << entityJson(*entities[i]);
        json << "]}";
    }
    json << "}}\n";
    return 0;
}
