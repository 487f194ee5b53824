// The scheme document: 13 layers of entities, the scheme identifier, the drawing extents, the
// colour scheme, the scale record and the view transform.
#pragma once

#include "editor/model/core/EditTools.h"
#include "editor/model/core/Colors.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/core/StreamConverter.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/view/ScaleParams.h"
#include "editor/model/view/ScreenMetrics.h"
#include "editor/model/document/CreationState.h"
#include "editor/model/document/DocumentTools.h"
#include "editor/model/document/SelectTool.h"
#include "editor/model/view/ShapeView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::model {

class Canvas;
class DChosenShape;
class DEntity;
class DLayer;
class DSelectedShape;
class DocumentHost;
struct DKeyPoint;
struct DEntityParams;

// The drawing area in world units: the ranges of the paint frame's trackbars. The vertical pair
// is in the trackbar's downward direction: the sheet spans world y from -verticalMax to
// -verticalMin.
struct DShapeExtents {
    int32_t horizontalMax = 0;
    int32_t horizontalMin = 0;
    int32_t verticalMax = 0;
    int32_t verticalMin = 0;
};

// The scheme document as its entities see it: the answers to EntityDocument that are not the
// document's own members (those, such as GetShapeID, colors or generateId, are DShape's). Only
// DShape derives from it; each answer works on the document through the document's members
// (document/ShapeForEntities.cpp).
class DocumentForEntities : public EntityDocument {
public:
    DShape& shape() override;
    const DShape& shape() const override;
    PixelsPerUnit pixelsPerUnit() const override;
    PixelPoint referencePoint() const override;
    void setReferencePoint(PixelPoint point) override;
    bool layerVisible(int number) const override;
    const std::vector<DEntity*>& layerEntities(int number) const override;
    void addToLayer(int number, DEntity& entity) override;
    void reindexLayer(int number) override;
    void refreshSelectedBounds() override;
    DEntityParams readEntityParams(tevra::ByteReader& in) const override;
    std::unique_ptr<DEntity> makeEntity(uint8_t kind) const override;
    Canvas* selectionCanvas() override;
    const std::vector<DEntity*>& selectedEntities() const override;
    void changeSelected(DEntity& entity, bool on) override;
    void rebuildSelectionIndexes() override;
    const DResTextDescription* captionDescription(const DEntity& entity) const override;
    CaptionMaker& captionMaker() override;
    dbf::Table* FindOpenTable(const std::string& fullName) const override;

private:
    DShape& self();
    const DShape& self() const;
};

class DShape : public DocumentForEntities {
public:
    // A new, empty scheme.
    static std::unique_ptr<DShape> Create(DocumentHost& host, const ScreenMetrics& screen, const DShapeExtents& extents,
                                          const DShapeColors& colors);
    // A scheme read from a body stream; throws SilentAbort when the body cannot be read.
    static std::unique_ptr<DShape> CreateFromStream(DocumentHost& host, const ScreenMetrics& screen,
                                                    tevra::ByteReader& in, const DShapeColors& colors,
                                                    IConverter* converter = nullptr);
    virtual ~DShape();
    DShape(const DShape&) = delete;
    DShape& operator=(const DShape&) = delete;

    // --- stream --------------------------------------------------------------------------------
    // The body as stored: the bytes kept by keepBodyAsRead while the document is as it was read,
    // else the body in this program's own form (writeBody).
    virtual void saveToStream(tevra::ByteWriter& out) const;
    // The body in this program's own form: header, then the stored layers.
    void writeBody(tevra::ByteWriter& out) const;
    // Keeps `body`, the bytes this document was just read from (a body of the stream version this
    // program writes), so that saved unchanged it is written back byte for byte: what the reader
    // brings into its own form (padding and flag bytes, records of another size, a repaired scale
    // record, a view origin out of range, links that name nothing) stays as the file had it.
    // After a change the document is written in its own form.
    void keepBodyAsRead(std::string_view body);

    // --- layers and entities ----------------------------------------------------------------------
    DLayer& layer(int number) { return *layers_[static_cast<size_t>(number)]; }
    const DLayer& layer(int number) const { return *layers_[static_cast<size_t>(number)]; }
    // Adds a new entity to the end of its layer (the layer named by its params).
    DEntity& addEntity(std::unique_ptr<DEntity> entity);
    void packLayers();
    // Gives this document (a printable or clipboard copy) the source's layers: the same
    // visibility and entity lists in which empty and undrawable entries are empty; the entities
    // stay the source's. With shareIndexes the bound records are the source's too.
    void CopyLayersFrom(DShape& source, bool shareIndexes);
    // Drops every layer's lists; the entities stay (for documents sharing another's entities).
    void FreeLayerIndexes();
    void RecalcAllBounds();
    // Copies each vertex into its key point (texts and objects on pipes excepted).
    void SyncKeyPoints();
    bool isEmpty() const;
    int32_t entityCount() const;
    // Every non-empty entity of every layer, layer by layer in list order.
    std::vector<DEntity*> allEntities() const;

