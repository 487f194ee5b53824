// Buildings and proportional constructions: creation, hit test, records, and the binding of the
// network objects that stand inside them.
#include "editor/model/objects/Construction.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/core/EntityTables.h"

#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tevra::model {

using storage::SetFieldText;
using storage::TrimBlanks;
using storage::TrimmedField;

namespace {

// The subtypes of network objects that can stand inside a construction, in the order their
// tables are searched: pos, tk, zdv, pot, nas, krd.
constexpr std::array<int, 6> kBindableSubtypes{0, 4, 5, 7, 1, 3};

// Tells whether an object's absolute subtype is one of the six bindable ones. For example, 5 is
// bindable and 2 is not.
bool isBindable(int absoluteSubtype)
{
    return std::find(kBindableSubtypes.begin(), kBindableSubtypes.end(), absoluteSubtype) != kBindableSubtypes.end();
}

// A record of a binding table: where it is and whose record it is.
struct BoundRecord {
    dbf::Table* table = nullptr;
    int64_t recno = 0;
    std::string entityId;
};

// Finds the open table for a subtype by the scheme's table name with that subtype's suffix. It
// returns null when that table is not open.
dbf::Table* bindingTable(DShape& shape, int subtype)
{
    return shape.host().FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(subtype)));
}

// The records whose `Nomer2` names the construction.
std::vector<BoundRecord> recordsBoundTo(DShape& shape, int64_t constructionId)
{
    std::vector<BoundRecord> bound;
    const std::string id = std::to_string(constructionId);
    // Each bindable table is searched through its Nomer2 tag for the construction id as text. A
    // table that is not open, or that lacks the tag, is skipped.
    for (int subtype : kBindableSubtypes) {
        dbf::Table* table = bindingTable(shape, subtype);
        if (table == nullptr || table->select_tag("Nomer2") != dbf::ErrorCode::Ok)
            continue;
        for (dbf::SeekResult found = table->seek(id); found == dbf::SeekResult::Found && !table->eof();
             found = table->seek_next(id)) {
            // The loop stops at the first record whose trimmed Nomer2 differs from the id, so only
            // exact matches are collected.
            if (TrimmedField(*table, "Nomer2") != id)
                break;
            bound.push_back({table, table->record_number(), TrimmedField(*table, "EntityID")});
        }
        table->unlock();
    }
    return bound;
}

// Writes Tip2 and Nomer2 of a record (a value left empty clears the field); a field that would
// not change is not written. With a history record the change becomes a record state of it.
void writeBinding(const BoundRecord& record, const std::string* tip, const std::string* number,
                  DEntity* owner = nullptr, RecordedChange* history = nullptr)
{
    // Natural order (always there to select): the record is gone to by its number.
    if (record.table->select_tag("") != dbf::ErrorCode::Ok || record.table->go(record.recno) != dbf::ErrorCode::Ok)
        return;
    // With both an owner and a history record, the changed fields become one record state of the
    // owner, so undo can write the old values back. Fields that already hold the value are left
    // out, and no state is added when none differ.
    if (history != nullptr && owner != nullptr) {
        std::vector<std::string> fields;
        std::vector<std::string> values;
        if (tip && TrimmedField(*record.table, "Tip2") != *tip) {
            fields.push_back("Tip2");
            values.push_back(*tip);
        }
        if (number && TrimmedField(*record.table, "Nomer2") != *number) {
            fields.push_back("Nomer2");
            values.push_back(*number);
        }
        if (!fields.empty())
            owner->AddRecordState(*history, *record.table, values, {}, fields);
        record.table->unlock();
        return;
    }
    // Without a history, the fields are written at once, and a failure from either write is
    // reported once after the table is unlocked.
    storage::FieldWrites writes;
    if (tip && TrimmedField(*record.table, "Tip2") != *tip)
        writes += SetFieldText(*record.table, "Tip2", *tip);
    if (number && TrimmedField(*record.table, "Nomer2") != *number)
        writes += SetFieldText(*record.table, "Nomer2", *number);
    record.table->unlock();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

} // namespace

// Registers a maker for each of the two construction kinds.
void RegisterConstructionClasses(EntityFactory& factory)
{
    factory.registerKind(kKindConstruction, [] { return std::make_unique<DConstruction>(); });
    factory.registerKind(kKindProportionalConstruction, [] { return std::make_unique<DProportionalConstruction>(); });
}

