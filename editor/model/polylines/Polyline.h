// DPolyline: an open chain of vertices (kind 0), the base of polygons, pipe sections,
// constructions and fragments. It carries the objects placed on it, is drawn by mouse with
// straightened segments, is hit within pixel tolerances, and measures its length and area.
#pragma once

#include "editor/model/core/Entity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra::model {

class TAddDeletePoint;
class THistoryList;

class DPolyline : public DEntity {
public:
    DPolyline() = default;
    // Frees the objects still placed on it.
    ~DPolyline() override;

    // The segment and the relative position on it found by the last successful segment hit
    // (shared by all polylines; the insertion of objects on pipes reads them).
    static int32_t HitSegmentIndex;
    static double HitSegmentRatio;
    // The vertex under the mouse while editing; a right press while drawing sets it to the
    // vertex it removed.
    static int32_t HitIndex;

    // --- creation and storage -------------------------------------------------------------
    // A new polyline with two vertices at the first vertex of the params: the press point and
    // the floating end that follows the mouse.
    void create(EntityDocument& document, DEntityParams params) override;
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;
    // The common part, then the objects on it; a damaged record throws SilentAbort.
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;

    // --- class constants ------------------------------------------------------------------
    uint8_t kind() const override { return kKindPolyline; }
    virtual int32_t MinPointCount() const { return 2; }
    virtual int32_t SegmentCount() const;
    // 1 when the figure has a closing segment, 0 for an open chain.
    virtual int IsClosed() const { return 0; }
    // True when a vertex may be deleted (more vertices than the least the class needs).
    virtual bool HasEnoughPoints() const;

    // --- objects on it -----------------------------------------------------------------------
    // The objects placed on it, in order of addition (references; see AppendInLineObject).
    std::vector<DEntity*> inLineObjects() const override { return InLineObjects_; }
    // Appends an object to its list. The polyline frees the objects still listed when it is
    // freed; whoever frees one earlier takes it off the list first (RemoveInLineObject).
    void AppendInLineObject(std::unique_ptr<DEntity> object);
    // Takes an object off the list without freeing it; the others keep their order.
    void RemoveInLineObject(const DEntity* object);

    // --- geometry ---------------------------------------------------------------------------
    void calcBounds() override;
    void calcScreenBounds(const DShape& shape) override;
    // The bound record's rectangle widened by 9 pixels, where the frame handles lie.
    PixelRect getIndexBounds() const override;
    // The screen rectangle of the bounds widened by 9 pixels: the selection frame.
    PixelRect FrameRect(const DShape& shape) const;
    // The frame united with the rectangles of the objects on it and of the caption: what to
    // repaint after a vertex change (screen pixels).
    PixelRect RedrawRect(DShape& shape) const;
    // Vertices into key points are kept equal; after the key points moved the objects on it
    // and an in-line caption are put back in place.
    void StoreAndPlace(DShape& shape);

    // --- measures ----------------------------------------------------------------------------
    // Sum of the segment lengths of the points (each rounded, halves to even), world units;
    // with lastOnly only the segment ending at the last point (from index own count - 2).
    int32_t Length(const PointArray& points, bool lastOnly) const;
    int32_t Length(bool lastOnly = false) const { return Length(vertices(), lastOnly); }
    // Area enclosed by the vertices, the closing segment implied (0 below three vertices).
    double Area() const;
    // "Длина: 6 [1] (м) ;   Площадь: 1.5 кв. м" in the ANSI code page, numbers with the given
    // decimal separator.
    std::string LengthAndAreaText(char decimalSeparator) const;
    // The text above in panel 0 of the main window's status bar.
    void ShowLengthAndArea(DShape& shape) const;

    // --- hit tests --------------------------------------------------------------------------
    // The world point against vertex i (3 pixels each axis) and the segment i-j (5 pixels
    // vertically or horizontally); a segment hit remembers HitSegmentIndex and HitSegmentRatio.
    virtual bool HitSegment(const DShape& shape, int32_t i, WorldPoint point, int32_t j) const;
    // The segments (0,1), (1,2), ... in order; the first hit wins.
    virtual bool HitOutline(const DShape& shape, WorldPoint point) const;
    // The bounds widened by 5 pixels, then the outline.
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;

    // --- editing queries (the editing of vertices uses them) -------------------------------
    virtual bool IsEditing() const;
    virtual bool CanInsertPoints() const { return true; }
    virtual bool CanEditPoints() const { return true; }
    virtual bool CanFinishAt(DShape& /*shape*/, int32_t /*x*/, int32_t /*y*/) { return true; }

