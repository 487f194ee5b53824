// The records of objects and objects on pipes in the scheme's tables: which tables by subtype,
// the type code, the fields filled in a new record (unique name, ground level, the owner pipe's
// data of valves, drains and air vents) and the valve state read back from the record.
#include "editor/model/objects/Object.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/objects/SectionValves.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/document/Shape.h"

#include "editor/common/CodePageText.h"
#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

#include <array>

namespace tevra::model {

using storage::SetFieldText;
using storage::TrimBlanks;

namespace {

// Type codes by absolute subtype: pos, nas, ctp, krd, tk, zdv, obp, pot, zad.
constexpr std::array<int32_t, 9> kObjectTipCodes{34, 39, 37, 40, 33, 38, 41, 36, 46};
// The type code written into Tip2 of valve, drain and air vent records, naming a pipe section as
// the owner.
constexpr int32_t kPipeTipCode = 18;
// "Открыта" in the ANSI code page.
constexpr const char* kOpenText = "\xce\xf2\xea\xf0\xfb\xf2\xe0";

bool hasField(dbf::Table& table, std::string_view field)
{
    // field_index is negative for a field the table lacks.
    return table.field_index(field) >= 0;
}

} // namespace

// The subtypes whose tables hold the containing construction (`Tip2`, `Nomer2`).
bool HasOwnerLink(int absoluteSubtype)
{
    // Subtypes 0, 1, 3, 4, 5 and 7 hold the link; every other subtype, negatives included, holds
    // none.
    switch (absoluteSubtype) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
        return true;
    default:
        return false;
    }
}

namespace {

bool carriesPipeData(int absoluteSubtype)
{
    // Only valves, drains and air vents copy the owner section's diameters; other objects on pipes
    // get the end names alone.
    return absoluteSubtype == kValveSubtype || absoluteSubtype == kDrainSubtype || absoluteSubtype == kAirVentSubtype;
}

} // namespace

Colour ValveStateColour(uint8_t state)
{
    // Only the two closed bits count, so other bits in the byte do not change the colour: both
    // open, supply closed, return closed and both closed each give their own value.
    switch (state & (kSupplyClosed | kReturnClosed)) {
    case 0:
        return 0xFFFFFF;
    case kSupplyClosed:
        return 0xFF00FF;
    case kReturnClosed:
        return 0x00FFFF;
    default:
        return 0x000000;
    }
}

const DEntityDbDescription* DObject::TableDescription(const EntityDocument& document) const
{
    const DShape& shape = ShapeOf(document);
    // Without the scheme's tables there is no description; the subtype's own tables come first,
    // the common entity description otherwise.
    if (!HasSchemeTables(shape))
        return nullptr;
    if (const DEntityDbDescription* tables = ObjectSubtypeTables(AbsoluteSubtype()))
        return tables;
    return DEntity::TableDescription(shape);
}

int32_t DObject::TipCode() const
{
    const int subtype = AbsoluteSubtype();
    // Subtypes past the end of the table get code 0.
    return subtype < static_cast<int>(kObjectTipCodes.size()) ? kObjectTipCodes[static_cast<size_t>(subtype)] : 0;
}

void DObject::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    DShape& shape = ShapeOf(document);
    DEntity::FillRecord(shape, table, suffix);
    if (!HasSchemeTables(shape))
        return;
    storage::FieldWrites writes;
    // A non-blank suffix means a subtype table, which gets a unique name and the ground level; a
    // blank one means the entity table, which gets Add1 and Subtype1.
    if (!TrimBlanks(suffix).empty()) {
        if (hasField(table, "Naim")) {
            // The name is made unique against the entity table, opened with an empty suffix, and
            // its kind.
            if (dbf::Table* entityTable = shape.host().FindOpenTable(SchemeTableName(shape, std::string()))) {
                const std::string name =
                    storage::MakeUniqueObjectName(*entityTable, shape.DefaultObjectName(*this), kind());
                writes += SetFieldText(table, "Naim", name);
            }
        }
        if (hasField(table, "Geo_Otm")) {
            if (std::optional<std::string> ground = shape.host().groundLevelDefault())
                writes += SetFieldText(table, "Geo_Otm", *ground);
        }
        // A refused write throws; the return keeps the subtype record from taking the entity
        // table's fields.
        storage::ThrowIfRefused(writes.failure());
        return;
    }
    if (const std::string* name = GetName(shape))
        writes += SetFieldText(table, "Add1", *name);
    writes += SetFieldText(table, "Subtype1", std::to_string(AbsoluteSubtype()));
    storage::ThrowIfRefused(writes.failure());
}

// The first construction in use that contains the point.
const DEntity* ContainingConstruction(DShape& shape, WorldPoint point)
{
    // Constructions are tried in layer order and removed ones are passed over, so where several
    // overlap the earliest in the layer wins.
    for (const DEntity* construction : shape.layer(kLayerConstructions).entities())
        if (construction != nullptr && !construction->testState(kStateRemoved) && construction->hitTest(shape, point))
            return construction;
    return nullptr;
}

