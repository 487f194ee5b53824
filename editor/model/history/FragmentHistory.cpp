// The fragment records of the history: own-shape transforms and the fragment merge.
#include "editor/model/history/FragmentHistory.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"

#include <stdexcept>

namespace tevra::model {

namespace {

DShape& DocumentOf(HistoryOwner& owner)
{
    DShape* shape = owner.historyDocument();
    if (!shape)
        throw std::logic_error("history record applied without a document");
    return *shape;
}

} // namespace

// --- kind 11 ---------------------------------------------------------------------------------

TShapeOffset::TShapeOffset(ShapeReference<DMovingShape> movedShape, int32_t x, int32_t y)
    : THistoryRecord(HistoryKind::ShapeOffset), shape(std::move(movedShape)), dx(x), negDx(-x), dy(y), negDy(-y)
{}

// The frame's own move record of the group reindexes and repaints.
void TShapeOffset::apply(HistoryOwner& /*owner*/, bool undo)
{
    if (undo)
        ShapeOffset(*shape, negDx, negDy);
    else
        ShapeOffset(*shape, dx, dy);
}

void TShapeOffset::dispose(HistoryOwner& /*owner*/, DisposeMode /*mode*/)
{
    shape.reset();
}

// --- kind 12 ---------------------------------------------------------------------------------

TShapeRotate::TShapeRotate(ShapeReference<DMovingShape> turnedShape, WorldPoint p, WorldPoint c,
                           std::optional<ShapeSnapshot> geometryBefore)
    : THistoryRecord(HistoryKind::ShapeRotate),
      shape(std::move(turnedShape)),
      point(p),
      centre(c),
      before(std::move(geometryBefore))
{}

void TShapeRotate::apply(HistoryOwner& owner, bool undo)
{
    if (!undo) {
        ShapeRotate(*shape, point, centre);
    } else if (before) {
        before->Restore(DocumentOf(owner));
    } else {
        ShapeRotate(*shape, {point.x, 2 * centre.y - point.y}, centre);
    }
}

void TShapeRotate::dispose(HistoryOwner& /*owner*/, DisposeMode /*mode*/)
{
    shape.reset();
}

// --- kind 13 ---------------------------------------------------------------------------------

TShapeScale::TShapeScale(ShapeReference<DMovingShape> scaledShape, const ShapeScaleArgs& resize, WorldBounds after,
                         std::optional<ShapeSnapshot> geometryBefore)
    : THistoryRecord(HistoryKind::ShapeScale),
      shape(std::move(scaledShape)),
      args(resize),
      frameAfter(after),
      before(std::move(geometryBefore))
{}

ShapeScaleArgs TShapeScale::reversed() const
{
    ShapeScaleArgs back = args;
    back.resize.oldFirst = args.newFirst;
    back.resize.oldSecond = args.newSecond;
    back.resize.widthChange = -args.resize.widthChange;
    back.resize.heightChange = -args.resize.heightChange;
    back.resizeOffset = {-args.resizeOffset.x, -args.resizeOffset.y};
    back.frame = frameAfter;
    back.newFirst = args.resize.oldFirst;
    back.newSecond = args.resize.oldSecond;
    return back;
}

void TShapeScale::apply(HistoryOwner& owner, bool undo)
{
    if (!undo)
        ShapeScale(*shape, args);
    else if (before)
        before->Restore(DocumentOf(owner));
    else
        ShapeScale(*shape, reversed());
}

void TShapeScale::dispose(HistoryOwner& /*owner*/, DisposeMode /*mode*/)
{
    shape.reset();
}

// --- kind 18 ---------------------------------------------------------------------------------

TMergeFragment::TMergeFragment(DMovingShape& merged, std::vector<bool> flags, bool owns)
    : THistoryRecord(HistoryKind::MergeFragment), source(&merged), layerFlags(std::move(flags)), ownsSource(owns)
{
    if (ownsSource)
        source->AddRef();
}

TMergeFragment::~TMergeFragment()
{
    // A record freed without its dispose step (the list going with its window): the scheme's
    // entries still hold the merged entities, done or undone, and the scheme frees them; the
    // source lets go of them and its reference is given back.
    if (ownsSource && source) {
        for (int number = 0; number < kLayerCount; ++number)
            if (source->layer(number).merged() == 1)
                source->layer(number).ClearAllLists();
        DMovingShape::Release(source);
    }
}

namespace {

// Calls the visit for every entity of every merged layer of the source.
template <class Visit>
void ForEachMergedEntity(DMovingShape& source, const std::vector<bool>& flags, Visit visit)
{
    for (int number = 0; number < kLayerCount && static_cast<size_t>(number) < flags.size(); ++number) {
        if (!flags[static_cast<size_t>(number)] || source.layer(number).merged() != 1)
            continue;
        for (DEntity* entity : source.layer(number).entities())
            if (entity)
                visit(number, *entity);
    }
}

} // namespace

void TMergeFragment::apply(HistoryOwner& owner, bool undo)
{
    ForEachMergedEntity(*source, layerFlags, [undo](int, DEntity& entity) { entity.setState(kStateRemoved, undo); });
    DocumentOf(owner).UpdateVisible();
    owner.repaintScheme();
}

void TMergeFragment::dispose(HistoryOwner& owner, DisposeMode mode)
{
    DShape* scheme = owner.historyDocument();
    if (mode == DisposeMode::NotDone && scheme) {
        // The merge is gone for good: the scheme's entries let go of the entities, which belong
        // to the source shape again.
        ForEachMergedEntity(*source, layerFlags, [scheme](int number, DEntity& entity) {
            DLayer& layer = scheme->layer(number);
            const int32_t index = entity.listIndex() - 1;
            if (index >= 0 && index < layer.Count() && layer.GetEntity(index) == &entity)
                layer.EmptyEntry(index);
        });
        // Their bound records were the scheme's; the source indexes them again.
        source->BuildIndexFor(*scheme);
    }
    if (mode == DisposeMode::Permanent && ownsSource) {
        // The entities belong to the scheme for good: the source's lists let go of them.
        for (int number = 0; number < kLayerCount; ++number)
            if (source->layer(number).merged() == 1)
                source->layer(number).ClearAllLists();
    }
    if (ownsSource)
        DMovingShape::Release(std::exchange(source, nullptr));
    layerFlags.clear();
}

} // namespace tevra::model
