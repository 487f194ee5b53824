// Small entity classes for the tests of the model core: the real polylines, objects and texts
// plug into the same base. They keep the stored layouts of their kinds: polylines and pipes
// write their in-line objects after the common part, objects and texts write nothing more.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/core/Entity.h"
#include "editor/model/testsupport/TestEntityFactory.h"
#include "editor/model/document/EntityStream.h"
#include "editor/model/document/Shape.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

#include <algorithm>
#include <memory>

namespace tevra::model::testing {

// A chain of vertices: kinds 0 (open), 1 and 2 (closed) and 5 (pipe with in-line objects). The
// polyline classes of the model replace it for kinds 0 to 2 where a test needs their behaviour.
class TestPolyline : public DEntity {
public:
    explicit TestPolyline(uint8_t kind) : kind_(kind) {}
    ~TestPolyline() override
    {
        for (DEntity* object : objects_)
            delete object;
    }
    uint8_t kind() const override { return kind_; }
    bool isClosedFigure() const override { return kind_ == kKindPolygon || kind_ == kKindFilledPolygon; }
    bool isOpenFigure() const override { return !isClosedFigure(); }
    int32_t penWidth() const override { return kind_ == kKindPipe ? 3 : 1; }
    std::vector<DEntity*> inLineObjects() const override { return objects_; }

    void addInLineObject(std::unique_ptr<DEntity> object) { objects_.push_back(object.release()); }

    void calcBounds() override
    {
        if (vertices().empty())
            return;
        const WorldBounds bounds = BoundsOf(vertices());
        setWorldBounds(bounds.topLeft, bounds.bottomRight);
    }
    void calcScreenBounds(const DShape& shape) override
    {
        const int32_t widen = (penWidth() - 1) / 2;
        PixelRect r{shape.WorldToScreenX(boundsTopLeft().x) - widen, shape.WorldToScreenY(boundsTopLeft().y) - widen,
                    shape.WorldToScreenX(boundsBottomRight().x) + widen,
                    shape.WorldToScreenY(boundsBottomRight().y) + widen};
        setScreenRect(r);
        setState(kStateDrawable, r.right - r.left > 1 || r.bottom - r.top > 1);
    }
    void drawBody(DShape& shape, Canvas& canvas) override
    {
        std::vector<PixelPoint> points;
        for (const WorldPoint& p : vertices())
            points.push_back(shape.WorldToScreen(p));
        if (isClosedFigure()) {
            canvas.brush.style = kind_ == kKindFilledPolygon ? BrushStyle::Solid : BrushStyle::Clear;
            canvas.polygon(points);
        } else {
            canvas.polyline(points);
        }
        // The objects on it are drawn by the in-line object layer.
    }
    // A single selected polyline shows black vertex squares and its frame, each of several
    // selected ones blue squares only: the two kinds of marks differ on the screen.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override
    {
        const bool single = shape.SelectedCount() == 1;
        canvas.pen.mode = PenMode::NotXor;
        canvas.pen.colour = shape.colors().xorOutline;
        canvas.brush = {single ? Colour{0x000000} : Colour{0xFF0000}, BrushStyle::Solid};
        for (const WorldPoint& p : vertices()) {
            const PixelPoint s = shape.WorldToScreen(p);
            canvas.rectangle(s.x - 3, s.y - 3, s.x + 4, s.y + 4);
        }
        if (single) {
            canvas.brush.style = BrushStyle::Clear;
            const PixelPoint a = shape.WorldToScreen(boundsTopLeft());
            const PixelPoint b = shape.WorldToScreen(boundsBottomRight());
            canvas.rectangle(a.x - 9, a.y - 9, b.x + 9, b.y + 9);
        }
    }
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override
    {
        DShape& shape = ShapeOf(document);
        DEntity::createFromStream(shape, params, in);
        buildKeyPoints();
        calcBounds();
        const int32_t count = in.readInt32();
        if (count < 0 || static_cast<size_t>(count) > in.remaining())
            throw std::runtime_error("bad in-line object count");
        for (int32_t i = 0; i < count; ++i)
            objects_.push_back(ReadEntity(shape, in).release());
    }
    void saveToStream(tevra::ByteWriter& out) const override
    {
        DEntity::saveToStream(out);
        out.writeInt32(static_cast<int32_t>(objects_.size()));
        for (const DEntity* object : objects_)
            object->saveToStream(out);
    }

private:
    uint8_t kind_;
    std::vector<DEntity*> objects_;
};

// A one-vertex symbol drawn as a square of fixed pixel size: kinds 3 (object) and 4 (on a pipe).
class TestObject : public DEntity {
public:
    explicit TestObject(uint8_t kind) : kind_(kind) {}
    uint8_t kind() const override { return kind_; }
    bool isOpenFigure() const override { return false; }
    void calcBounds() override
    {
        if (!vertices().empty())
            setWorldBounds(vertices().front(), vertices().front());
    }
    void calcScreenBounds(const DShape& shape) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        setScreenRect({s.x - 5, s.y - 5, s.x + 5, s.y + 5});
        setState(kStateDrawable, true);
    }
    void drawBody(DShape& shape, Canvas& canvas) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        canvas.brush.style = BrushStyle::Solid;
        canvas.ellipse(s.x - 5, s.y - 5, s.x + 6, s.y + 6);
    }
    // As a network object: a frame 3 pixels round it and a black symbol when it is the only
    // selected entity, a blue symbol when one of several.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        canvas.brush = {0xFF0000, BrushStyle::Solid};
        if (shape.SelectedCount() == 1) {
            canvas.brush.style = BrushStyle::Clear;
            canvas.rectangle(s.x - 8, s.y - 8, s.x + 9, s.y + 9);
            canvas.brush = {0x000000, BrushStyle::Solid};
        }
        canvas.rectangle(s.x - 5, s.y - 5, s.x + 6, s.y + 6);
    }
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override
    {
        DEntity::createFromStream(document, params, in);
        buildKeyPoints();
        calcBounds();
    }