void DObject::UpdateOwnerLink(DShape& shape)
{
    if (!HasSchemeTables(shape) || !HasOwnerLink(AbsoluteSubtype()) || vertices().empty())
        return;
    dbf::Table* table = shape.host().FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(AbsoluteSubtype())));
    if (table == nullptr)
        return;
    const DEntity* container = ContainingConstruction(shape, vertices().front());
    storage::FieldWrites writes;
    // Fields are written only when the object's record is found; with no container found both are
    // cleared to empty text rather than left as they were.
    if (SeekRecord(shape, table)) {
        writes += SetFieldText(*table, "Tip2", container ? std::to_string(container->TipCode()) : std::string());
        writes += SetFieldText(*table, "Nomer2", container ? std::to_string(container->entityId()) : std::string());
    }
    // The table is unlocked whether the record was found or not.
    table->unlock();
    // Unlike FillRecord, a refused write here is reported, not thrown.
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

// --- objects on pipes -------------------------------------------------------------------------

Colour DInLineObject::SymbolFillColour(const DShape& /*shape*/) const
{
    // The fill set by SyncFromRecord from the valve state.
    return params().fillColour;
}

int DInLineObject::SameSubtypeBefore() const
{
    // With no owner, and for an object not on its owner's list, the count is 0.
    if (owner_ == nullptr)
        return 0;
    int count = 0;
    // Counts the entries before this one of the same subtype still in use: for a list valve A,
    // drain, removed valve B, valve C, valve C gets 1.
    for (const DEntity* other : owner_->inLineObjects()) {
        if (other == this)
            return count;
        if (other->Subtype() == Subtype() && !other->testState(kStateRemoved))
            ++count;
    }
    return 0; // not on the list
}

void DInLineObject::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    DShape& shape = ShapeOf(document);
    DObject::FillRecord(shape, table, suffix);
    if (!HasSchemeTables(shape))
        return;
    const std::string trimmed = TrimBlanks(suffix);
    // Only the valve, drain and air vent tables take the owner's data; every other subtype's
    // record stops here.
    if (trimmed != kShutOffValveTableSuffix && trimmed != kDrainTableSuffix && trimmed != kAirVentTableSuffix)
        return;
    storage::FieldWrites writes;
    writes += SetFieldText(table, "Tip2", std::to_string(kPipeTipCode));
    if (owner_ != nullptr)
        writes += SetFieldText(table, "Nomer2", std::to_string(owner_->entityId()));
    // Both lines of the object start out named after the section's first end.
    if (const std::string* firstEnd = ownerEndName(shape, 0)) {
        writes += SetFieldText(table, "F_NAIM_OBJ", *firstEnd);
        writes += SetFieldText(table, "B_NAIM_OBJ", *firstEnd);
    }
    // Valves of a section are numbered in pairs of supply and return: 1 and 2, 3 and 4, ...
    const int k = SameSubtypeBefore();
    // The k-th valve before it takes the pair 2k + 1 and 2k + 2: k = 1 gives 3 and 4.
    writes += SetFieldText(table, "F_NAIM", tevra::AnsiToOemStr(std::to_string(2 * k + 1)));
    writes += SetFieldText(table, "B_NAIM", tevra::AnsiToOemStr(std::to_string(2 * k + 2)));
    // Here the full set of diameters is copied, not only the supply line's.
    writes += CopyPipeFields(shape, table, true);
    storage::ThrowIfRefused(writes.failure());
}

const std::string* DInLineObject::ownerEndName(DShape& shape, int end) const
{
    const auto* pipe = dynamic_cast<const DPipe*>(owner_);
    // End 0 is the start object and any other end the end object; an owner that is not a DPipe
    // gives no name.
    DObject* object = pipe == nullptr ? nullptr : end == 0 ? pipe->startObject() : pipe->endObject();
    return object == nullptr ? nullptr : object->GetName(shape);
}

storage::FieldWriteResult DInLineObject::CopyPipeFields(DShape& shape, dbf::Table& table, bool withDiameters)
{
    storage::FieldWrites writes;
    if (!HasSchemeTables(shape) || owner_ == nullptr)
        return writes.failure();
    if (const std::string* name = ownerEndName(shape, 0))
        writes += SetFieldText(table, "Naim1", *name);
    if (const std::string* name = ownerEndName(shape, 1))
        writes += SetFieldText(table, "Naim2", *name);
    // End names are copied for every subtype; the diameters below only for valves, drains and air
    // vents.
    if (!carriesPipeData(AbsoluteSubtype()))
        return writes.failure();
    dbf::Table* sections = shape.host().FindOpenTable(SchemeTableName(shape, std::string(kPipeSectionTableSuffix)));
    if (sections == nullptr)
        return writes.failure();
    // The supply diameter always goes to F_Diam_Tr; the return line and the upper-case fields only
    // when withDiameters is set.
    const std::string supply = owner_->ReadField(shape, true, sections, "F_Diam");
    writes += SetFieldText(table, "F_Diam_Tr", supply);
    if (withDiameters) {
        writes += SetFieldText(table, "F_DIAM", supply);
        const std::string returnLine = owner_->ReadField(shape, true, sections, "B_Diam");
        writes += SetFieldText(table, "B_Diam_Tr", returnLine);
        writes += SetFieldText(table, "B_DIAM", returnLine);
    }
    sections->unlock();
    return writes.failure();
}

