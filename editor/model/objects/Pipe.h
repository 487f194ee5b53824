// DPipe (kind 5): a pipe section of the heating network, a polyline drawn from one network object
// to another on the pipes layer. Its end key points are attached to the first key points of its
// two end objects, and its record in the section table `uch` names them (Tip1/Nomer1/Naim1 for
// the start, Tip2/Nomer2/Naim2 for the end). It streams exactly what a polyline does.
#pragma once

#include "editor/model/polylines/Polyline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::model {

class RecordedChange;

class DObject;

// A name of a section's end as the objects on the section hold it, and the name it becomes.
struct EndRename {
    std::string oldName;
    std::string newName;
};

class DPipe : public DPolyline {
public:
    // The owner kind written as `Tip2` into the records of objects placed on a section.
    static constexpr int32_t kTipCode = 18;

    // Drawing state shared by every section of every window (one entity is drawn at a time):
    // a left double click while drawing asked for the object menu; the object under a dragged
    // end or vertex; an end vertex is being dragged.
    static bool PipeMenuPending;
    static DObject* PipeEndTarget;
    static bool PipeEndDragging;

    // --- creation -------------------------------------------------------------------------
    // The ends the next creation takes (the pipe start record of the creation parameters).
    void setEnds(DObject* start, DObject* end)
    {
        StartObject = start;
        EndObject = end;
    }
    // A section being drawn: two vertices at the start object's position, no end yet.
    void create(EntityDocument& document, DEntityParams params) override;
    // A complete section (importers): both ends attached.
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;
    // As createFromParams without attaching the ends (the split completes it by the drawing rules).
    void CreateWithEnds(DShape& shape, const DEntityParams& params);

    uint8_t kind() const override { return kKindPipe; }
    int32_t penWidth() const override { return 3; }
    int32_t TipCode() const override { return kTipCode; }

    // --- ends -----------------------------------------------------------------------------
    DObject* startObject() const { return StartObject; }
    DObject* endObject() const { return EndObject; }
    // The stored links first; an end not attached to an object is looked up in the section's
    // record, and one found nowhere is reported ("Ошибка топологии") and left unset.
    void resolveLinks(EntityDocument& document) override;
    // Binds end 0 (start) or 1 (end) from the `uch` record: true when the object it names was
    // found on the objects layer; otherwise the message text explains why.
    bool RebindEnd(DShape& shape, int end, std::string& text);
    // Attaches the end key point (0 or the last) to the object's first key point.
    void AttachEnd(int end, DObject& object);

    // --- records --------------------------------------------------------------------------
    // The end fields of the current record of the table; a missing end leaves its fields alone.
    // The first refused write.
    storage::FieldWriteResult WriteEndFields(DShape& shape, dbf::Table& table);
    void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override;
    // The section's records, then those of every object on it.
    bool WriteRecords(EntityDocument& document, bool update) override;
    // The end fields renewed, and the owner fields of the valves, drains and air vents on it.
    void UpdateOwnerLink(DShape& shape) override;
    // Only the identifiers and names of the links renewed: the end fields, Tip2 and Nomer2 of
    // the objects on the section, and the names those objects hold of the ends, which follow the
    // ends' names now. For records copied from another scheme, which name the entities there
    // (and a merge may have renamed them); the copied values of the pipes stay as they came.
    void WriteLinkIds(DShape& shape);
    // An end object was renamed: the record's name of that end follows, and the valves on the
    // section that named the old end take the new name.
    void UpdateNameReferences(EntityDocument& document, const std::string& name) override;
    // The length dialog's caption: "Naim1 - Naim2" (ANSI); "" when `uch` is not open.
    std::string GetSectionName(DShape& shape);
    // The objects on the section take its pen colour too.
    bool setColor(Colour colour) override;

    // --- drawing --------------------------------------------------------------------------
    // The section is complete on a press over an object other than its start.
    bool CanFinishAt(DShape& shape, int32_t x, int32_t y) override;
    void createMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void createMouseMove(DShape& shape, int shift, int x, int y) override;
    void createMouseUp(DShape& shape, int button, int shift, int x, int y) override;

