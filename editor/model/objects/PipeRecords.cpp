// The records of a pipe section: the end fields of its `uch` record, the owner fields of the
// valves, drains and air vents on it, the names that follow a renamed end object, and the
// section name shown in the length dialog, and the stored lengths shared between the halves of a
// split section. Heat-network schemes only.
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/objects/Pipe.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/core/EntityTables.h"

#include "editor/common/CodePageText.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/bytes/NumberText.h"
#include "tevra/dbf/table.h"

#include <charconv>
#include <cmath>

namespace tevra::model {

using storage::SetFieldText;
using storage::TrimBlanks;
using storage::TrimmedField;

namespace {

// Only valves, drains and air vents have records that name the section's ends; for every other
// subtype inLineObjectTable gives no table.
bool carriesSectionNames(int absoluteSubtype)
{
    return absoluteSubtype == kValveSubtype || absoluteSubtype == kDrainSubtype || absoluteSubtype == kAirVentSubtype;
}

// A stored number; 0 when blank or not a number.
double storedNumber(const std::string& text)
{
    const std::string trimmed = storage::TrimBlanks(text);
    double value = 0.0;
    // The rest pointer is not checked: "12.5" gives 12.5, "12abc" gives 12, and a blank or
    // non-numeric field gives 0.
    const auto [rest, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return error == std::errc() ? value : 0.0;
}

std::string numberText(double value, int decimals)
{
    // Fixed notation with the field's own decimals, so the written value matches the column's
    // format.
    return tevra::formatNumber(value, tevra::NumberFormat::Fixed, decimals);
}

// The table of an object on the section, for the subtypes that name the section's ends.
dbf::Table* inLineObjectTable(DShape& shape, const DObject& object)
{
    if (!carriesSectionNames(object.AbsoluteSubtype()))
        return nullptr;
    // Only a table that is already open is found here; this function does not open one.
    return shape.host().FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(object.AbsoluteSubtype())));
}

std::string nameOf(DShape& shape, DObject* object)
{
    if (object == nullptr)
        return {};
    // An object without a name gives an empty string, which is then written as a blank name.
    const std::string* name = object->GetName(shape);
    return name ? *name : std::string();
}

} // namespace

storage::FieldWriteResult DPipe::WriteEndFields(DShape& shape, dbf::Table& table)
{
    storage::FieldWrites writes;
    // Without scheme tables nothing is written, and the empty write set is returned.
    if (!HasSchemeTables(shape))
        return writes.failure();
    if (StartObject != nullptr) {
        // For each end that is set, Tip takes the object's TipCode, Nomer its entity id, and Naim
        // its current name.
        writes += SetFieldText(table, "Tip1", std::to_string(StartObject->TipCode()));
        writes += SetFieldText(table, "Nomer1", std::to_string(StartObject->entityId()));
        writes += SetFieldText(table, "Naim1", nameOf(shape, StartObject));
    }
    if (EndObject != nullptr) {
        writes += SetFieldText(table, "Tip2", std::to_string(EndObject->TipCode()));
        writes += SetFieldText(table, "Nomer2", std::to_string(EndObject->entityId()));
        writes += SetFieldText(table, "Naim2", nameOf(shape, EndObject));
    }
    return writes.failure();
}

void DPipe::FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix)
{
    DShape& shape = ShapeOf(document);
    DPolyline::FillRecord(shape, table, suffix);
    // The end fields go only into the record of the section table, where the trimmed suffix equals
    // kPipeSectionTableSuffix. A refused write throws instead of returning.
    if (HasSchemeTables(shape) && TrimBlanks(suffix) == kPipeSectionTableSuffix)
        storage::ThrowIfRefused(WriteEndFields(shape, table));
}

bool DPipe::WriteRecords(EntityDocument& document, bool update)
{
    DShape& shape = ShapeOf(document);
    // A section made by a split already has the old section's records copied under its
    // identifier: renewing them keeps one record per section (appending would double it).
    const bool renew = update || (TableDescription(shape) != nullptr && HasAllRecords(shape));
    const bool written = DPolyline::WriteRecords(shape, renew);
    // The owner links are rewritten only when the records were renewed.
    if (renew)
        UpdateOwnerLink(shape);
    for (DEntity* object : inLineObjects()) {
        if (object->testState(kStateRemoved))
            continue;
        // Each object on the section decides between renewing and appending by the same rule as
        // the section itself.
        const bool renewObject = update || (object->TableDescription(shape) != nullptr && object->HasAllRecords(shape));
        object->WriteRecords(shape, renewObject);
    }
    return written;
}

void DPipe::UpdateOwnerLink(DShape& shape)
{
    writeOwnerLinks(shape, true);
}

