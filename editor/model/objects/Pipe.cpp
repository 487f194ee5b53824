// DPipe: creation, the binding of its two end objects (also when a scheme is read), drawing by
// mouse from object to object with the line type's objects placed on completion.
#include "editor/model/objects/Pipe.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/EntityFactory.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/core/EntityTables.h"

#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tevra::model {

// Set by createMouseDown on a left double click and cleared by createMouseUp when it opens the
// object menu.
bool DPipe::PipeMenuPending = false;
DObject* DPipe::PipeEndTarget = nullptr;
// Set by editMouseDown when an end vertex is grabbed and cleared by resetEditState.
bool DPipe::PipeEndDragging = false;

namespace {

constexpr const char* kTopologyCaption = "Ошибка топологии";

// The network object a key point is attached to; none when it is free or attached to
// something else.
DObject* objectAttachedTo(const DKeyPoint& keyPoint)
{
    // Only the owner of the partner key point decides. An end attached to an entity of any kind
    // other than kKindObject counts as unattached, just like a free end.
    DEntity* owner = keyPoint.connected ? keyPoint.connected->owner : nullptr;
    return owner != nullptr && owner->kind() == kKindObject ? static_cast<DObject*>(owner) : nullptr;
}

// A stored identifier: blank counts as 0; anything but a decimal integer is no identifier.
std::optional<int64_t> parseStoredId(const std::string& text)
{
    // Examples: " 42 " gives 42, a blank field gives 0, "-3" gives -3, and "12x" gives no value.
    const std::string trimmed = storage::TrimBlanks(text);
    if (trimmed.empty())
        return 0;
    int64_t value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [rest, error] = std::from_chars(trimmed.data(), end, value);
    // Checking rest against end rejects trailing characters, so "12x" is no identifier rather than
    // 12.
    if (error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

std::string oemToUtf8(const std::string& text)
{
    // The stored names are OEM 866 text. They are trimmed and converted so that the error messages
    // show them readably.
    return toUtf8(CodePage::Oem866, storage::TrimBlanks(text));
}

} // namespace

void RegisterPipeClass(EntityFactory& factory)
{
    factory.registerKind(kKindPipe, [] { return std::make_unique<DPipe>(); });
}

// --- creation ----------------------------------------------------------------------------------

void DPipe::create(EntityDocument& document, DEntityParams params)
{
    // Whatever vertices the parameters carry, a drawn section starts from the start object's first
    // vertex alone.
    if (StartObject != nullptr && !StartObject->vertices().empty())
        params.vertices = {StartObject->vertices().front()};
    DPolyline::create(document, std::move(params));
}

void DPipe::CreateWithEnds(DShape& shape, const DEntityParams& params)
{
    DPolyline::createFromParams(shape, params);
}

void DPipe::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DShape& shape = ShapeOf(document);
    // The ends are attached only after the polyline is built, because AttachEnd needs the
    // section's key points and does nothing without them.
    CreateWithEnds(shape, params);
    if (StartObject != nullptr)
        AttachEnd(0, *StartObject);
    if (EndObject != nullptr)
        AttachEnd(1, *EndObject);
}

void DPipe::AttachEnd(int end, DObject& object)
{
    // If either side has no key points, the end stays unattached and StartObject or EndObject
    // keeps its previous value.
    if (keyPoints().empty() || object.keyPoints().empty())
        return;
    // Any end other than 0 takes the last key point, so 1, or any other nonzero value, means the
    // far end.
    DKeyPoint& own = end == 0 ? *keyPoints().front() : *keyPoints().back();
    ConnectKeyPoints(own, *object.keyPoints().front());
    if (end == 0)
        StartObject = &object;
    else
        EndObject = &object;
}

// --- ends when a scheme is read ----------------------------------------------------------------

void DPipe::resolveLinks(EntityDocument& document)
{
    DShape& shape = ShapeOf(document);
    // The polyline's stored links are restored first; the checks below read the ends' connections
    // from them.
    DPolyline::resolveLinks(shape);
    if (keyPoints().empty())
        return;
    // An end already attached to an object keeps that object. Only an unattached end is looked up
    // in the section's record.
    StartObject = objectAttachedTo(*keyPoints().front());
    EndObject = objectAttachedTo(*keyPoints().back());
    for (int end : {0, 1}) {
        if ((end == 0 ? StartObject : EndObject) != nullptr)
            continue;
        std::string text;
        // Each end that cannot be bound gets its own message, so a section with both ends unbound
        // reports twice.
        if (!RebindEnd(shape, end, text))
            currentUiServices().showMessage(MessageKind::Error, kTopologyCaption, text, MessageButtons::Ok);
    }
    // The ends now sit on their objects: the objects on the section follow its vertices.
    StoreAndPlace(shape);
}

bool DPipe::RebindEnd(DShape& shape, int end, std::string& text)
{
    const std::string tableName = SchemeTableName(shape, std::string(kPipeSectionTableSuffix));
    // The table is opened through the host, not found among the open tables, and it is closed on
    // every path at the end of the method.
    dbf::Table* table = HasSchemeTables(shape) ? shape.host().OpenSchemeTable(tableName) : nullptr;
    bool bound = false;
    // Without scheme tables, without the table or without this section's record, the message names
    // the section only by its entity id.
    if (table != nullptr && SeekRecord(shape, table)) {
        const std::string name1 = storage::TrimmedField(*table, "Naim1");
        const std::string name2 = storage::TrimmedField(*table, "Naim2");
        // End 1 reads Naim2 and Nomer2; any other end reads Naim1 and Nomer1.
        const std::string& endName = end == 1 ? name2 : name1;
        // A damaged identifier names no object: the same message as a missing one.
        const std::optional<int64_t> id = parseStoredId(storage::TrimmedField(*table, end == 1 ? "Nomer2" : "Nomer1"));
        DObject* found = nullptr;
        if (id) {
            // A linear search over the objects layer; the first object of kind kKindObject whose
            // entity id equals the stored one is bound.
            for (DEntity* candidate : shape.layer(kLayerObjects).entities()) {
                if (candidate != nullptr && candidate->kind() == kKindObject && candidate->entityId() == *id) {
                    found = static_cast<DObject*>(candidate);
                    break;
                }
            }
        }
        if (found != nullptr) {
            AttachEnd(end, *found);
            bound = true;
        } else {
            text = "Участок <" + oemToUtf8(name1) + " - " + oemToUtf8(name2) + "> не привязан к объекту <" +
                   oemToUtf8(endName) + ">";
        }
        // The unlock belongs to the successful seek, so it happens only on this branch.
        table->unlock();
    } else {
        text = "Участок с идентификатором <" + std::to_string(entityId()) + "> не привязан к объекту расчетной схемы";
    }
    shape.host().CloseSchemeTable(tableName);
    return bound;
}

// --- drawing by mouse --------------------------------------------------------------------------

bool DPipe::CanFinishAt(DShape& shape, int32_t x, int32_t y)
{
    // FindObjectAt replaces the shape's found object. The previous one is kept so it can be
    // restored when the hit is the start object.
    DEntity* before = shape.foundObject();
    if (!shape.FindObjectAt({x, y}))
        return false;
    // A press on the start object itself does not finish the section.
    if (shape.foundObject() == StartObject) {
        shape.setFoundObject(before);
        return false;
    }
    return true;
}

void DPipe::createMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // The first press after the object menu has opened only clears the popup point and does
    // nothing else.
    if (shape.PopupPoint) {
        shape.PopupPoint.reset();
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    // If the start object is gone or removed, the outline is erased and creation is cancelled.
    // Nothing may touch this section after Cancel.
    if (StartObject == nullptr || StartObject->testState(kStateRemoved)) {
        if (canvas)
            drawXorOutline(shape, *canvas);
        shape.creation().Cancel(); // frees this section: nothing may follow
        return;
    }
    if (button == kButtonRight) {
        DPolyline::createMouseDown(shape, button, shift, x, y);
        return;
    }
    if (button != kButtonLeft)
        return;
    if (shift & kShiftDoubleClick) {
        PipeMenuPending = true; // a double click never completes a section
        return;
    }
    // The point is added before the finish test. If the press does finish the section, the point
    // is then moved onto the target.
    AddPoint(shape, {x, y});
    if (!CanFinishAt(shape, x, y))
        return;
    shape.host().setCursor(CursorShape::Cross);
    if (canvas)
        drawXorOutline(shape, *canvas);
    // CanFinishAt returned true, so the shape's found object is the object under the press and is
    // not the start object.
    auto* target = static_cast<DObject*>(shape.foundObject());
    // The vertex just fixed goes onto the object; the floating one after it is dropped.
    vertices().pop_back();
    // For vertices start, a, fixed, floating: floating is dropped and fixed takes the target's
    // first vertex, giving start, a, target.
    vertices().back() = target->vertices().front();
    EndObject = target;
    completeOnEnd(shape);
}

void DPipe::completeOnEnd(DShape& shape)
{
    // Without a current line type, no objects are placed on the section.
    if (const storage::LineType* lineType = shape.creation().lineType()) {
        // With s = 5 segments: FirstSegment uses segment 0, MiddleSegment uses 5 / 2 + 1 = 3 by
        // integer division, and any other placement uses segment 5.
        const int s = SegmentCount();
        for (const storage::LineTypeElement& element : lineType->elements) {
            int segmentNumber = 0;
            switch (element.placement) {
            case storage::LinePlacement::FirstSegment:
                segmentNumber = 0;
                break;
            case storage::LinePlacement::MiddleSegment:
                segmentNumber = s / 2 + 1;
                break;
            default:
                segmentNumber = s;
                break;
            }
            AddInLineObject(element.symbolIndex, *this, shape, static_cast<float>(element.position), segmentNumber);
        }
    }
    // Key points and bounds are rebuilt after the objects are added, so placeOnOwner sees the
    // final geometry.
    buildKeyPoints();
    calcBounds();
    for (DEntity* object : inLineObjects())
        object->placeOnOwner(shape);
    shape.CommitCreatedEntity(true);
    if (Canvas* canvas = shape.host().paintCanvas()) {
        for (DEntity* object : inLineObjects())
            object->draw(shape, *canvas);
        // Both ends are dereferenced without a check here and below, so both must be set when this
        // is called.
        StartObject->draw(shape, *canvas);
        EndObject->draw(shape, *canvas);
    }
    AttachEnd(0, *StartObject);
    AttachEnd(1, *EndObject);
    // The line type is cleared so that the next section starts without one.
    shape.creation().setLineType(nullptr);
}

void DPipe::createMouseMove(DShape& shape, int shift, int x, int y)
{
    // The same guard as on a press: a vanished start object cancels the drawing.
    if (StartObject == nullptr || StartObject->testState(kStateRemoved)) {
        if (Canvas* canvas = shape.host().paintCanvas())
            drawXorOutline(shape, *canvas);
        shape.creation().Cancel();
        return;
    }
    DPolyline::createMouseMove(shape, shift, x, y);
    DEntity* before = shape.foundObject();
    // The hit test only chooses the cursor. The found object is restored, so moving the mouse
    // leaves the shape's found object unchanged.
    const bool overOther = shape.FindObjectAt({x, y}) && shape.foundObject() != StartObject;
    shape.setFoundObject(before);
    shape.host().setCursor(overOther ? CursorShape::Attach : CursorShape::Cross);
}

void DPipe::createMouseUp(DShape& shape, int /*button*/, int /*shift*/, int /*x*/, int /*y*/)
{
    // Only the release of a left double click, flagged by createMouseDown, does anything here.
    if (!PipeMenuPending)
        return;
    PipeMenuPending = false;
    // The section ends at the double click's point: the floating vertex goes.
    Canvas* canvas = shape.host().paintCanvas();
    // The outline is drawn in XOR mode: the first draw erases the old outline and the second draws
    // the shortened one.
    if (canvas)
        drawXorOutline(shape, *canvas);
    // A section keeps at least two vertices; the floating vertex is dropped only when there are
    // more than two.
    if (vertices().size() > 2)
        vertices().pop_back();
    if (canvas)
        drawXorOutline(shape, *canvas);
    const PixelPoint last = shape.WorldToScreenPoint(vertices().back());
    shape.host().popUpObjectMenu(last);
    // This pending point makes the next press only clear it (see createMouseDown).
    shape.PopupPoint = last;
}

// --- colour ------------------------------------------------------------------------------------

bool DPipe::setColor(Colour colour)
{
    // The base result is returned; the objects on the section copy the pen colour whether or not
    // it changed.
    const bool changed = DPolyline::setColor(colour);
    for (DEntity* object : inLineObjects())
        object->params().penColour = params().penColour;
    return changed;
}

// --- neighbours --------------------------------------------------------------------------------

std::vector<DPipe*> PipesAtObject(const DObject& object)
{
    std::vector<DPipe*> pipes;
    if (object.keyPoints().empty())
        return pipes;
    // Only the object's first key point is inspected, because that is the key point AttachEnd
    // joins sections to.
    for (const DKeyPoint* attached : object.keyPoints().front()->attached) {
        DEntity* owner = attached ? attached->owner : nullptr;
        if (owner == nullptr || owner->kind() != kKindPipe || owner->testState(kStateRemoved))
            continue;
        auto* pipe = static_cast<DPipe*>(owner);
        // A section attached to the object by both of its ends is listed once.
        if (std::find(pipes.begin(), pipes.end(), pipe) == pipes.end())
            pipes.push_back(pipe);
    }
    return pipes;
}

std::vector<DObject*> GetNeighbours(const DObject& object)
{
    std::vector<DObject*> neighbours;
    for (DPipe* pipe : PipesAtObject(object)) {
        DObject* neighbour = nullptr;
        // When the object is the start, the neighbour is the end; in every other case the start is
        // taken. A null neighbour is dropped.
        if (pipe->startObject() == &object) {
            if (pipe->endObject() == &object) {
                currentUiServices().showMessage(MessageKind::Error, "Ошибка", "Ошибка поиска соседних объектов",
                                                MessageButtons::Ok);
                continue;
            }
            neighbour = pipe->endObject();
        } else {
            neighbour = pipe->startObject();
        }
        // An object joined by several sections is listed once, at its first appearance.
        if (neighbour != nullptr && std::find(neighbours.begin(), neighbours.end(), neighbour) == neighbours.end())
            neighbours.push_back(neighbour);
    }
    return neighbours;
}

} // namespace tevra::model