// --- buildings -----------------------------------------------------------------------------------

void DConstruction::create(EntityDocument& document, DEntityParams params)
{
    DPolygon::create(document, std::move(params));
}

void DConstruction::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DPolygon::createFromParams(document, params);
}

bool DConstruction::WriteRecords(EntityDocument& document, bool update)
{
    DShape& shape = ShapeOf(document);
    const bool written = DPolygon::WriteRecords(shape, update);
    // A new building binds the objects standing inside it. With a history, the record that brings
    // the building in (its creation, a merge) binds them as its record states instead, so that
    // one undo unbinds them with the building gone and redo binds them again.
    if (!update && shape.host().history() == nullptr)
        BindObjectsInside(shape, false, true);
    return written;
}

void DConstruction::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // This is computed before the base handler runs, so the states at release decide whether a
    // drag commits: dragged, outline shown and not dependent.
    const bool committing = testState(kStateDragged) && testState(kStateOutlineShown) && !testState(kStateDependent);
    DPolygon::editMouseUp(shape, button, shift, x, y);
    // With a history the move's record re-binds the objects (SaveOwnerLinkState), undoably.
    if (committing && shape.host().history() == nullptr)
        BindObjectsInside(shape);
}

bool DConstruction::hitTest(const EntityDocument& document, WorldPoint point) const
{
    // A point that hits the polygon, or any point inside it, hits the construction.
    return DPolygon::hitTest(document, point) || ContainsPoint(point);
}

void DConstruction::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    DShape& shape = ShapeOf(document);
    DPolygon::FillRecord(shape, table, suffix);
    if (!HasSchemeTables(shape))
        return;
    // With a suffix, the record gets a unique Naim built from the default object name. This
    // happens only if the table has that field and the entity table is open.
    if (!TrimBlanks(suffix).empty()) {
        if (table.field_index("Naim") < 0)
            return;
        if (dbf::Table* entityTable = shape.host().FindOpenTable(SchemeTableName(shape, std::string()))) {
            const std::string name =
                storage::MakeUniqueObjectName(*entityTable, shape.DefaultObjectName(*this), kind());
            storage::ThrowIfRefused(SetFieldText(table, "Naim", name));
        }
        return;
    }
    // The main record, written with an empty suffix, stores the construction's name in Add1 when
    // it has one.
    if (const std::string* name = GetName(shape))
        storage::ThrowIfRefused(SetFieldText(table, "Add1", *name));
}

void DConstruction::UpdateIdReferences(EntityDocument& document, int64_t newId)
{
    DShape& shape = ShapeOf(document);
    // Every record bound to the current entityId gets Nomer2 rewritten to the new id, and Tip2 is
    // left as it is.
    const std::string newText = std::to_string(newId);
    for (const BoundRecord& record : recordsBoundTo(shape, entityId()))
        writeBinding(record, nullptr, &newText);
}

void DConstruction::BindObjectsInside(DShape& shape, bool removing, bool adding, RecordedChange* record)
{
    if (!HasSchemeTables(shape))
        return;
    // When adding, nothing is taken as bound yet and no search is made. Otherwise the present
    // bindings are read from the tables.
    std::vector<BoundRecord> boundNow = adding ? std::vector<BoundRecord>{} : recordsBoundTo(shape, entityId());
    std::vector<BoundRecord> inside;
    // When removing, or when the construction itself is removed, inside stays empty, so every
    // existing binding is cleared below.
    if (!removing && !testState(kStateRemoved)) {
        // Every live object counts, on screen or not.
        for (DEntity* entity : shape.layer(kLayerObjects).entities()) {
            if (entity == nullptr || entity->testState(kStateRemoved) || entity->kind() != kKindObject ||
                entity->vertices().empty())
                continue;
            const int subtype = std::abs(entity->Subtype());
            // Only bindable objects whose first vertex hits the construction count. For example,
            // an object with subtype -4 is bindable as 4.
            if (!isBindable(subtype) || !hitTest(shape, entity->vertices().front()))
                continue;
            dbf::Table* table = bindingTable(shape, subtype);
            // An object without a record in its table is skipped. When SeekRecord succeeds, the
            // table stands at that record, whose number is taken before unlocking.
            if (!entity->SeekRecord(shape, table))
                continue;
            inside.push_back({table, table->record_number(), std::to_string(entity->entityId())});
            table->unlock();
        }
    }
    const std::string tip = std::to_string(TipCode());
    const std::string id = std::to_string(entityId());
    const std::string empty;
    // An object that is bound now and still inside keeps Nomer2 and gets Tip2 refreshed. One that
    // is no longer inside has both fields cleared.
    for (const BoundRecord& bound : boundNow) {
        auto still = std::find_if(inside.begin(), inside.end(),
                                  [&](const BoundRecord& in) { return in.entityId == bound.entityId; });
        if (still != inside.end()) {
            writeBinding(bound, &tip, nullptr, this, record);
            inside.erase(still);
        } else {
            writeBinding(bound, &empty, &empty, this, record);
        }
    }
    // The objects left in inside were not bound before, and each gets Tip2 and this construction's
    // id.
    for (const BoundRecord& in : inside)
        writeBinding(in, &tip, &id, this, record);
}

