// Editing a pipe section with the select tool: its end vertices offered as free ones, an end
// dragged onto another object re-attached there, an inner vertex dropped on an object splitting
// the section; an end moved over to another object; everything else is a polyline's editing.
#include "editor/model/objects/Pipe.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/ObjectEditTool.h"

namespace tevra::model {

namespace {

// Lets the hover test see the end vertices of a section as free ones for the duration of a
// call; the attachments are restored afterwards.
class SuspendedEnds {
public:
    explicit SuspendedEnds(DEntity& pipe)
        : first_(*pipe.keyPoints().front()),
          last_(*pipe.keyPoints().back()),
          firstTarget_(first_.connected),
          lastTarget_(last_.connected)
    {
        first_.connected = nullptr;
        last_.connected = nullptr;
    }
    ~SuspendedEnds()
    {
        first_.connected = firstTarget_;
        last_.connected = lastTarget_;
    }
    SuspendedEnds(const SuspendedEnds&) = delete;
    SuspendedEnds& operator=(const SuspendedEnds&) = delete;

private:
    DKeyPoint& first_;
    DKeyPoint& last_;
    DKeyPoint* firstTarget_;
    DKeyPoint* lastTarget_;
};

} // namespace

void DPipe::resetEditState()
{
    DPolyline::resetEditState();
    PipeEndDragging = false;
}

void DPipe::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    const int last = static_cast<int>(keyPoints().size()) - 1;
    const bool onEnd = testState(kStateVertexMove) && (HitIndex == 0 || HitIndex == last);
    const bool doubleClick = (shift & kShiftDoubleClick) != 0;
    if (onEnd && button == kButtonLeft && !doubleClick && !shape.GetRotateMode()) {
        setState(kStatePressed, true);
        BeginMovePoint();
        // The end follows the mouse: its drag source counts as free.
        if (!dragSources().empty())
            dragSources().front()->connected = nullptr;
        beginDependentDrag(shape);
        setState(kStateOutlineShown, false);
        PipeEndDragging = true;
        return;
    }
    if (onEnd && button == kButtonRight && doubleClick)
        return; // end vertices are neither deleted nor detached
    DPolyline::editMouseDown(shape, button, shift, x, y);
}

void DPipe::editMouseMove(DShape& shape, int shift, int x, int y)
{
    if (keyPoints().empty())
        return;
    if ((shift & kShiftLeftButton) && vertices().size() <= 2 && !PipeEndDragging && !testState(kStateDependent))
        return; // a two-vertex section is not dragged by its body
    {
        SuspendedEnds suspended(*this);
        DPolyline::editMouseMove(shape, shift, x, y);
    }
    if (!testState(kStateVertexMove))
        return;
    DEntity* before = shape.foundObject();
    if (!shape.FindObjectAt({x, y})) {
        PipeEndTarget = nullptr;
        if (shift & kShiftLeftButton)
            shape.host().setCursor(CursorShape::Move);
    } else if (shape.foundObject() != StartObject && shape.foundObject() != EndObject) {
        PipeEndTarget = static_cast<DObject*>(shape.foundObject());
        shape.host().setCursor(CursorShape::Attach);
    }
    shape.setFoundObject(before);
}

void DPipe::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    if (!PipeEndDragging || button != kButtonLeft) {
        const bool dropped = button == kButtonLeft && testState(kStateVertexMove) && testState(kStateDragged) &&
                             PipeEndTarget != nullptr;
        if (!dropped) {
            DPolyline::editMouseUp(shape, button, shift, x, y);
            return;
        }
        const int vertex = HitIndex;
        DObject* target = PipeEndTarget;
        PipeEndTarget = nullptr;
        endDrag(shape);
        SplitAtVertex(shape, vertex, *target);
        shape.host().setCursor(CursorShape::Default);
        return;
    }
    const int end = HitIndex == 0 ? 0 : 1;
    DObject* target = PipeEndTarget;
    PipeEndTarget = nullptr;
    endDrag(shape); // the end goes back; a re-attachment moves it from there
    if (target != nullptr)
        ReattachEnd(shape, end, *target);
    shape.host().setCursor(CursorShape::Default);
}

void DPipe::MoveEnd(DShape& shape, int end, DObject& target)
{
    if (keyPoints().empty())
        return;
    const bool selected = testState(kStateSelected);
    if (selected)
        SetSelected(shape, false);
    DObject*& slot = end == 0 ? StartObject : EndObject;
    DKeyPoint& own = end == 0 ? *keyPoints().front() : *keyPoints().back();
    if (own.connected)
        DisconnectKeyPoint(*own.connected, own);
    slot = nullptr;
    AttachEnd(end, target);
    StoreAndPlace(shape);
    calcScreenBounds(shape);
    reindex(shape);
    resetEditState();
    if (selected)
        SetSelected(shape, true);
}

// --- re-attaching and splitting: the document's pipe tool records them -------------------------

void DPipe::ReattachEnd(DShape& shape, int end, DObject& target)
{
    shape.tools().editTools().pipes().ReattachEnd(*this, shape, end, target);
}

std::vector<DPipe*> DPipe::SplitAtVertex(DShape& shape, int k, DObject& target)
{
    return shape.tools().editTools().pipes().SplitAtVertex(*this, shape, k, target);
}

} // namespace tevra::model