    // --- scheme tables (through each entity's record operations) ------------------------------
    // Writes the status into the records of the entities of the listed layers ({-1}: all).
    void SetRecordsStatus(const std::vector<int>& layerNumbers, int status);
    // Gives every entity a new identifier, in its records and in memory.
    void RenewEntityIDs();
    // Writes the records of every entity (pipes always renewed), then the owner links of the
    // pipes and the objects.
    void WriteAllRecords(bool update);
    // Asks for a new name of every object, building and construction whose name is blank or
    // used by another entity of its kind. Nothing when the entity table is not open.
    void ValidateObjectNames();
    // Re-creates every caption from its record; expression errors are not reported meanwhile.
    void UpdateCaptions();
    // Re-reads the look of pipes, objects on pipes, objects and constructions from their records.
    void RefreshRecordStates();
    // The base of a generated name for the entity, in the OEM code page ("" for unnamed kinds).
    std::string DefaultObjectName(const DEntity& entity) const;

    // --- identity and host ----------------------------------------------------------------------
    int64_t GetShapeID() const override { return shapeId_; }
    DocumentHost& host() const { return *host_; }
    // The names of the scheme the document belongs to (ANSI code page): the symbol library in
    // upper case ("HEAT.CML"), the file name without directory and extension (the prefix of the
    // table names), the window's scheme title and the scheme's directory with a trailing '/'.
    // A chosen part written as a fragment answers with its own.
    std::string GetLibraryName() const override;
    std::string GetSchemeName() const override;
    virtual std::string GetFileName() const;
    std::string GetSchemeDir() const override;
    std::string GetTemplateDir() const override;
    // World units per screen pixel horizontally, set by the drawing export.
    int32_t UnitsPerPixel = 0;
    IConverter* converter() const { return converter_; }
    bool GetRotateMode() const { return rotateMode_; }
    void setRotateMode(bool on) { rotateMode_ = on; }
    Colour GetCurrentColor() const;
    uint8_t documentState() const override { return documentState_; }
    void setDocumentState(uint8_t state) { documentState_ = state; }
    int64_t generateId() const override;

    // --- selection ----------------------------------------------------------------------------
    // The document's selection; none in a shape that is itself a selection.
    DSelectedShape* selection() const { return selection_.get(); }
    int32_t SelectedCount() const;
    // Erases the selection frame and marks, unselects every entity and empties the selection.
    void ClearSelection();
    // Selects every entity of every visible layer that is not derived.
    virtual void SelectAllVisible();
    // Adds the entities the document's frame catches (corners in view pixels) to the selection.
    void SelectInFrame(PixelPoint p1, PixelPoint p2);
    // A chosen part named `name` holding the selected entities with what belongs to them.
    std::unique_ptr<DChosenShape> CreateChosenShape(const std::string& name);
    // Gives every selected entity the current drawing colour; true when one of them took it.
    bool ColorSelection();

    // --- fragments ------------------------------------------------------------------------------
    // Merges the own shape of an inserted or pasted fragment into the scheme: the entities of the
    // flagged layers (one flag per layer) get new identifiers, their records and unique names,
    // and become the selection; one undo takes the merge back.
    void MergeFragment(DEntity& fragment, const std::vector<bool>& layerFlags);
    // The history part of a merge: the inserted fragment's removal (not for a paste) and the
    // merge record with the Status of every merged entity and the owner links of the noted
    // objects and pipes.
    void RecordMerge(DEntity& fragment, const std::vector<bool>& layerFlags, const std::vector<DEntity*>& noted);

    // --- view data ------------------------------------------------------------------------------
    const DShapeColors& colors() const override { return colors_; }
    const DShapeExtents& extents() const { return *extents_; }
    void setExtents(const DShapeExtents& extents) { *extents_ = extents; }
    // The view: scale record, reference point and origin, transform, grid, frame.
    const ShapeView& view() const { return view_; }
    ShapeView& view() { return view_; }
    virtual int32_t ViewWidth() const;
    virtual int32_t ViewHeight() const;