    // --- editing with the select tool -------------------------------------------------------
    // The handlers, the vertex edits and the recording below hand their work to the document's
    // polyline tool (PolylineEditTool.h, made in editor/model/editing).
    // The handle of a segment as its marks were drawn: its two key points and the screen
    // centre, for the entity whose marks were drawn last.
    struct SegmentHandle {
        const DPolyline* owner = nullptr;
        const DKeyPoint* first = nullptr;
        PixelPoint centre;
        const DKeyPoint* second = nullptr;
    };
    // The frame handle flags: edges, a corner having two of them.
    enum FrameHandle : uint8_t { kFrameLeft = 1, kFrameRight = 2, kFrameTop = 4, kFrameBottom = 8 };
    // Editing state shared by every polyline of every window (one entity is edited at a time):
    // the segment handles drawn last, the world point a drag began at (a rotation's pivot) and
    // the frame handle under the mouse.
    static std::vector<SegmentHandle> SegmentHandles;
    static WorldPoint DragStart;
    static uint8_t FrameHandleFlags;

    // The red handle of segment i (the midpoint); remembers its centre.
    virtual void DrawSegmentHandle(DShape& shape, Canvas& canvas, int i);
    // The frame handle within 3 pixels either side of an edge of the frame: sets
    // FrameHandleFlags and the cursor.
    bool HitFrameHandle(DShape& shape, int x, int y);
    // The drag copies of a vertex move (HitIndex), of a segment moved parallel to itself
    // (the segment of HitIndex), and of the whole figure (a move, rotation or frame resize).
    void BeginMovePoint();
    void BeginInsertPoint(WorldPoint point);
    void BeginMoveAll(WorldPoint point);
    // The copy positions of a frame resize with the handle FrameHandleFlags: each vertex moves
    // in proportion to its distance from the opposite edge, which stays.
    virtual void ResizeByHandles(DShape& shape, Canvas* canvas, WorldPoint mouse);
    // The copy positions of a rotation about DragStart: the figure turns clockwise (as seen on
    // screen) by the direction of the mouse from the pivot.
    void RotateDragCopies(WorldPoint mouse);
    // Inserts a vertex after vertex `index` (-1: before the first); the objects on later
    // segments move up a segment, the others are placed again. Without a record it is a user
    // action and records itself (kind 8); the history replays it with its record, which gives
    // the objects their saved places back and records nothing.
    void InsertPoint(DShape& shape, WorldPoint point, int index, TAddDeletePoint* record = nullptr);
    // Deletes vertex `index`; the objects on later segments move down a segment. Recorded as
    // InsertPoint is.
    void DeletePoint(DShape& shape, int index, TAddDeletePoint* record = nullptr);
    // The key points become the first part followed by the second.
    void JoinKeyPointLists(std::vector<std::unique_ptr<DKeyPoint>> first,
                           std::vector<std::unique_ptr<DKeyPoint>> second);

    void editMouseMove(DShape& shape, int shift, int x, int y) override;
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    // Records the move a release committed (the vertices stood at oldVertices before); a fragment
    // records the change of its own shape with it.
    virtual void RecordEditMove(DShape& shape, THistoryList& history, const PointArray& oldVertices);
    void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void endDrag(DShape& shape) override;
    void resetEditState() override;

    // --- drawing ----------------------------------------------------------------------------
    void drawBody(DShape& shape, Canvas& canvas) override;
    // The rubber band: a 1-pixel polyline through the vertices in not-XOR mode.
    void drawXorOutline(DShape& shape, Canvas& canvas) override;
    // One selected entity: the squares of its free vertices, its segment handles and the
    // frame; one of several: blue squares. Both with a dotted outline in the pen colour.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;
    // The entity, then the objects on it and the objects its vertices are attached to.
    void paint(EntityDocument& document, Canvas& canvas) override;
    void reindex(EntityDocument& document) override;

    // --- creation by mouse --------------------------------------------------------------------
    // Fixes the floating vertex (at the grid node of the press when the grid is shown) and
    // appends a new floating vertex at the same place.
    virtual void AddPoint(DShape& shape, PixelPoint screenPoint);
    void createMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void createMouseMove(DShape& shape, int shift, int x, int y) override;
    void createMouseUp(DShape& shape, int button, int shift, int x, int y) override;

protected:
    // The vertices in screen pixels of the document.
    std::vector<PixelPoint> screenPoints(const DShape& shape) const;
    // The pen width of the body: the class's width times the document's line factor.
    int32_t bodyPenWidth(const DShape& shape) const;

private:
    // The mouse point snapped to the grid and, with the grid hidden, straightened against the
    // vertices fixed so far.
    WorldPoint creationPoint(const DShape& shape, int x, int y) const;
    // Draws the segment ending at the floating vertex in not-XOR mode (a second call erases it).
    void drawFloatingSegment(DShape& shape);
    void drawCreationOutline(DShape& shape);
    void finishByDoubleClick(DShape& shape, int x, int y);
    void removeLastFixedVertex(DShape& shape);
    void paintInLineObjects(DShape& shape, Canvas& canvas);
    void repaintAttachedObjects(DShape& shape, Canvas& canvas);

    std::vector<DEntity*> InLineObjects_;
};

} // namespace tevra::model