// --- proportional constructions ------------------------------------------------------------------

PointArray DProportionalConstruction::CreationOutline;
int32_t DProportionalConstruction::SymbolExtent = 0;
int32_t DProportionalConstruction::CreationScale = 0;
// State shared by a resize in progress: ResizeByHandles stores ResizeDelta, ProportionalDelta sets
// ResizeHandleKind, and ApplyResize reads the delta.
WorldPoint DProportionalConstruction::ResizeDelta;
int32_t DProportionalConstruction::ResizeHandleKind = 0;

// Symbol 0 gives 31, symbol 1 gives 32, and any other gives 5. BindObjectsInside writes this value
// as Tip2.
int32_t DProportionalConstruction::TipCode() const
{
    switch (SymbolIndex()) {
    case 0:
        return 31;
    case 1:
        return 32;
    default:
        return 5;
    }
}

const DEntityDbDescription* DProportionalConstruction::TableDescription(const EntityDocument& document) const
{
    const DShape& shape = ShapeOf(document);
    // The heat-network library's construction symbols all keep their records in k-k.
    return DConstruction::TableDescription(shape);
}

void DProportionalConstruction::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    DShape& shape = ShapeOf(document);
    DConstruction::FillRecord(shape, table, suffix);
    // Only the main record, with an empty suffix, gets Subtype1 set to the symbol index.
    if (HasSchemeTables(shape) && TrimBlanks(suffix).empty())
        storage::ThrowIfRefused(SetFieldText(table, "Subtype1", std::to_string(SymbolIndex())));
}

void DProportionalConstruction::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    DConstruction::createFromParams(document, params);
}

// The scale is the larger of the two drag distances divided by the extent and truncated: a drag of
// 250 by -730 with extent 100 gives 7. An extent of zero or less gives 0.
int32_t DProportionalConstruction::ScaleFor(WorldPoint dragStart, WorldPoint mouse, int32_t symbolExtent)
{
    if (symbolExtent <= 0)
        return 0;
    const int64_t dx = std::llabs(static_cast<int64_t>(mouse.x) - dragStart.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(mouse.y) - dragStart.y);
    return static_cast<int32_t>(std::max(dx, dy) / symbolExtent);
}

WorldPoint DProportionalConstruction::ResizePointWithin(const WorldBounds& bounds, uint8_t flags, WorldPoint before,
                                                        WorldPoint offset)
{
    // Here y grows upward: topLeft holds the larger y and bottomRight the smaller.
    const int64_t minX = bounds.topLeft.x;
    const int64_t maxX = bounds.bottomRight.x;
    const int64_t maxY = bounds.topLeft.y;
    const int64_t minY = bounds.bottomRight.y;
    const int64_t x = before.x;
    const int64_t y = before.y;
    int64_t ux = 0;
    int64_t uy = 0;
    // Each handle flag sets how far the point lies from the side that stays still, ux across and
    // uy vertically. Any other flag returns the point unchanged.
    switch (flags) {
    case 1:
        ux = maxX - x;
        uy = maxY - y;
        break;
    case 2:
        ux = x - minX;
        uy = y - maxY;
        break;
    case 4:
        ux = x - minX;
        uy = y - minY;
        break;
    case 8:
        ux = minX - x;
        uy = maxY - y;
        break;
    case 5:
        ux = x - maxX;
        uy = y - minY;
        break;
    case 6:
        ux = x - minX;
        uy = y - minY;
        break;
    case 9:
        ux = maxX - x;
        uy = maxY - y;
        break;
    case 10:
        ux = minX - x;
        uy = maxY - y;
        break;
    default:
        return before;
    }
    const int64_t width = maxX - minX;
    const int64_t height = maxY - minY;
    // The point moves by its share of the offset. With bounds 0 to 100 wide, flag 4 and x 25, ux
    // is 25, so an offset of 40 moves x by 10. A zero width or height leaves that coordinate as it
    // was.
    WorldPoint after = before;
    if (width != 0)
        after.x = before.x + roundEven(static_cast<long double>(ux) / width * offset.x);
    if (height != 0)
        after.y = before.y + roundEven(static_cast<long double>(uy) / height * offset.y);
    return after;
}