    // --- transform (world units <-> pixels) -------------------------------------------------
    int32_t WorldToScreenX(int32_t x) const { return view_.WorldToScreenX(x); }
    int32_t WorldToScreenY(int32_t y) const { return view_.WorldToScreenY(y); }
    PixelPoint WorldToScreen(WorldPoint p) const { return {WorldToScreenX(p.x), WorldToScreenY(p.y)}; }
    int32_t ScreenToWorldX(int32_t sx) const { return view_.ScreenToWorldX(sx); }
    int32_t ScreenToWorldY(int32_t sy) const { return view_.ScreenToWorldY(sy); }
    WorldPoint ScreenToWorld(PixelPoint p) const { return {ScreenToWorldX(p.x), ScreenToWorldY(p.y)}; }
    PixelPoint GetScreenCentre() const override;
    void UpdateGridStep();
    void SetOriginFromScroll(int32_t h, int32_t v);
    int32_t SheetLeft() const;
    int32_t SheetRight() const;
    int32_t SheetTop() const;
    int32_t SheetBottom() const;

    // --- grid snapping ---------------------------------------------------------------------
    int32_t SnapScreenX(int32_t sx) const { return view_.SnapScreenX(sx); }
    int32_t SnapScreenY(int32_t sy) const { return view_.SnapScreenY(sy); }
    int32_t SnapWorldX(int32_t sx) const { return view_.SnapWorldX(sx); }
    int32_t SnapWorldY(int32_t sy) const { return view_.SnapWorldY(sy); }

    // --- painting --------------------------------------------------------------------------
    virtual void Paint(Canvas& canvas);
    virtual void DrawEntity(DEntity& entity, Canvas& canvas);
    void DrawSelectionFrame(Canvas& canvas);
    void DrawWorldPolyline(Canvas& canvas, const PointArray& points) const;
    // For a run of key points, each segment joining one of them to its previous or next vertex,
    // each segment once (a closed run does not repeat its closing segment).
    void DrawNeighbourSegments(Canvas& canvas, const std::vector<DKeyPoint*>& run) const;
    // The same for the copies of key points being dragged.
    void DrawDragSegments(Canvas& canvas, const std::vector<DKeyPoint*>& copies) const;
    // The screen point of a world point in desktop coordinates.
    PixelPoint WorldToScreenPoint(WorldPoint p) const;

    // --- creation by a drawing tool ---------------------------------------------------------
    // The entity being drawn (the creation entity), the current tool's maker of one and the
    // line type of the section being drawn.
    CreationState& creation() { return creation_; }
    const CreationState& creation() const { return creation_; }
    // Completes the creation: the entity goes to the default layer of its kind (appended to it
    // with `add`), its records are written, it is drawn on the paint canvas and gets its
    // caption; the creation entity is cleared. The creation is recorded in the window's history
    // (with the objects on the entity and the captions), so one undo takes it away.
    void CommitCreatedEntity(bool add);

    // --- tools ------------------------------------------------------------------------------
    // Searches the visible list of the objects layer, in order, for an object hit at the
    // screen point; the first one becomes the found object. False, the found object kept, when
    // none is hit.
    bool FindObjectAt(PixelPoint screenPoint);
    DEntity* foundObject() const { return foundObject_; }
    void setFoundObject(DEntity* entity) { foundObject_ = entity; }
    // The points the tools keep between mouse events: the press that selected an entity and
    // the last mouse point (paint-box pixels), the world point of the last move, and the
    // rubber band's start (pixels).
    struct ToolPositions {
        PixelPoint mouseDown;
        PixelPoint lastMouse;
        WorldPoint currentWorld;
        PixelPoint rubberBandStart;
    };
    ToolPositions& toolPositions() { return toolPositions_; }
    // Where a pop-up insertion menu was opened (desktop pixels), shared by every window; the
    // next press of the entity being drawn only clears it.
    static std::optional<PixelPoint> PopupPoint;

