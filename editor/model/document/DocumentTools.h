// The tools' operations a document answers for its window that need the folders above it (the
// kinds, the history, the cards): the drawing, zoom and card tools, committing a drawn entity,
// deleting entities with their history record, merging a fragment, the passes over the scheme's
// tables and the selection's frame. The document holds one set for itself (`DShape::tools()`),
// made by its host on first use; editing/ implements it (`MakeEditingTools`).
#pragma once

#include <memory>
#include <vector>

namespace tevra::model {

class DEntity;
class DSelectedShape;
class EditTools;
class SelectionFrame;

class DocumentTools {
public:
    virtual ~DocumentTools() = default;

    // The drawing tools (objects, pipes, constructions, primitives, text).
    virtual void DrawToolMouseDown(int button, int shift, int x, int y) = 0;
    virtual void DrawToolMouseMove(int shift, int x, int y) = 0;
    virtual void DrawToolMouseUp(int button, int shift, int x, int y) = 0;
    // A drawing tool's left press made by the program, not the mouse (an insertion resumed at
    // the point where a menu was popped up): it starts at once, as a press would once the
    // double-click time is over.
    virtual void DrawToolPressNow(int x, int y) = 0;

    // The select tool's editing of each entity kind (see core/EditTools.h).
    virtual EditTools& editTools() = 0;

    // The zoom tool's release: zooms to the rubber band as one history record.
    virtual void ZoomToRubberBand(int button, int shift, int x, int y) = 0;
    // The card tool's press: the object card of the entity under a left press.
    virtual void OpenCardAt(int button, int shift, int x, int y) = 0;

    // The document's creation entity put on its layer and recorded (see DShape).
    virtual void CommitCreatedEntity(bool add) = 0;
    // Entities deleted or recorded as added, as one history record (see DShape).
    virtual bool DeleteEntities(bool remove, const std::vector<DEntity*>& list) = 0;
    // A fragment's own shape merged into the document, and its history part (see DShape).
    virtual void MergeFragment(DEntity& fragment, const std::vector<bool>& layerFlags) = 0;
    virtual void RecordMerge(DEntity& fragment, const std::vector<bool>& layerFlags,
                             const std::vector<DEntity*>& noted) = 0;
    // The passes over the scheme's tables (see DShape::SetRecordsStatus, ValidateObjectNames).
    virtual void SetRecordsStatus(const std::vector<int>& layerNumbers, int status) = 0;
    virtual void ValidateObjectNames() = 0;

    // The layer flags of the history's newest record when it is a fragment merge; none when the
    // document has no history or its newest record is something else.
    virtual const std::vector<bool>* newestMergeLayerFlags() const = 0;

    // The frame round a selection of two or more of the document's entities (a fragment).
    virtual std::unique_ptr<SelectionFrame> makeSelectionFrame(DSelectedShape& selection) = 0;
};

} // namespace tevra::model
