// Creating objects and objects on pipes, and their stored records: the object record (int8
// subtype, float32 angle) and, on a pipe, the placement (int16 segment, float32 position), each
// size-prefixed after the common entity record.
#include "editor/model/objects/Object.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

namespace tevra::model {

namespace {

// The byte size of the object record's fields: one byte of subtype and four of angle, 1 + 4 = 5.
constexpr size_t kObjectRecordSize = 5;

} // namespace

// Maps each of the two object kinds to a factory making an empty entity of that type, so a stored
// or new record of either kind gets the right class.
void RegisterObjectClasses(EntityFactory& factory)
{
    factory.registerKind(kKindObject, [] { return std::make_unique<DObject>(); });
    factory.registerKind(kKindInLineObject, [] { return std::make_unique<DInLineObject>(); });
}

void DObject::create(EntityDocument& document, DEntityParams params)
{
    // The kind is set from the entity itself before the base creation, so a caller's params with
    // another kind still make an entity of this object's kind.
    params.kind = kind();
    DEntity::create(document, std::move(params));
}

void DObject::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DShape& shape = ShapeOf(document);
    DEntity::createFromParams(shape, params);
    // The base copy of the caller's params may carry another kind; it is overwritten after the
    // copy, and the screen bounds come last because they need the symbol and angle in place.
    this->params().kind = kind();
    calcScreenBounds(shape);
}

void DObject::init(DShape& shape)
{
    DEntity::init(shape);
    // An object has exactly one vertex: a default one is added when there is none, and any extra
    // ones are cut off by the resize.
    if (vertices().empty())
        vertices().push_back({});
    vertices().resize(1);
    buildKeyPoints();
    calcBounds();
}

void DObject::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    // The check comes before the base read, so a record with zero or several vertices stops the
    // load by SilentAbort before anything of it is read.
    if (params.vertices.size() != 1)
        throw SilentAbort("an object record does not hold exactly one vertex");
    DEntity::createFromStream(shape, params, in);
    // Only plain objects take the background as fill; objects on pipes keep the stored fill, which
    // their SymbolFillColour draws with.
    if (kind() == kKindObject)
        this->params().fillColour = shape.colors().background;
    buildKeyPoints();
    calcBounds();
    // The object record follows the common entity record in the stream, so it must be read after
    // the base call; the screen bounds need the subtype and angle it sets.
    readObjectRecord(shape, in);
    calcScreenBounds(shape);
}

void DObject::readObjectRecord(const DShape& shape, tevra::ByteReader& in)
{
    // With a converter on the shape, the subtype and angle come through it rather than through the
    // size-prefixed record read below.
    if (shape.converter() != nullptr) {
        DObjectParams stored;
        shape.converter()->ReadObjectParams(in, stored);
        subtype_ = stored.subtype;
        angle_ = stored.angle;
        return;
    }
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kObjectRecordSize);
    tevra::ByteReader fields(record.data);
    subtype_ = fields.readInt8();
    angle_ = fields.readFloat32();
    // Continuing from the record's end, not from the last field read, keeps the stream at the next
    // record whatever size the prefix gave.
    in.seek(record.end);
}

void DObject::saveToStream(tevra::ByteWriter& out) const
{
    DEntity::saveToStream(out);
    // The builder is opened before the fields and finished after them, so its size prefix covers
    // the subtype and angle just written.
    tevra::SizedRecordBuilder record(out);
    out.writeInt8(subtype_);
    out.writeFloat32(angle_);
    record.finish();
}

// --- objects on pipes --------------------------------------------------------------------------

DInLineObject::~DInLineObject()
{
    // An object still held by a pipe takes itself off that pipe's list as it is destroyed.
    if (owner_ != nullptr)
        owner_->RemoveInLineObject(this);
}

void DInLineObject::create(EntityDocument& document, DEntityParams params)
{
    // Objects on pipes always go on the in-line objects layer, whatever layer the caller asked
    // for.
    params.layer = kLayerInLineObjects;
    DObject::create(document, std::move(params));
}

void DInLineObject::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DObject::createFromParams(document, params);
}

void DInLineObject::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    // The stream order is common entity record, object record, then placement, matching
    // saveToStream below.
    DObject::createFromStream(shape, params, in);
    placement_ = ReadInLinePlacementFor(shape, in);
}

void DInLineObject::saveToStream(tevra::ByteWriter& out) const
{
    DObject::saveToStream(out);
    WriteInLinePlacement(out, placement_);
}

} // namespace tevra::model