void DInLineObject::SaveDeletionState(EntityDocument& document, RecordedChange& record, bool outOfUse)
{
    DShape& shape = ShapeOf(document);
    DObject::SaveDeletionState(shape, record, outOfUse);
    if (!HasSchemeTables(shape) || owner_ == nullptr)
        return;
    std::array<const char*, 2> countFields{};
    // Only valves and compensators keep a count on their section; other subtypes record nothing
    // beyond the base.
    if (AbsoluteSubtype() == kValveSubtype)
        countFields = {"F_Zadv", "B_Zadv"};
    else if (AbsoluteSubtype() == kCompensatorSubtype)
        countFields = {"F_Komp_P", "B_Komp_P"};
    else
        return;
    dbf::Table* sections = shape.host().FindOpenTable(SchemeTableName(shape, std::string(kPipeSectionTableSuffix)));
    if (!owner_->SeekRecord(shape, sections))
        return;
    // The objects of this kind on the section that stay in use: a removed one no longer counts,
    // so deleting the valves of a section one after another counts down to 0.
    int count = 0;
    // Three valves in use with one going out of use give 2, so deleting them one after another
    // counts 2, 1, 0.
    for (const DEntity* other : owner_->inLineObjects())
        if (other != nullptr && other->Subtype() == Subtype() && !other->testState(kStateRemoved))
            ++count;
    if (outOfUse)
        --count;
    for (const char* field : countFields)
        if (hasField(*sections, field))
            AddRecordState(record, *sections, {std::to_string(count)}, {}, {field});
    sections->unlock();
    // Valves also carry their open or closed state to the section.
    if (AbsoluteSubtype() == kValveSubtype)
        SaveSectionValveState(shape, record, outOfUse);
}

void DInLineObject::SaveSectionValveState(DShape& shape, RecordedChange& record, bool outOfUse)
{
    // The section carries its valves' state to the calculation: placing a valve, deleting it and
    // taking either back change the section's fields with it, in the same history record.
    dbf::Table* valves = shape.host().FindOpenTable(SchemeTableName(shape, std::string(kShutOffValveTableSuffix)));
    // This valve is handed to the reading only when it goes out of use.
    const SectionValveState state = ReadSectionValveState(shape, *owner_, valves, outOfUse ? this : nullptr);
    dbf::Table* sections = shape.host().FindOpenTable(SchemeTableName(shape, std::string(kPipeSectionTableSuffix)));
    if (!owner_->SeekRecord(shape, sections))
        return;
    const SectionValveFields fields = SectionValveFieldsOf(state);
    // The four section fields are recorded where the table has them, in the same history record as
    // the counts.
    for (int i = 0; i < 4; ++i)
        if (hasField(*sections, fields.names[i]))
            AddRecordState(record, *sections, {fields.values[i]}, {}, {fields.names[i]});
    sections->unlock();
}

void DInLineObject::SyncFromRecord(EntityDocument& document)
{
    DShape& shape = ShapeOf(document);
    if (!HasSchemeTables(shape) || !carriesPipeData(AbsoluteSubtype()))
        return;
    dbf::Table* table = shape.host().FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(AbsoluteSubtype())));
    if (SeekRecord(shape, table)) {
        // Both lines start closed, and each is opened only when its field reads the open text; a
        // missing field leaves its line closed.
        uint8_t state = kSupplyClosed | kReturnClosed;
        // The stored text is padded with blanks to the field's width; the padding is no part of it.
        if (hasField(*table, "F_POLOG") && tevra::OemToAnsiStr(storage::TrimmedField(*table, "F_POLOG")) == kOpenText)
            state &= static_cast<uint8_t>(~kSupplyClosed);
        if (hasField(*table, "B_POLOG") && tevra::OemToAnsiStr(storage::TrimmedField(*table, "B_POLOG")) == kOpenText)
            state &= static_cast<uint8_t>(~kReturnClosed);
        params().perKindByte = state;
        table->unlock();
    }
    // The colour is set even when no record was found, from the state kept from before.
    params().fillColour = ValveStateColour(params().perKindByte);
}

} // namespace tevra::model