private:
    uint8_t kind_;
};

// An object on a pipe or polyline (kind 4) with the stored extras of its kind: the object
// record (int8 subtype, float32 angle) and the placement (int16 segment, float32 position), each
// as a size-prefixed record. Read on a polyline it takes its owner and its place there.
class TestInLineObject : public TestObject {
public:
    TestInLineObject() : TestObject(kKindInLineObject) {}
    int8_t subtype = -8;
    float angle = 0.0f;
    int16_t segment = 0;
    float position = 0.5f;
    DEntity* owner = nullptr;

    void attachToOwner(DShape& shape, DEntity& polyline) override
    {
        owner = &polyline;
        placeOnOwner(shape);
    }
    // The point at the relative position on its segment of the owner.
    void placeOnOwner(DShape& /*shape*/) override
    {
        if (!owner || owner->vertices().size() < 2 || vertices().empty())
            return;
        const auto& v = owner->vertices();
        const size_t s = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(segment, 0)), v.size() - 2);
        vertices().front() = {v[s].x + roundEven((static_cast<long double>(v[s + 1].x) - v[s].x) * position),
                              v[s].y + roundEven((static_cast<long double>(v[s + 1].y) - v[s].y) * position)};
        resetKeyPointPositions();
        calcBounds();
    }
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override
    {
        TestObject::createFromStream(document, params, in);
        const tevra::SizedRecordData object = tevra::ReadSizedRecord(in, 5);
        tevra::ByteReader objectFields(object.data);
        subtype = objectFields.readInt8();
        angle = objectFields.readFloat32();
        in.seek(object.end);
        const tevra::SizedRecordData placement = tevra::ReadSizedRecord(in, 6);
        tevra::ByteReader placementFields(placement.data);
        segment = placementFields.readInt16();
        position = placementFields.readFloat32();
        in.seek(placement.end);
    }
    void saveToStream(tevra::ByteWriter& out) const override
    {
        DEntity::saveToStream(out);
        tevra::SizedRecordBuilder object(out);
        out.writeInt8(subtype);
        out.writeFloat32(angle);
        object.finish();
        tevra::SizedRecordBuilder placement(out);
        out.writeInt16(segment);
        out.writeFloat32(position);
        placement.finish();
    }
};

// A caption: a text anchored at its one vertex (kind 8), drawn as its lines' box.
class TestText : public DEntity {
public:
    uint8_t kind() const override { return kKindText; }
    void calcBounds() override
    {
        if (!vertices().empty())
            setWorldBounds(vertices().front(), vertices().front());
    }
    void calcScreenBounds(const DShape& shape) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        setScreenRect({s.x, s.y, s.x + 40, s.y + 12});
        setState(kStateDrawable, true);
    }
    void drawBody(DShape& shape, Canvas& canvas) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        canvas.textOut(s.x, s.y, "\xd2\xca-1"); // "ТК-1" in the ANSI code page
    }
    // Its box filled black when it is the only selected entity, blue when one of several.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override
    {
        const PixelPoint s = shape.WorldToScreen(boundsTopLeft());
        canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        canvas.brush = {shape.SelectedCount() == 1 ? Colour{0x000000} : Colour{0xFF0000}, BrushStyle::Solid};
        canvas.rectangle(s.x, s.y, s.x + 40, s.y + 12);
    }
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override
    {
        DEntity::createFromStream(document, params, in);
        buildKeyPoints();
        calcBounds();
    }
};

// The body stream of a document.
inline std::string bodyOf(const DShape& shape)
{
    tevra::ByteWriter out;
    shape.saveToStream(out);
    return out.takeBytes();
}

inline void registerTestEntities()
{
    EntityFactory& factory = TestEntityFactory();
    for (uint8_t kind : {kKindPolyline, kKindPolygon, kKindFilledPolygon, kKindPipe})
        factory.registerKind(kind, [kind] { return std::make_unique<TestPolyline>(kind); });
    factory.registerKind(kKindObject, [] { return std::make_unique<TestObject>(kKindObject); });
    factory.registerKind(kKindInLineObject, [] { return std::make_unique<TestInLineObject>(); });
    factory.registerKind(kKindText, [] { return std::make_unique<TestText>(); });
}

inline DEntityParams makeParams(uint8_t kind, std::vector<WorldPoint> vertices, Colour pen = 0x0000FF,
                                Colour fill = 0xFFFFFF)
{
    DEntityParams params;
    params.kind = kind;
    params.layer = static_cast<uint8_t>(defaultLayerOfKind(kind));
    params.penColour = pen;
    params.fillColour = fill;
    params.vertices = std::move(vertices);
    return params;
}

// Makes a new entity of a test class, with key points and bounds.
template <class T, class... Args>
std::unique_ptr<T> makeEntity(DShape& shape, DEntityParams params, Args&&... args)
{
    auto entity = std::make_unique<T>(std::forward<Args>(args)...);
    entity->create(shape, std::move(params));
    entity->buildKeyPoints();
    entity->calcBounds();
    return entity;
}

// Makes a new entity of a test class as makeEntity does and adds it to its layer of the document.
template <class T, class... Args>
T& addNewEntity(DShape& shape, DEntityParams params, Args&&... args)
{
    auto entity = makeEntity<T>(shape, std::move(params), std::forward<Args>(args)...);
    T& added = *entity;
    shape.addEntity(std::move(entity));
    return added;
}

} // namespace tevra::model::testing