void DPipe::WriteLinkIds(DShape& shape)
{
    // The old names must be read before writeOwnerLinks rewrites Naim1 and Naim2 with the current
    // names; after that call the stored old names would be gone.
    const std::vector<EndRename> renames = endRenames(shape);
    writeOwnerLinks(shape, false);
    renameInLineRefs(shape, renames);
}

std::vector<EndRename> DPipe::endRenames(DShape& shape)
{
    dbf::Table* sections = OpenSectionTable(shape);
    // Without the section's record there are no renames, and nothing on the section is renamed.
    if (!SeekRecord(shape, sections))
        return {};
    std::vector<EndRename> renames;
    const std::string stored1 = TrimmedField(*sections, "Naim1");
    const std::string stored2 = TrimmedField(*sections, "Naim2");
    sections->unlock();
    if (StartObject != nullptr)
        renames.push_back({stored1, TrimBlanks(nameOf(shape, StartObject))});
    if (EndObject != nullptr)
        renames.push_back({stored2, TrimBlanks(nameOf(shape, EndObject))});
    return renames;
}

void DPipe::writeOwnerLinks(DShape& shape, bool withPipeData)
{
    dbf::Table* sections = OpenSectionTable(shape);
    // Without the section table nothing is written, not even to the objects on the section.
    if (sections == nullptr)
        return;
    storage::FieldWrites writes;
    // If the section's own record is missing, its end fields are skipped, but the objects on the
    // section are still updated.
    if (SeekRecord(shape, sections))
        writes += WriteEndFields(shape, *sections);
    sections->unlock();
    for (DEntity* entity : inLineObjects()) {
        auto* object = static_cast<DInLineObject*>(entity);
        if (object->testState(kStateRemoved))
            continue;
        dbf::Table* table = inLineObjectTable(shape, *object);
        // An object whose table is not open, or whose record is not found, is skipped.
        if (!object->SeekRecord(shape, table))
            continue;
        if (withPipeData)
            writes += object->CopyPipeFields(shape, *table, false);
        // CopyPipeFields seeks in the section table only; the object's record is still current.
        if (!withPipeData || object->SeekRecord(shape, table)) {
            // Tip2 becomes the section's kind code 18 and Nomer2 becomes its entity id.
            writes += SetFieldText(*table, "Tip2", std::to_string(kTipCode));
            writes += SetFieldText(*table, "Nomer2", std::to_string(entityId()));
        }
        table->unlock();
    }
    // All refusals, from the section and from its objects, are reported once after the loop.
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

void DPipe::UpdateNameReferences(EntityDocument& document, const std::string& /*name*/)
{
    DShape& shape = ShapeOf(document);
    dbf::Table* sections = OpenSectionTable(shape);
    if (!SeekRecord(shape, sections))
        return;
    const std::string startName = TrimBlanks(nameOf(shape, StartObject));
    const std::string endName = TrimBlanks(nameOf(shape, EndObject));
    // Reading the names may have moved the section table (a pipe's end may share it): seek again.
    if (!SeekRecord(shape, sections))
        return;
    const std::string stored1 = TrimmedField(*sections, "Naim1");
    const std::string stored2 = TrimmedField(*sections, "Naim2");
    char renamedEnd = 0;
    storage::FieldWriteResult written;
    // At most one end is renamed per call, and the start is checked first. With stored "A" and "B"
    // and current names "A2" and "B2", only Naim1 becomes "A2".
    if (StartObject != nullptr && stored1 != startName) {
        written = SetFieldText(*sections, "Naim1", startName);
        renamedEnd = '1';
    } else if (EndObject != nullptr && stored2 != endName) {
        written = SetFieldText(*sections, "Naim2", endName);
        renamedEnd = '2';
    }
    sections->unlock();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
    // The fittings are renamed only after the section table has been unlocked and its write
    // failure reported.
    if (renamedEnd == '1')
        renameValveRefs(shape, '1', stored1, startName);
    else if (renamedEnd == '2')
        renameValveRefs(shape, '2', stored2, endName);
}

void DPipe::renameValveRefs(DShape& shape, char digit, const std::string& oldName, const std::string& newName)
{
    // Valves, drains and air vents alike hold the end's name: a name left behind would point at
    // no object (their cards' titles and places of installation read it).
    for (DEntity* entity : inLineObjects()) {
        auto* object = static_cast<DInLineObject*>(entity);
        dbf::Table* fittings = inLineObjectTable(shape, *object);
        if (!object->SeekRecord(shape, fittings))
            continue;
        storage::FieldWrites writes;
        // NaimN is written to every fitting found, whatever it held before; the two object-name
        // fields change only when they held the old name.
        writes += SetFieldText(*fittings, std::string("Naim") + digit, newName);
        if (TrimmedField(*fittings, "F_Naim_Obj") == oldName)
            writes += SetFieldText(*fittings, "F_Naim_Obj", newName);
        if (TrimmedField(*fittings, "B_Naim_Obj") == oldName)
            writes += SetFieldText(*fittings, "B_Naim_Obj", newName);
        fittings->unlock();
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
    }
}

void DPipe::renameInLineRefs(DShape& shape, const std::vector<EndRename>& renames, RecordedChange* record)
{
    // The rename a field holding `held` takes; none for an unnamed or unchanged end.
    const auto renameOf = [&renames](const std::string& held) -> const EndRename* {
        // The first rename is taken whose old name is not blank, differs from its new name, and
        // equals the held value. With the renames A to B and B to C, a field holding "B" becomes
        // "C" and a field holding "A" becomes "B", and not "C".
        for (const EndRename& rename : renames)
            if (!rename.oldName.empty() && rename.oldName != rename.newName && rename.oldName == held)
                return &rename;
        return nullptr;
    };
    for (DEntity* entity : inLineObjects()) {
        auto* object = static_cast<DInLineObject*>(entity);
        if (object->testState(kStateRemoved))
            continue;
        dbf::Table* table = inLineObjectTable(shape, *object);
        if (!object->SeekRecord(shape, table))
            continue;
        storage::FieldWrites writes;
        for (const char* field : {"F_Naim_Obj", "Naim1", "B_Naim_Obj", "Naim2"}) {
            // A field that this table lacks is skipped.
            if (table->field_index(field) < 0)
                continue;
            const EndRename* rename = renameOf(TrimmedField(*table, field));
            if (rename == nullptr)
                continue;
            // With a record, the new name becomes a record state in that record and is not written
            // to the table now.
            if (record != nullptr)
                object->AddRecordState(*record, *table, {rename->newName}, {}, {field});
            else
                writes += SetFieldText(*table, field, rename->newName);
        }
        table->unlock();
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
    }
}

std::string DPipe::GetSectionName(DShape& shape)
{
    dbf::Table* sections = OpenSectionTable(shape);
    if (sections == nullptr)
        return {};
    // Both names are converted from OEM to ANSI and trimmed. Stored names "K1" and "K2" give "K1 -
    // K2", and two blank names give " - ".
    const std::string first = TrimBlanks(tevra::OemToAnsiStr(ReadField(shape, true, sections, "Naim1")));
    const std::string second = TrimBlanks(tevra::OemToAnsiStr(ReadField(shape, true, sections, "Naim2")));
    sections->unlock();
    return first + " - " + second;
}

SplitLengthPair SplitLength(double stored, int64_t lengthFirst, int64_t lengthSecond, int decimals)
{
    // Example: stored 12.35 with 2 decimals and drawn lengths 300 and 100. The unit is 100 and the
    // whole is 1235, so the first half gets nearbyint(1235 * 300 / 400) = 926 units, giving 9.26
    // and 3.09, which add up to 12.35.
    const double unit = std::pow(10.0, decimals);
    const double whole = std::nearbyint(stored * unit);
    const int64_t total = lengthFirst + lengthSecond;
    double firstUnits = whole;
    // When the total drawn length is 0, the first half keeps all the units and the second half
    // gets 0.
    if (total > 0)
        firstUnits = std::nearbyint(whole * static_cast<double>(lengthFirst) / static_cast<double>(total));
    return {firstUnits / unit, (whole - firstUnits) / unit};
}

void DPipe::SplitLengths(DShape& shape, DPipe& first, DPipe& second)
{
    dbf::Table* sections = OpenSectionTable(shape);
    // Both length fields must exist, or neither half's record is changed.
    if (sections == nullptr || sections->field_index("F_DLINA") < 0 || sections->field_index("B_DLINA") < 0)
        return;
    const int64_t lengthFirst = first.Length();
    const int64_t lengthSecond = second.Length();
    storage::FieldWrites writes;
    for (const char* field : {"F_DLINA", "B_DLINA"}) {
        const int decimals = sections->field(sections->field_index(field)).decimals;
        // The stored value is read once per field, before either half's record is sought and
        // written.
        const double stored = storedNumber(ReadField(shape, true, sections, field));
        const SplitLengthPair halves = SplitLength(stored, lengthFirst, lengthSecond, decimals);
        // Each half's record is sought separately; a half whose record is not found keeps the
        // value it already had.
        if (first.SeekRecord(shape, sections))
            writes += SetFieldText(*sections, field, numberText(halves.first, decimals));
        if (second.SeekRecord(shape, sections))
            writes += SetFieldText(*sections, field, numberText(halves.second, decimals));
    }
    sections->unlock();
    // The split stands either way; a length the table refused is told, not lost without a word.
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

} // namespace tevra::model
