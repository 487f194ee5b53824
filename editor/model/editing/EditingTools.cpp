// The tool set a document of an editing host holds: one object per tool, each with the state it
// keeps between mouse events, and the recorded operations.
#include "editor/model/editing/EditingTools.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/CardTool.h"
#include "editor/model/editing/DrawTool.h"
#include "editor/model/editing/StandardEditTools.h"
#include "editor/model/editing/ZoomTool.h"
#include "editor/model/history/FragmentHistory.h"
#include "editor/model/history/HistoryList.h"
#include "editor/model/records/ShapeRecords.h"
#include "editor/model/selection/ChosenShape.h"
#include "editor/model/selection/SelectedFragment.h"

namespace tevra::model {

namespace {

// Each DocumentTools entry is sent to one tool object or free function, all bound to the same
// document. Since the drawing, zoom and card tools keep state between mouse events, each document
// gets its own set through MakeEditingTools.
class EditingTools final : public DocumentTools {
public:
    // Every tool holds a reference to the shape, so the shape must outlive this set; edit_ is
    // built by its member initializer, not here.
    explicit EditingTools(DShape& shape) : shape_(shape), draw_(shape), zoom_(shape), card_(shape) {}

    void DrawToolMouseDown(int button, int shift, int x, int y) override { draw_.MouseDown(button, shift, x, y); }
    void DrawToolMouseMove(int shift, int x, int y) override { draw_.MouseMove(shift, x, y); }
    void DrawToolMouseUp(int button, int shift, int x, int y) override { draw_.MouseUp(button, shift, x, y); }
    void DrawToolPressNow(int x, int y) override { draw_.PressNow(x, y); }
    EditTools& editTools() override { return *edit_; }
    // The rubber-band zoom runs on the zoom tool's release handler.
    void ZoomToRubberBand(int button, int shift, int x, int y) override { zoom_.MouseUp(button, shift, x, y); }
    // A card opens on the card tool's press handler.
    void OpenCardAt(int button, int shift, int x, int y) override { card_.MouseDown(button, shift, x, y); }
    void CommitCreatedEntity(bool add) override { CommitCreation(shape_, add); }
    bool DeleteEntities(bool remove, const std::vector<DEntity*>& list) override
    {
        return DeleteOrRecordEntities(shape_, remove, list);
    }
    void MergeFragment(DEntity& fragment, const std::vector<bool>& layerFlags) override
    {
        MergeFragmentInto(shape_, fragment, layerFlags);
    }
    void RecordMerge(DEntity& fragment, const std::vector<bool>& layerFlags,
                     const std::vector<DEntity*>& noted) override
    {
        RecordFragmentMerge(shape_, fragment, layerFlags, noted);
    }
    void SetRecordsStatus(const std::vector<int>& layerNumbers, int status) override
    {
        MarkRecordsStatus(shape_, layerNumbers, status);
    }
    void ValidateObjectNames() override { ValidateNamesOf(shape_); }
    const std::vector<bool>* newestMergeLayerFlags() const override
    {
        // The flags come back only when the newest history entry is a merge record. With no
        // history, an empty history or a different newest entry, the result is null.
        THistoryList* history = shape_.host().history();
        if (!history || history->Count() == 0)
            return nullptr;
        const auto* merge = dynamic_cast<const TMergeFragment*>(&history->At(history->Count() - 1));
        // The pointer points into the record, so it stays valid only while that record stays in
        // the history.
        return merge ? &merge->layerFlags : nullptr;
    }
    std::unique_ptr<SelectionFrame> makeSelectionFrame(DSelectedShape& selection) override
    {
        return std::make_unique<DSelectedFragment>(selection);
    }

private:
    DShape& shape_;
    DrawTool draw_;
    ZoomTool zoom_;
    CardTool card_;
    // editTools() dereferences this without a check, so MakeStandardEditTools must return an
    // object.
    std::unique_ptr<EditTools> edit_ = MakeStandardEditTools();
};

} // namespace

std::unique_ptr<DocumentTools> MakeEditingTools(DShape& shape)
{
    return std::make_unique<EditingTools>(shape);
}

} // namespace tevra::model
