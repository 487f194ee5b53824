// What an entity asks of the document it lives in. The entity's own members are defined beside
// the entity and reach the document through this interface; the scheme document (DShape)
// answers it, and a test of the entity alone can answer it with a small fake.
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra {
class ByteReader;
} // namespace tevra

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::model {

class Canvas;
class CaptionMaker;
class DEntity;
class DShape;
struct DEntityParams;
struct DResTextDescription;

// How many pixels one world unit spans on the document's screen, across and down.
struct PixelsPerUnit {
    double x = 0.0;
    double y = 0.0;
};

class EntityDocument {
public:
    virtual ~EntityDocument() = default;

    // --- drawing, the rectangle index and the body stream ---------------------------------

    // The scheme document itself, handed on to the members of the entity kinds that take it.
    virtual DShape& shape() = 0;
    virtual const DShape& shape() const = 0;
    // A new EntityID, unique in the document.
    virtual int64_t generateId() const = 0;
    virtual const DShapeColors& colors() const = 0;
    virtual PixelsPerUnit pixelsPerUnit() const = 0;
    // The world origin's place on the screen, and the screen's centre: index bounds are computed
    // with the origin at the centre (ReferenceAtScreenCentre).
    virtual PixelPoint referencePoint() const = 0;
    virtual void setReferencePoint(PixelPoint point) = 0;
    virtual PixelPoint GetScreenCentre() const = 0;

    // The layers, by number (0 to 12).
    virtual bool layerVisible(int number) const = 0;
    virtual const std::vector<DEntity*>& layerEntities(int number) const = 0;
    virtual void addToLayer(int number, DEntity& entity) = 0;
    // Rebuilds the layer's rectangle index and its list of entities in view.
    virtual void reindexLayer(int number) = 0;
    // The selection indexes a single selected entity by a copy of its bounds: renews that copy.
    virtual void refreshSelectedBounds() = 0;

    // Reading the body: a common record (through the document's converter when it has one) and
    // a new entity of the kind (null for a kind the reader does not know).
    virtual DEntityParams readEntityParams(tevra::ByteReader& in) const = 0;
    virtual std::unique_ptr<DEntity> makeEntity(uint8_t kind) const = 0;

    // The selection, as an entity's SetSelected changes it and draws its XOR marks: the canvas
    // the marks are drawn on (null when the document keeps no selection), the selected entities
    // in order, one entity in or out, and the selection's indexes rebuilt after a change.
    virtual Canvas* selectionCanvas() = 0;
    virtual const std::vector<DEntity*>& selectedEntities() const = 0;
    virtual void changeSelected(DEntity& entity, bool on) = 0;
    virtual void rebuildSelectionIndexes() = 0;

    // The caption expressions the window holds for the entity's kind or symbol (none without).
    virtual const DResTextDescription* captionDescription(const DEntity& entity) const = 0;
    // What makes, measures and renews the entities' captions (texts, made above the entity base).
    virtual CaptionMaker& captionMaker() = 0;

    // --- records, captions, undo states and selection marks -------------------------------
    // The document's identifier, written into `ShapeID` of every record of its entities.
    virtual int64_t GetShapeID() const = 0;
    // The names the scheme's tables are found by (ANSI): the symbol library in upper case, the
    // scheme's name (the prefix of its table names), its directory and the template directory,
    // both with a trailing '/'.
    virtual std::string GetLibraryName() const = 0;
    virtual std::string GetSchemeName() const = 0;
    virtual std::string GetSchemeDir() const = 0;
    virtual std::string GetTemplateDir() const = 0;
    // The table of that full name (directory + name) among the tables the program holds open;
    // null when it is not open.
    virtual dbf::Table* FindOpenTable(const std::string& fullName) const = 0;
    // What the document is busy with; while every caption is re-created, caption expression
    // errors are not reported.
    virtual uint8_t documentState() const = 0;
    static constexpr uint8_t kStateUpdatingCaptions = 5;

protected:
    EntityDocument() = default;
    EntityDocument(const EntityDocument&) = default;
    EntityDocument& operator=(const EntityDocument&) = default;
};

} // namespace tevra::model