    // --- the tools' operations -------------------------------------------------------------
    // The drawing, zoom and card tools and the operations that record in the history, made by
    // the host on first use (editor/model/editing implements them); asking for them changes
    // nothing of the document, so a const document answers too.
    DocumentTools& tools() const;
    // The select tool: a press goes to the selection's entity (the frame of a multiple
    // selection included), then picks an entity (Shift toggles it) or starts the rubber band;
    // moves and the release go to the selection's entity or the band.
    void SelectToolMouseDown(int button, int shift, int x, int y);
    void SelectToolMouseMove(int shift, int x, int y);
    void SelectToolMouseUp(int button, int shift, int x, int y);
    // The rubber band of the select and zoom tools, drawn in not-XOR on the paint canvas.
    void BeginRubberBand(int button, int shift, int x, int y);
    void TrackRubberBand(int shift, int x, int y);
    RubberBand& rubberBand() { return rubberBand_; }
    // The zoom tool's release: zooms to the band as one history record.
    void ZoomToRubberBand(int button, int shift, int x, int y);
    // The drawing tools (objects, pipes, constructions, primitives, text). A single press
    // starts an entity after half the double-click time; a second press within it pops the
    // insertion menu up instead.
    void DrawToolMouseDown(int button, int shift, int x, int y);
    void DrawToolMouseMove(int shift, int x, int y);
    void DrawToolMouseUp(int button, int shift, int x, int y);
    // The card tool: the object card of the entity under a left press.
    void OpenCardAt(int button, int shift, int x, int y);
    void CardToolMouseMove(int /*shift*/, int /*x*/, int /*y*/) {}
    void CardToolMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    // Deletes (remove) the entities with their captions, objects on them and the pipes at them,
    // or records them as added (not remove), as one history record. False when none could go.
    bool DeleteEntities(bool remove, const std::vector<DEntity*>& list);
    // The extent of the drawing widened by factor x its width on every side, in trackbar terms;
    // the stored extents when nothing is drawn.
    void CalcExtent(DShapeExtents& extents, float factor);
    // True when an entry of the layer has the identifier.
    bool LayerHasEntityID(int layerNumber, int64_t entityId) const;
    // A press of the objects tool on an object: the pipe menu follows at the release.
    static bool ObjectToolHit;

    // --- index bounds and visible lists ----------------------------------------------------
    virtual void RecalcBounds();
    virtual void RebuildIndexes();
    virtual void RecalcVisibleLayers();
    virtual void SortIndexes();
    virtual void UpdateVisible();

    // --- scale ------------------------------------------------------------------------------
    // A zoom change: ignored outside 1e-6..1; recorded in the window's history.
    void SetZoom(double zoom, bool record);

protected:
    DShape(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors);
    // The steps of Create after construction: identifier, extents, layers, defaults, scale.
    void initNewDocument(const DShapeExtents& extents);
    // Rotate mode and frame off, the document's own selection, line factors 1.
    void InitDefaults();
    void createLayers();
    void installLayer(int number, std::unique_ptr<DLayer> layer);
    // Uses the source's extents record instead of an own one (a chosen part of the source).
    void shareExtentsOf(const DShape& source) { extents_ = source.extents_; }
    // Reads a body into this document (a fragment's own shape read from a scheme body) with the
    // converter of the stream's version; failures end in SilentAbort (StreamEndedAbort for an
    // early end), as for a document read by CreateFromStream.
    void readBodyWith(tevra::ByteReader& in, IConverter* converter);

private:
    void readBody(tevra::ByteReader& in);

    DocumentHost* host_;
    bool rotateMode_ = false;
    int64_t shapeId_ = 0;
    IConverter* converter_ = nullptr;
    std::string bodyAsRead_;    // see keepBodyAsRead; empty when none is kept
    std::string ownFormAsRead_; // writeBody's bytes at the moment the body was kept
    std::shared_ptr<DShapeExtents> extents_;
    DShapeColors colors_;
    ShapeView view_;
    std::array<std::unique_ptr<DLayer>, kLayerCount> layers_;
    uint8_t documentState_ = 0;
    std::unique_ptr<DSelectedShape> selection_;
    // The entity being drawn, owned until it is committed or cancelled (freed first).
    CreationState creation_;
    DEntity* foundObject_ = nullptr;
    ToolPositions toolPositions_;
    SelectTool selectTool_{*this};
    RubberBand rubberBand_{*this};
    mutable std::unique_ptr<DocumentTools> tools_;
};

// A drag straightened the pointer: the mouse cursor is put on that paint-box point and it becomes
// the document's last mouse point; nothing when the pointer stands there already.
void MovePointerTo(DShape& shape, PixelPoint point);

// The look of every object on a pipe from its record (valve states show by colour); the editor
// runs it when a window is created.
void RefreshInLineObjectStates(DShape& shape);

// The scheme document an entity member was handed as its document. Every EntityDocument an
// entity kind above core meets is a DShape; asking the document itself (not casting) keeps a
// document of another kind, such as a test's fake, from being taken for one.
inline DShape& ShapeOf(EntityDocument& document)
{
    return document.shape();
}
inline const DShape& ShapeOf(const EntityDocument& document)
{
    return document.shape();
}

} // namespace tevra::model
