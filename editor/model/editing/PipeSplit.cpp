// Re-attaching an end of a pipe section to another object, and splitting a section in two at
// an object dropped on one of its vertices (with the objects on it, their records and the stored
// lengths shared between the halves).
#include "editor/model/editing/PipeSplit.h"

#include "editor/model/objects/Pipe.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/history/PolylineHistory.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/texts/Text.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

#include <optional>

namespace tevra::model {

using storage::SetFieldText;
using storage::TrimmedField;

namespace {

// Takes the entity (and its caption and the objects on it) out of the scheme: removed, its
// records marked deleted, off the visible lists. The entity itself stays in its layer, as a
// deleted entity does until the history lets it go.
void removeFromScheme(DShape& shape, DEntity& entity)
{
    if (entity.testState(kStateSelected))
        entity.SetSelected(shape, false);
    std::vector<DEntity*> parts{&entity};
    for (DEntity* object : entity.inLineObjects())
        parts.push_back(object);
    if (entity.caption())
        parts.push_back(entity.caption());
    for (DEntity* part : parts) {
        part->SetRecordsStatus(shape, 3);
        part->setState(kStateRemoved, true);
    }
    for (int layer : {kLayerPipes, kLayerInLineObjects, captionLayerOfOwnerKind(entity.kind())})
        if (layer >= 0)
            shape.layer(layer).CollectVisibleInView(shape);
}

} // namespace

void PipeSplitting::ReattachEnd(DPipe& pipe, DShape& shape, int end, DObject& target)
{
    DObject* const previous = end == 0 ? pipe.startObject() : pipe.endObject();
    if (pipe.keyPoints().empty() || &target == pipe.startObject() || &target == pipe.endObject())
        return;
    dbf::Table* sections = OpenSectionTable(shape);
    const char* nameField = end == 0 ? "Naim1" : "Naim2";
    const std::string oldName = pipe.SeekRecord(shape, sections) ? TrimmedField(*sections, nameField) : std::string();
    if (sections)
        sections->unlock();
    const DKeyPoint& own = end == 0 ? *pipe.keyPoints().front() : *pipe.keyPoints().back();
    THistoryList* history = shape.host().history();
    if (history == nullptr || previous == nullptr || own.connected == nullptr) {
        // A free end (or no history): the fields are written at once.
        pipe.MoveEnd(shape, end, target);
        if (pipe.SeekRecord(shape, sections)) {
            const storage::FieldWriteResult written = pipe.WriteEndFields(shape, *sections);
            sections->unlock();
            storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
            const std::string* newName = target.GetName(shape);
            if (newName != nullptr)
                pipe.renameInLineRefs(shape, {{oldName, storage::TrimBlanks(*newName)}});
        }
        return;
    }
    const int32_t keyPointIndex = end == 0 ? 0 : static_cast<int32_t>(pipe.keyPoints().size()) - 1;
    auto record = std::make_unique<TReattachPipeEnd>(pipe, keyPointIndex, target, *previous);
    if (pipe.SeekRecord(shape, sections)) {
        const std::string* found = target.GetName(shape);
        const std::string newName = found != nullptr ? storage::TrimBlanks(*found) : std::string();
        const std::vector<std::string> fields = end == 0 ? std::vector<std::string>{"Tip1", "Nomer1", "Naim1"}
                                                         : std::vector<std::string>{"Tip2", "Nomer2", "Naim2"};
        // The old values are the fields as they stand, so undo gives the old end back whole.
        pipe.AddRecordState(*record, *sections,
                            {std::to_string(target.TipCode()), std::to_string(target.entityId()), newName}, {}, fields);
        sections->unlock();
        pipe.renameInLineRefs(shape, {{oldName, newName}}, record.get());
    }
    pipe.MoveEnd(shape, end, target);
    history->Add(std::move(record));
}

std::vector<DPipe*> PipeSplitting::SplitAtVertex(DPipe& pipe, DShape& shape, int k, DObject& target)
{
    const int last = static_cast<int>(pipe.vertices().size()) - 1;
    if (k <= 0 || k >= last || pipe.startObject() == nullptr || pipe.endObject() == nullptr ||
        &target == pipe.startObject() || &target == pipe.endObject() || target.vertices().empty())
        return {};
    const WorldPoint at = target.vertices().front();
    DEntityParams first = pipe.params();
    first.vertices.assign(pipe.vertices().begin(), pipe.vertices().begin() + k + 1);
    first.vertices.back() = at;
    first.EntityID = shape.generateId();
    DEntityParams second = pipe.params();
    second.vertices.assign(pipe.vertices().rbegin(), pipe.vertices().rbegin() + (last - k + 1));
    second.vertices.back() = at;
    second.EntityID = shape.generateId();

    // The two new sections and the deletion of the old one are one action in the history.
    THistoryList* history = shape.host().history();
    std::optional<HistoryGroup> group;
    if (history != nullptr)
        group.emplace(*history);
    const std::string schemeName = shape.GetSchemeName();
    const std::string schemeDir = shape.GetSchemeDir();
    const std::vector<DEntity*> objects = pipe.inLineObjects();
    shape.creation().setLineType(nullptr);
    auto makeHalf = [&](DObject* start, const DEntityParams& halfParams, bool reversed) -> DPipe& {
        auto half = std::make_unique<DPipe>();
        half->setEnds(start, &target);
        half->CreateWithEnds(shape, halfParams);
        DPipe& made = *half;
        shape.creation().Begin(std::move(half));
        for (DEntity* entity : objects) {
            auto* object = static_cast<DInLineObject*>(entity);
            if (object->testState(kStateRemoved))
                continue;
            const DInLinePlacement placement = object->placement();
            if ((placement.segment < k) == reversed)
                continue;
            DInLineObject& copy =
                reversed ? AddInLineObject(object->Subtype(), made, shape, 1.0f - placement.position,
                                           (last - placement.segment - 1) + 1)
                         : AddInLineObject(object->Subtype(), made, shape, placement.position, placement.segment + 1);
            copy.params().perKindByte = object->params().perKindByte;
            copy.params().fillColour = object->params().fillColour;
            object->CopyRecords(shape, 1, schemeName, schemeDir, schemeName, schemeDir, copy.entityId());
        }
        pipe.CopyRecords(shape, 1, schemeName, schemeDir, schemeName, schemeDir, made.entityId());
        made.completeOnEnd(shape);
        return made;
    };
    DPipe* a = nullptr;
    DPipe* b = nullptr;
    {
        // The halves' new captions look like the old section's caption.
        const auto* caption = dynamic_cast<const DText*>(pipe.caption());
        PresetTextParamsScope preset(
            shape.host(), caption != nullptr ? std::optional<DTextParams>(caption->textParams()) : std::nullopt);
        a = &makeHalf(pipe.startObject(), first, false);
        b = &makeHalf(pipe.endObject(), second, true);
        pipe.SplitLengths(shape, *a, *b);
    }
    if (history != nullptr) {
        // Deleted as the Delete command deletes: Status 3 as record states, so undo (and closing
        // without saving) gives the old section its records back.
        if (pipe.testState(kStateSelected))
            pipe.SetSelected(shape, false);
        shape.DeleteEntities(true, {&pipe});
    } else {
        removeFromScheme(shape, pipe);
    }
    return {a, b};
}
} // namespace tevra::model