    // --- editing with the select tool ---------------------------------------------------------
    // An end vertex dragged onto another object re-attaches that end; an inner vertex dropped on
    // an object splits the section there. The ends are offered as free vertices to the hover
    // test; a right double click on an end does nothing.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editMouseMove(DShape& shape, int shift, int x, int y) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    bool IsEditing() const override { return PipeEndDragging || DPolyline::IsEditing(); }
    void resetEditState() override;

    // --- re-attaching and splitting ---------------------------------------------------------
    // Moves end `end` (0 start, else the last) from its object to the target and renews the
    // section's record (the end fields, and the names the objects on it hold of the old end).
    // While a window's history records it (the end attached to an object, as usual), this is one
    // record of kind 9 whose end fields and names are record states, so undo puts them back.
    void ReattachEnd(DShape& shape, int end, DObject& target);
    // The end attached to the object in memory: detached from its present object, attached to the
    // object's first key point, the section and the objects on it placed again and reindexed.
    void MoveEnd(DShape& shape, int end, DObject& target);
    // Replaces the section by two that meet at the target: vertices 0..k and last..k (reversed),
    // each ending on the target, with the objects on them and copies of their records. Returns
    // the two new sections (none when the split is not possible).
    std::vector<DPipe*> SplitAtVertex(DShape& shape, int k, DObject& target);
    // Shares the old section's stored lengths between the two halves of a split.
    void SplitLengths(DShape& shape, DPipe& first, DPipe& second);
    // The re-attachment and the split hand their work to the document's pipe tool
    // (ObjectEditTool.h, made in editor/model/editing), which uses the two below.
    // With the last vertex on the end object: places the current line type's objects, builds
    // the key points, commits the section (records, caption) and attaches both ends.
    void completeOnEnd(DShape& shape);
    // The valves, drains and air vents on the section that named an old end name the new one.
    // Every field is renamed from the name it held before the call, by the first rename of that
    // name, so that one end taking another's old name does not pass it on. With a record the
    // renamed fields go into it as record states (written when it is added).
    void renameInLineRefs(DShape& shape, const std::vector<EndRename>& renames, RecordedChange* record = nullptr);

private:
    // UpdateOwnerLink's writes; the pipe data copied into the objects on it only `withPipeData`.
    void writeOwnerLinks(DShape& shape, bool withPipeData);
    // How the ends' names in the section's record become their objects' names now (an end
    // that is unset, or whose record is not found, has no rename).
    std::vector<EndRename> endRenames(DShape& shape);
    // The end `digit` ('1' or '2') renamed from `oldName` to `newName` in the records of the
    // valves, drains and air vents on the section.
    void renameValveRefs(DShape& shape, char digit, const std::string& oldName, const std::string& newName);

    DObject* StartObject = nullptr;
    DObject* EndObject = nullptr;
};

// The two halves of a stored length (F_DLINA or B_DLINA) of a split section, shared in
// proportion to the drawn lengths of the halves and rounded to the field's decimals; the second
// half takes the rest, so the halves add up to the stored length. When both drawn lengths are 0
// the first half takes everything.
struct SplitLengthPair {
    double first = 0.0;
    double second = 0.0;
};
SplitLengthPair SplitLength(double stored, int64_t lengthFirst, int64_t lengthSecond, int decimals);

// The sections whose end is attached to the object, each once, in attach order.
std::vector<DPipe*> PipesAtObject(const DObject& object);

// The objects joined to the object by a section, each once, in first-seen order. A section
// whose both ends are the object is skipped with the message "Ошибка поиска соседних объектов".
std::vector<DObject*> GetNeighbours(const DObject& object);

class EntityFactory;
// Registers kind 5 in an entity factory (the standard factory has it from the start).
void RegisterPipeClass(EntityFactory& factory);

} // namespace tevra::model
