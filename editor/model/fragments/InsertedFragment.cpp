// The inserted and the pasted fragment: creation from a body or an imported shape, following the
// mouse, the drop, editing a dropped fragment and its stored record.
#include "editor/model/fragments/InsertedFragment.h"

#include "editor/common/IdGenerator.h"
#include "editor/common/RestoreScope.h"
#include "editor/common/SilentAbort.h"
#include "editor/model/core/EntityFactory.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/SelectedShape.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <limits>

namespace tevra::model {

bool PastingFragment = false;
DInsertedFragment::LayerChoice DInsertedFragment::ShowInsertFragmentDialog;

namespace {

// Key code of the Enter key, compared in createKeyDown and editKeyDown.
constexpr int kKeyEnter = 13;
// Fragments stored inside fragments: a damaged or hostile file must not nest deep enough to
// exhaust the stack while it is read.
constexpr int kMostNestedFragments = 32;
// Depth of fragment bodies currently being read; only NestingLevel changes it.
int nestedFragmentsBeingRead = 0;

// Counts one level of nesting for the life of a read.
class NestingLevel {
public:
    // Refuses a new level once the count has reached 32, before counting it, so at most 32 nested
    // bodies are read at once and a refused read leaves the count as it was.
    NestingLevel()
    {
        if (nestedFragmentsBeingRead >= kMostNestedFragments)
            throw SilentAbort("fragments nested too deeply");
        ++nestedFragmentsBeingRead;
    }
    // Runs on a normal return and when the nested read throws, so the count always drops back.
    ~NestingLevel() { --nestedFragmentsBeingRead; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};
constexpr Colour kFramePen = 0x0000FF;
constexpr Colour kFrameFill = 0x008000;

// Layers 8 to 11 inclusive; BuildFrame leaves their entities out of the frame.
bool isCaptionLayer(int number)
{
    return number >= 8 && number <= 11;
}

// One flag per layer, every layer merged.
std::vector<bool> AllLayers()
{
    // The layer flags MergeFragment takes when no dialog chooses: every one of kLayerCount layers
    // set.
    return std::vector<bool>(kLayerCount, true);
}

} // namespace

DInsertedFragment::DInsertedFragment() = default;

DInsertedFragment::~DInsertedFragment()
{
    // Handing the merged entities back to the scheme must come before the reset, so the shape
    // frees only what it still owns. A pasted fragment has already emptied own_, so this is
    // skipped.
    if (auto* inserted = dynamic_cast<DInsertedShape*>(own_.get()))
        inserted->LetGoOfMergedEntities();
    own_.reset();
}

std::optional<WorldPoint> DInsertedFragment::dropPoint() const
{
    return drop_;
}

// --- creation ----------------------------------------------------------------------------------

// A fragment of the class read from a scheme body and made the scheme's creation entity; an
// empty body is reported and inserts nothing.
template <class Fragment>
Fragment* StartFromBody(const std::string& sourceName, DShape& scheme, tevra::ByteReader& in, IConverter* converter)
{
    // The fragment is not yet made when the body is read, so an empty body only has to release the
    // shape read so far.
    DInsertedShape* own = DInsertedShape::CreateFromStream(scheme, in, converter);
    if (own->isEmpty()) {
        DMovingShape::Release(own);
        std::string text = DInsertedFragment::kEmptyFragmentText;
        // The source name is converted from code page 1251 to UTF-8 before it replaces %s. The
        // SilentAbort then stops the caller with nothing begun.
        text.replace(text.find("%s"), 2, toUtf8(CodePage::Ansi1251, sourceName));
        currentUiServices().showMessage(MessageKind::Error, DInsertedFragment::kInsertCaption, text,
                                        MessageButtons::Ok);
        throw SilentAbort(text);
    }
    auto fragment = std::make_unique<Fragment>();
    Fragment* started = fragment.get();
    // Ownership passes to the scheme's creation, and started stays valid through it. Begin must
    // precede beginInsertion, which draws the outline while the fragment is the creation entity.
    scheme.creation().Begin(std::move(fragment));
    started->beginInsertion(scheme, own, sourceName);
    return started;
}

DInsertedFragment* DInsertedFragment::CreateFromFragment(const std::string& sourceName, DShape& scheme,
                                                         tevra::ByteReader& in, IConverter* converter)
{
    return StartFromBody<DInsertedFragment>(sourceName, scheme, in, converter);
}

DCopiedFragment* DCopiedFragment::CreateFromFragment(const std::string& sourceName, DShape& scheme,
                                                     tevra::ByteReader& in)
{
    return StartFromBody<DCopiedFragment>(sourceName, scheme, in, nullptr); // the clipboard holds today's version
}

DInsertedFragment* DInsertedFragment::CreateFromShape(DShape& scheme, std::unique_ptr<DShape> source)
{
    auto fragment = std::make_unique<DInsertedFragment>();
    DInsertedShape* own = DInsertedShape::CreateFromShape(scheme, std::move(source));
    DInsertedFragment* started = fragment.get();
    scheme.creation().Begin(std::move(fragment));
    started->beginInsertion(scheme, own, std::string());
    return started;
}

void DInsertedFragment::beginInsertion(DShape& scheme, DInsertedShape* own, std::string sourceName)
{
    // Takes over the single reference the create function returned; nothing else releases it.
    own_ = ShapeReference<DMovingShape>::adopt(own);
    sourceName_ = std::move(sourceName);
    own->BuildIndexFor(scheme);
    own->UpdateVisibleFor(scheme);
    // The outline that follows the mouse shows the rest without the captions and the objects on
    // pipes.
    for (int number : {5, 8, 9, 10, 11})
        own->layer(number).setVisibleFlag(false);
    init(scheme);
    // BuildFrame sets frameOrigin_, so the drop point starts at the frame's own corner. The first
    // outline is drawn with a zero offset.
    BuildFrame(scheme);
    drop_ = frameOrigin_;
    setState(kStateOutlineShown, true);
    if (Canvas* canvas = scheme.host().paintCanvas())
        drawXorOutline(scheme, *canvas);
}

void DInsertedFragment::BuildFrame(DShape& scheme)
{
    DMovingShape& own = *own_;
    bool started = false;
    WorldPoint topLeft;
    WorldPoint bottomRight;
    for (int number = 0; number < kLayerCount; ++number) {
        if (isCaptionLayer(number))
            continue;
        const DLayer& layer = own.layer(number);
        for (DEntity* entity : layer.entities()) {
            if (!entity)
                continue;
            entity->calcBounds();
            const WorldPoint a = entity->boundsTopLeft();
            const WorldPoint b = entity->boundsBottomRight();
            // World y grows upward here: top takes the larger y, bottom the smaller. Example:
            // bounds (0,10)-(5,0) and (3,20)-(8,4) give topLeft (0,20) and bottomRight (8,0), so
            // the vertices are (0,20), (8,20), (8,0), (0,0).
            if (!started) {
                // The first entity of a visible layer starts the bounds.
                if (!layer.visible())
                    continue;
                topLeft = a;
                bottomRight = b;
                started = true;
                continue;
            }
            topLeft.x = std::min(topLeft.x, a.x);
            topLeft.y = std::max(topLeft.y, a.y);
            bottomRight.x = std::max(bottomRight.x, b.x);
            bottomRight.y = std::min(bottomRight.y, b.y);
        }
    }
    params().EntityID = tevra::GenerateID();
    params().kind = kKindInsertedFragment;
    params().layer = kLayerInsertions;
    params().penColour = kFramePen;
    params().fillColour = kFrameFill;
    // The corners run clockwise from top-left, the order drawXorOutline and createFromStream rely
    // on (vertex 0 is frameOrigin_).
    params().vertices = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
    buildKeyPoints();
    calcBounds();
    calcScreenBounds(scheme);
    frameOrigin_ = topLeft;
}

// --- following the mouse -------------------------------------------------------------------------

void DInsertedFragment::drawXorOutline(DShape& shape, Canvas& canvas)
{
    // Everything is shifted by drop minus origin without moving the frame itself. Example: origin
    // (0,20) and drop (100,50) draw the frame 100 right and 30 up.
    const WorldPoint at = drop_.value_or(frameOrigin_);
    const int32_t dx = at.x - frameOrigin_.x;
    const int32_t dy = at.y - frameOrigin_.y;
    std::vector<PixelPoint> p;
    for (const WorldPoint& v : vertices())
        p.push_back(shape.WorldToScreen({v.x + dx, v.y + dy}));
    if (p.size() < 4)
        return;
    CanvasStateGuard keep(canvas);
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
    // The not-XOR pen makes a second identical drawing restore the pixels, which is how
    // eraseOutline removes this outline.
    canvas.polygon(p);
    canvas.moveTo(p[0].x, p[0].y);
    canvas.lineTo(p[2].x, p[2].y);
    canvas.moveTo(p[1].x, p[1].y);
    canvas.lineTo(p[3].x, p[3].y);
    // The centre lines halve the screen edges with integer division. Example: p0 (100,50), p1
    // (300,50), p3 (100,150) give halfWidth 100 and halfHeight 50. That places a vertical line at
    // x 200 and a horizontal line at y 100.
    const int32_t halfWidth = (p[1].x - p[0].x) / 2;
    const int32_t halfHeight = (p[3].y - p[0].y) / 2;
    canvas.moveTo(p[1].x - halfWidth, p[1].y);
    canvas.lineTo(p[1].x - halfWidth, p[2].y);
    canvas.moveTo(p[0].x, p[0].y + halfHeight);
    canvas.lineTo(p[2].x, p[0].y + halfHeight);
}

void DInsertedFragment::eraseOutline(DShape& scheme)
{
    // The flag stops a second erase, which would draw the outline back instead.
    if (!testState(kStateOutlineShown))
        return;
    setState(kStateOutlineShown, false);
    if (Canvas* canvas = scheme.host().paintCanvas())
        drawXorOutline(scheme, *canvas);
}

void DInsertedFragment::createMouseMove(DShape& shape, int /*shift*/, int x, int y)
{
    // The erase must use the old drop point, so it runs before drop_ changes.
    eraseOutline(shape);
    setState(kStateOutlineShown, true);
    drop_ = WorldPoint{shape.SnapWorldX(x), shape.SnapWorldY(y)};
    if (Canvas* canvas = shape.host().paintCanvas())
        drawXorOutline(shape, *canvas);
}

void DInsertedFragment::createMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // A left double click drops at the snapped click point. Commit is virtual, so a pasted
    // fragment is merged here instead.
    if (button == kButtonLeft && (shift & kShiftDoubleClick)) {
        eraseOutline(shape);
        drop_ = WorldPoint{shape.SnapWorldX(x), shape.SnapWorldY(y)};
        Commit(shape);
        return;
    }
    if (button == kButtonRight || (shift & kShiftRightButton)) {
        // Cancelled: the fragment and its own shape go; nothing reached the scheme.
        eraseOutline(shape);
        shape.creation().Cancel();
    }
}

void DInsertedFragment::createKeyDown(DShape& shape, int key, int /*shift*/)
{
    // Acts only while this fragment is still the scheme's creation entity.
    if (key == kKeyEnter && dynamic_cast<DInsertedFragment*>(shape.creation().entity()) == this) {
        eraseOutline(shape);
        Commit(shape);
    }
}

void DInsertedFragment::moveToDropPoint(DShape& scheme)
{
    const WorldPoint at = drop_.value_or(frameOrigin_);
    const int32_t dx = at.x - frameOrigin_.x;
    const int32_t dy = at.y - frameOrigin_.y;
    for (WorldPoint& v : vertices()) {
        v.x += dx;
        v.y += dy;
    }
    // The own shape's entities move by the same offset as the frame. Their positions changed, so
    // the index and visible lists are rebuilt.
    ShapeOffset(*own_, dx, dy);
    own_->BuildIndexFor(scheme);
    own_->UpdateVisibleFor(scheme);
}

void DInsertedFragment::Commit(DShape& scheme)
{
    eraseOutline(scheme);
    moveToDropPoint(scheme);
    buildKeyPoints();
    calcBounds();
    calcScreenBounds(scheme);
    scheme.ClearSelection();
    // After this the scheme holds the fragment as a recorded creation.
    scheme.CommitCreatedEntity(true);
    // The fragment needs its bound record in layer 12 before it can be selected.
    if (!boundRecord())
        scheme.layer(kLayerInsertions).BuildIndex(true, scheme);
    scheme.layer(kLayerInsertions).CollectVisibleInView(scheme);
    SetSelected(scheme, true);
    // Clearing the drop point makes dropPoint report none from here on.
    drop_.reset();
}

void DCopiedFragment::Commit(DShape& scheme)
{
    eraseOutline(scheme);
    moveToDropPoint(scheme);
    {
        PastingFragment = true;
        // The scope clears the flag on leaving the block even if the merge throws.
        RestoreScope pasted([] { PastingFragment = false; });
        scheme.MergeFragment(*this, AllLayers());
    }
    // The merge record owns the shape now; the fragment itself goes.
    releaseOwnShape();
    // Cancel discards the fragment. own_ is already empty, so its destructor hands nothing back to
    // the scheme.
    scheme.creation().Cancel();
    // The merged entities are drawn at once, not at the next repaint (this fragment is gone:
    // only the scheme is used from here).
    scheme.host().repaintView();
}

// --- a dropped fragment --------------------------------------------------------------------------

void DInsertedFragment::drawBody(DShape& shape, Canvas& canvas)
{
    CanvasStateGuard keep(canvas);
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush = {shape.colors().xorOutline, BrushStyle::Clear};
    std::vector<PixelPoint> points = screenPoints(shape);
    // The first screen point is repeated so the polyline closes the frame.
    if (!points.empty())
        points.push_back(points.front());
    canvas.polyline(points);
    if (auto* inserted = dynamic_cast<DInsertedShape*>(own_.get()))
        inserted->DrawOutline(shape, canvas);
}

void DInsertedFragment::mergeByChoice(DShape& scheme)
{
    // A cancelled dialog returns no flags and nothing is merged; without an installed dialog every
    // layer is merged.
    std::optional<std::vector<bool>> flags = ShowInsertFragmentDialog ? ShowInsertFragmentDialog(scheme, *own_)
                                                                      : std::optional<std::vector<bool>>(AllLayers());
    if (!flags)
        return;
    scheme.MergeFragment(*this, *flags);
}

void DInsertedFragment::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // The pressed state is set before either branch, so a merge by double click also leaves it
    // set.
    setState(kStatePressed, true);
    if (button == kButtonLeft && (shift & kShiftDoubleClick)) {
        mergeByChoice(shape);
        return;
    }
    DFragment::editMouseDown(shape, button, shift, x, y);
}