WorldPoint DProportionalConstruction::ResizePoint(WorldPoint before, WorldPoint offset) const
{
    PointArray points;
    for (const auto& source : const_cast<DProportionalConstruction*>(this)->dragSources())
        points.push_back(*source->position);
    // The bounds come from the drag sources' positions, or from the vertices when there are no
    // sources.
    const WorldBounds bounds = BoundsOf(points.empty() ? vertices() : points);
    return ResizePointWithin(bounds, FrameHandleFlags, before, offset);
}

WorldPoint DProportionalConstruction::ProportionalDelta(uint8_t flags, WorldPoint mouseOffset, bool mouseRightOfStart,
                                                        int64_t width, int64_t height)
{
    // |Round(ratio x offset)| with the offset's sign.
    auto follow = [](int64_t offset, int64_t numerator, int64_t denominator) -> int32_t {
        // A zero denominator returns the offset unchanged.
        if (denominator == 0)
            return static_cast<int32_t>(offset);
        const int32_t size = std::abs(roundEven(static_cast<long double>(numerator) / denominator * offset));
        return offset < 0 ? -size : size;
    };
    int64_t dx = 0;
    int64_t dy = 0;
    // Side handles 1 and 2 follow the mouse in x and derive y from the height-to-width ratio. With
    // width 200 and height 100, an x offset of -30 gives dy -15.
    if (flags == 1 || flags == 2) {
        ResizeHandleKind = kResizeSide;
        dx = mouseOffset.x;
        dy = follow(dx, height, width);
    } else if (flags == 4 || flags == 8) {
        ResizeHandleKind = kResizeTopBottom;
        dy = mouseOffset.y;
        dx = follow(dy, width, height);
    } else {
        ResizeHandleKind = kResizeCorner;
        // Any other handle takes whichever mouse component is larger in size. For handles 5 and
        // 10, its sign is set by the side of the drag start: negative when the mouse is to the
        // right.
        int64_t v = std::llabs(mouseOffset.y) >= std::llabs(mouseOffset.x) ? mouseOffset.y : mouseOffset.x;
        if (flags == 5 || flags == 10)
            v = mouseRightOfStart ? -std::llabs(v) : std::llabs(v);
        dx = v;
        dy = follow(dx, height, width);
    }
    return {static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
}

void DProportionalConstruction::ResizeByHandles(DShape& /*shape*/, Canvas* /*canvas*/, WorldPoint mouse)
{
    PointArray points;
    for (const auto& source : dragSources())
        points.push_back(*source->position);
    // Without drag sources there is nothing to resize.
    if (points.empty())
        return;
    const WorldBounds bounds = BoundsOf(points);
    const WorldPoint offset{mouse.x - DragStart.x, mouse.y - DragStart.y};
    // Width and height are taken as spans with y growing upward, and the delta is stored in
    // ResizeDelta for ApplyResize.
    ResizeDelta = ProportionalDelta(FrameHandleFlags, offset, mouse.x > DragStart.x,
                                    static_cast<int64_t>(bounds.bottomRight.x) - bounds.topLeft.x,
                                    static_cast<int64_t>(bounds.topLeft.y) - bounds.bottomRight.y);
    // BeginResize runs first, and then ApplyResize moves the copies.
    BeginResize();
    ApplyResize();
}

void DProportionalConstruction::ApplyResize()
{
    // Copies and sources are paired by index, and only the shorter count is walked. Each copy is
    // set from its own source's position moved by ResizeDelta.
    const size_t n = std::min(dragCopies().size(), dragSources().size());
    for (size_t i = 0; i < n; ++i)
        *dragCopies()[i]->position = ResizePoint(*dragSources()[i]->position, ResizeDelta);
}

} // namespace tevra::model
