// The scheme document: creation, the body stream, and whole-document entity operations.
#include "editor/model/document/Shape.h"

#include <algorithm>

#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/common/IdGenerator.h"
#include "editor/model/document/Layer.h"
#include "editor/model/view/ScaleRecordCodec.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/ShortReadError.h"
#include "platform/bytes/SizedRecord.h"

#include <stdexcept>

namespace tevra::model {

DShape::DShape(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors)
    : host_(&host), extents_(std::make_shared<DShapeExtents>()), colors_(colors), view_(screen)
{}

DShape::~DShape()
{
    // An entity still being drawn belongs to no layer: it goes before the layers do.
    creation_.Cancel();
    // The selection first: its lists refer to the layers' entities and bound records.
    selection_.reset();
    // The inserted fragments next: a fragment merged into this scheme looks into the other
    // layers to tell the entities it still owns from those that became the scheme's.
    // The layer stays in place while they go (a fragment merged into another looks into this very
    // layer), so they are freed from a copy of its list before the layer itself.
    if (layers_[kLayerInsertions]) {
        DLayer& insertions = *layers_[kLayerInsertions];
        const std::vector<DEntity*> fragments = insertions.entities();
        for (DEntity* fragment : fragments)
            delete fragment;
        insertions.ClearAllLists();
        layers_[kLayerInsertions].reset();
    }
    // The derived layers go first: their entries belong to pipes and caption owners.
    for (int number = 0; number < kLayerCount; ++number)
        if (layers_[static_cast<size_t>(number)] && isDerivedLayer(number))
            layers_[static_cast<size_t>(number)]->ClearAllLists();
    for (auto& layer : layers_)
        layer.reset();
    host_->setCursor(CursorShape::Default);
}

void DShape::createLayers()
{
    for (int number = 0; number < kLayerCount; ++number)
        layers_[static_cast<size_t>(number)] =
            std::make_unique<DLayer>(std::string(LayerNames[static_cast<size_t>(number)]), !isDerivedLayer(number));
}

void DShape::installLayer(int number, std::unique_ptr<DLayer> layer)
{
    layers_.at(static_cast<size_t>(number)) = std::move(layer);
}

std::unique_ptr<DShape> DShape::Create(DocumentHost& host, const ScreenMetrics& screen, const DShapeExtents& extents,
                                       const DShapeColors& colors)
{
    std::unique_ptr<DShape> shape(new DShape(host, screen, colors));
    shape->initNewDocument(extents);
    return shape;
}

void DShape::initNewDocument(const DShapeExtents& extents)
{
    shapeId_ = tevra::GenerateID();
    *extents_ = extents;
    createLayers();
    InitDefaults();
    view_.scale().ScaleIndex = kNewDocumentScaleIndex;
    view_.scale().Zoom = ScaleFactors[kNewDocumentScaleIndex];
    view_.recomputeScale();
    view_.setDrawLayers(true);
    view_.setOriginOffset({0, 0});
    UpdateGridStep();
}

void DShape::InitDefaults()
{
    rotateMode_ = false;
    view_.hideFrame();
    selection_ = std::make_unique<DSelectedShape>(*this);
    view_.setLineFactors(1.0, 1.0);
}

std::string DShape::GetLibraryName() const
{
    return host().libraryName();
}

std::string DShape::GetSchemeName() const
{
    return host().schemeName();
}

std::string DShape::GetFileName() const
{
    return host().fileName();
}

std::string DShape::GetSchemeDir() const
{
    return host().schemeDir();
}

std::string DShape::GetTemplateDir() const
{
    return host().templateDir();
}

int64_t DShape::generateId() const
{
    return tevra::GenerateID();
}

Colour DShape::GetCurrentColor() const
{
    return host_->currentDrawingColour();
}

int32_t DShape::ViewWidth() const
{
    return host_->viewWidth();
}

int32_t DShape::ViewHeight() const
{
    return host_->viewHeight();
}

// --- layers and entities --------------------------------------------------------------------

DEntity& DShape::addEntity(std::unique_ptr<DEntity> entity)
{
    const int number = entity->layerNumber();
    if (number < 0 || number >= kLayerCount)
        throw std::out_of_range("entity layer out of range");
    DEntity* raw = entity.release();
    layer(number).AddEntity(raw);
    return *raw;
}

void DShape::packLayers()
{
    for (auto& layer : layers_) {
        layer->PackIndexes();
        layer->Renumber();
    }
}

bool DShape::isEmpty() const
{
    for (const auto& layer : layers_)
        for (const DEntity* entity : layer->entities())
            if (entity && !entity->testState(kStateRemoved))
                return false;
    return true;
}

int32_t DShape::entityCount() const
{
    int32_t count = 0;
    for (const auto& layer : layers_)
        count += layer->Count();
    return count;
}

std::vector<DEntity*> DShape::allEntities() const
{
    std::vector<DEntity*> all;
    for (const auto& layer : layers_)
        for (DEntity* entity : layer->entities())
            if (entity)
                all.push_back(entity);
    return all;
}

// --- body stream ----------------------------------------------------------------------------

namespace {

constexpr size_t kHeaderSize = 120;

// The view's origin offset is added to and taken from pixel positions: a stored one is kept
// within a range where that arithmetic cannot overflow (far beyond any view a scroll makes).
constexpr int32_t kMaxOriginOffset = 1 << 29;

int32_t viewOriginInRange(int32_t stored)
{
    return std::clamp(stored, -kMaxOriginOffset, kMaxOriginOffset);
}

// Every entity resolves its stored links against the document's layers.
void ResolveAllLinks(DShape& shape)
{
    for (int number = 0; number < kLayerCount; ++number)
        for (DEntity* entity : shape.layer(number).entities())
            if (entity)
                entity->resolveLinks(shape);
    // A resolved link moves the linked vertex, and every vertex attached to it, also on a line
    // whose objects and caption were placed on it while it was read: they are placed again on
    // the lines as they lie now, so that the body written next reads back as written.
    for (int number = 0; number < kLayerCount; ++number)
        for (DEntity* entity : shape.layer(number).entities()) {
            if (entity == nullptr)
                continue;
            for (DEntity* object : entity->inLineObjects())
                object->placeOnOwner(shape);
            if (entity->caption() != nullptr)
                entity->caption()->placeOnOwner(shape);
        }
    for (int number = 0; number < kLayerCount; ++number)
        for (DEntity* entity : shape.layer(number).entities())
            if (entity)
                entity->storedLinks().clear();
}

// The objects on pipes listed again in their own layer, pipe by pipe.
void RebuildInLineObjectLayer(DShape& shape)
{
    DLayer& inLine = shape.layer(kLayerInLineObjects);
    for (DEntity* pipe : shape.layer(kLayerPipes).entities())
        if (pipe)
            for (DEntity* object : pipe->inLineObjects()) {
                object->params().layer = kLayerInLineObjects;
                inLine.AddEntity(object);
            }
}

} // namespace

void DShape::saveToStream(tevra::ByteWriter& out) const
{
    if (bodyAsRead_.empty()) {
        writeBody(out);
        return;
    }
    tevra::ByteWriter own;
    writeBody(own);
    out.writeBytes(own.bytes() == ownFormAsRead_ ? std::string_view(bodyAsRead_) : std::string_view(own.bytes()));
}

void DShape::keepBodyAsRead(std::string_view body)
{
    tevra::ByteWriter own;
    writeBody(own);
    bodyAsRead_.clear();
    ownFormAsRead_.clear();
    if (own.bytes() == body)
        return; // in this program's own form already (every body it wrote): nothing to keep
    ownFormAsRead_ = own.takeBytes();
    bodyAsRead_.assign(body);
}

void DShape::writeBody(tevra::ByteWriter& out) const
{
    tevra::SizedRecordBuilder header(out);
    out.writeInt64(shapeId_);
    out.writeInt32(extents_->horizontalMax);
    out.writeInt32(extents_->horizontalMin);
    out.writeInt32(extents_->verticalMax);
    out.writeInt32(extents_->verticalMin);
    out.writeInt32(view_.originOffset().x);
    out.writeInt32(view_.originOffset().y);
    writeScaleRecord(out, view_.scale());
    out.writeInt32(kLayerCount);
    for (int number : {8, 9, 10, 11})
        out.writeUInt8(layer(number).visible() ? 1 : 0);
    out.writeUInt8(layer(kLayerInLineObjects).visible() ? 1 : 0);
    out.writeZeros(7);
    header.finish();
    for (int number : StoredLayers)
        layer(number).saveToStream(out);
}

std::unique_ptr<DShape> DShape::CreateFromStream(DocumentHost& host, const ScreenMetrics& screen, tevra::ByteReader& in,
                                                 const DShapeColors& colors, IConverter* converter)
{
    std::unique_ptr<DShape> shape(new DShape(host, screen, colors));
    shape->readBodyWith(in, converter);
    return shape;
}

void DShape::readBodyWith(tevra::ByteReader& in, IConverter* converter)
{
    converter_ = converter;
    try {
        readBody(in);
    } catch (const SilentAbort&) {
        converter_ = nullptr;
        throw;
    } catch (const tevra::ShortReadError& error) {
        converter_ = nullptr;
        throw StreamEndedAbort(error.what());
    } catch (const std::exception& error) {
        converter_ = nullptr;
        throw SilentAbort(error.what());
    }
    converter_ = nullptr;
}

void DShape::readBody(tevra::ByteReader& in)
{
    view_.setDrawLayers(true);
    const tevra::SizedRecordData header = tevra::ReadSizedRecord(in, kHeaderSize);
    in.seek(header.end);
    tevra::ByteReader fields(header.data);
    shapeId_ = fields.readInt64();
    extents_->horizontalMax = fields.readInt32();
    extents_->horizontalMin = fields.readInt32();
    extents_->verticalMax = fields.readInt32();
    extents_->verticalMin = fields.readInt32();
    const int32_t originX = viewOriginInRange(fields.readInt32());
    const int32_t originY = viewOriginInRange(fields.readInt32());
    view_.setOriginOffset({originX, originY});
    view_.scale() = readScaleRecord(fields);
    const int32_t storedLayerCount = fields.readInt32();
    uint8_t captionVisibility[4];
    for (uint8_t& byte : captionVisibility)
        byte = fields.readUInt8();
    const uint8_t inLineVisibility = fields.readUInt8();

    if (storedLayerCount < 0 || storedLayerCount > kLayerCount)
        throw SilentAbort("stored layer count outside 0..13");
    if (!RepairScaleRecord(view_.scale(), view_.screenWidth(), view_.screenHeight(), view_.pixelsPerMmX(),
                           view_.pixelsPerMmY()))
        throw SilentAbort("scale record cannot be used");

    InitDefaults();
    createLayers();
    for (int i = 0; i < 4; ++i)
        layer(8 + i).setVisibleFlag(captionVisibility[i] != 0);
    layer(kLayerInLineObjects).setVisibleFlag(inLineVisibility != 0);

    for (int number = 0; number < storedLayerCount; ++number) {
        if (isDerivedLayer(number))
            continue;
        if (isFigureLayer(number))
            installLayer(number, std::make_unique<DRealLayer>(std::string(LayerNames[static_cast<size_t>(number)])));
        layer(number).readFromStream(*this, in, number);
    }

    RebuildInLineObjectLayer(*this);
    ResolveAllLinks(*this);
    UpdateGridStep();
}

void MovePointerTo(DShape& shape, PixelPoint point)
{
    PixelPoint& lastMouse = shape.toolPositions().lastMouse;
    if (point == lastMouse)
        return;
    lastMouse = point;
    shape.host().moveMouseCursor(point);
}

// --- the select tool and the rubber band ---------------------------------------------------

void DShape::SelectToolMouseDown(int button, int shift, int x, int y)
{
    selectTool_.MouseDown(button, shift, x, y);
}

void DShape::SelectToolMouseMove(int shift, int x, int y)
{
    selectTool_.MouseMove(shift, x, y);
}

void DShape::SelectToolMouseUp(int button, int shift, int x, int y)
{
    selectTool_.MouseUp(button, shift, x, y);
}

DocumentTools& DShape::tools() const
{
    if (!tools_)
        tools_ = host_->makeTools(const_cast<DShape&>(*this));
    return *tools_;
}

void DShape::BeginRubberBand(int button, int /*shift*/, int x, int y)
{
    rubberBand_.Begin(button, x, y);
}

void DShape::TrackRubberBand(int /*shift*/, int x, int y)
{
    rubberBand_.Track(x, y);
}

// --- the tools above the document, through its tool set -------------------------------------

void DShape::DrawToolMouseDown(int button, int shift, int x, int y)
{
    tools().DrawToolMouseDown(button, shift, x, y);
}

void DShape::DrawToolMouseMove(int shift, int x, int y)
{
    tools().DrawToolMouseMove(shift, x, y);
}

void DShape::DrawToolMouseUp(int button, int shift, int x, int y)
{
    tools().DrawToolMouseUp(button, shift, x, y);
}

void DShape::ZoomToRubberBand(int button, int shift, int x, int y)
{
    tools().ZoomToRubberBand(button, shift, x, y);
}

void DShape::OpenCardAt(int button, int shift, int x, int y)
{
    tools().OpenCardAt(button, shift, x, y);
}

void DShape::CommitCreatedEntity(bool add)
{
    tools().CommitCreatedEntity(add);
}

bool DShape::DeleteEntities(bool remove, const std::vector<DEntity*>& list)
{
    return tools().DeleteEntities(remove, list);
}

void DShape::MergeFragment(DEntity& fragment, const std::vector<bool>& layerFlags)
{
    tools().MergeFragment(fragment, layerFlags);
}

void DShape::RecordMerge(DEntity& fragment, const std::vector<bool>& layerFlags, const std::vector<DEntity*>& noted)
{
    tools().RecordMerge(fragment, layerFlags, noted);
}

} // namespace tevra::model