void DInsertedFragment::editKeyDown(DShape& shape, int key, int shift)
{
    if (key == kKeyEnter) {
        setState(kStatePressed, true);
        mergeByChoice(shape);
        return;
    }
    DFragment::editKeyDown(shape, key, shift);
}

void DInsertedFragment::reindex(EntityDocument& document)
{
    DShape& shape = ShapeOf(document);
    // The frame is reindexed in the scheme first, then the own shape's bounds, index order and
    // visible list follow.
    DFragment::reindex(shape);
    own_->RecalcBoundsFor(shape);
    own_->SortIndexes();
    own_->UpdateVisible();
}

void DInsertedFragment::InvalidateRect(DShape& shape, const PixelRect& rect)
{
    shape.host().invalidateRect(rect);
}

// --- storage -------------------------------------------------------------------------------------

void DInsertedFragment::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    DFragment::createFromStream(shape, params, in);
    // The source name is read only if the sized record still has bytes after its header. It is
    // checked against the bytes left. Example: a record ending at 40 with the reader at 30 after
    // the length allows at most 10 bytes, so a length of 12 throws.
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, 0);
    if (in.position() < record.end) {
        const int32_t length = in.readInt32();
        if (length < 0 || static_cast<size_t>(length) > record.end - std::min(record.end, in.position()))
            throw SilentAbort("source name runs past its record");
        sourceName_ = in.readBytes(static_cast<size_t>(length));
    }
    // Seeking to the record's end skips any fields after the name, and the own shape's body
    // follows there.
    in.seek(record.end);
    // Counts this level only around the nested body, since that is where fragments inside
    // fragments are read again.
    NestingLevel level;
    // A fragment stored inside a body is read in the version of that body.
    own_ = ShapeReference<DMovingShape>::adopt(DInsertedShape::CreateFromStream(shape, in, shape.converter()));
    // Vertex 0 is the frame's top-left corner as BuildFrame laid it out; a frame without vertices
    // falls back to a default point.
    frameOrigin_ = vertices().empty() ? WorldPoint{} : vertices().front();
    own_->BuildIndexFor(shape);
    own_->UpdateVisibleFor(shape);
}

void DInsertedFragment::saveToStream(tevra::ByteWriter& out) const
{
    DFragment::saveToStream(out);
    // The name goes inside the sized record and the own shape's body after it, the order
    // createFromStream reads them back.
    tevra::SizedRecordBuilder record(out);
    record.endData();
    out.writeInt32(static_cast<int32_t>(sourceName_.size()));
    out.writeBytes(sourceName_);
    record.finish();
    own_->saveToStream(out);
}

void RegisterFragmentClasses(EntityFactory& factory)
{
    // Kind 11 is made empty here and filled in by createFromStream.
    factory.registerKind(kKindInsertedFragment, [] { return std::make_unique<DInsertedFragment>(); });
}

} // namespace tevra::model
