// Merging a fragment's own shape into the scheme: new identifiers, records copied from the
// fragment's source tables (or written anew), unique object names, renewed captions, the merged
// entities selected, and one history action that takes it all back.
#include "editor/model/editing/EditingTools.h"
#include "editor/model/document/Shape.h"
#include "editor/model/fragments/InsertedShape.h"

#include "editor/common/Paths.h"
#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tableset/HeatNetworkTables.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/WaitCursor.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/FragmentHistory.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/codepage/PathText.h"
#include "tevra/dbf/table.h"

#include <algorithm>
#include <set>

namespace tevra::model {

namespace {

constexpr size_t kObjectNameWidth = 10;

// The source scheme's tables opened through the window's open-table cache for the merge, and
// released again when it ends (also on failure).
class SourceTables {
public:
    SourceTables(DocumentHost& host, const std::string& dir, const std::string& name) : host_(host)
    {
        std::set<std::string> names;
        const storage::HeatNetworkDescriptions& all = storage::HeatNetworkTables();
        const auto add = [&](const DEntityDbDescription* description) {
            if (description)
                for (const DDatabaseDescription& table : *description)
                    names.insert(dir + storage::TableNameIn(table, name));
        };
        add(all.schemeLevel);
        for (const auto* d : all.kinds)
            add(d);
        for (const auto* d : all.symbols)
            add(d);
        for (const auto* d : all.constructions)
            add(d);
        for (const auto* d : all.lineTypes)
            add(d);
        for (const std::string& full : names)
            if (host_.OpenSchemeTable(full))
                opened_.push_back(full);
    }
    ~SourceTables()
    {
        for (const std::string& full : opened_)
            host_.CloseSchemeTable(full);
    }
    SourceTables(const SourceTables&) = delete;
    SourceTables& operator=(const SourceTables&) = delete;

private:
    DocumentHost& host_;
    std::vector<std::string> opened_;
};

bool isNamedKind(uint8_t kind)
{
    return kind == kKindObject || kind == kKindConstruction || kind == kKindProportionalConstruction;
}

// Puts the new caption in the old one's entry of the layer, or appends it when the old one was
// not listed there (or there was none).
void ReplaceCaptionEntry(DLayer& layer, const DEntity* oldCaption, DEntity& newCaption)
{
    const std::vector<DEntity*>& entries = layer.entities();
    const auto entry = oldCaption ? std::find(entries.begin(), entries.end(), oldCaption) : entries.end();
    if (entry == entries.end()) {
        newCaption.setListIndex(0);
        layer.AddEntity(&newCaption);
        return;
    }
    const auto index = static_cast<int32_t>(entry - entries.begin());
    newCaption.setListIndex(index + 1);
    layer.SetEntity(index, &newCaption);
}

} // namespace

void MergeFragmentInto(DShape& shape, DEntity& fragmentEntity, const std::vector<bool>& layerFlags)
{
    auto* fragment = dynamic_cast<DInsertedFragment*>(&fragmentEntity);
    if (!fragment || !fragment->ownShape())
        return;
    DMovingShape& source = *fragment->ownShape();
    WaitCursor wait(shape.host());
    const auto flagged = [&](int number) {
        return static_cast<size_t>(number) < layerFlags.size() && layerFlags[static_cast<size_t>(number)];
    };

    // The key points join the vertices, and what sits on a pipe is placed for this scheme.
    source.SyncKeyPoints();
    for (DEntity* pipe : source.layer(kLayerPipes).entities()) {
        if (!pipe)
            continue;
        for (DEntity* object : pipe->inLineObjects())
            if (object)
                object->placeOnOwner(shape);
        if (DEntity* caption = pipe->caption(); caption && caption->kind() == kKindInLineResText)
            caption->placeOnOwner(shape);
    }

    const std::string targetDir = shape.GetSchemeDir();
    const std::string targetName = shape.GetSchemeName();
    // The fragment keeps its source's name as the scheme file stores it (code page 1251); its
    // tables lie where the file system spells that name.
    const std::string sourceName = tevra::pathFromCodePage(tevra::CodePage::Ansi1251, fragment->SourceName());
    const std::string sourceDir = sourceName.empty() ? std::string() : tevra::GetFileDir(sourceName);
    const std::string sourceScheme = sourceName.empty() ? std::string() : tevra::FileNameWithoutExt(sourceName);
    const bool heatNetwork = HasSchemeTables(shape);
    std::optional<SourceTables> sourceTables;
    if (!sourceName.empty() && heatNetwork)
        sourceTables.emplace(shape.host(), sourceDir, sourceScheme);

    THistoryList* history = shape.host().history();
    if (history)
        history->DropRedo();

    std::vector<DEntity*> noted;         // objects and pipes whose owner links are recorded
    std::vector<DEntity*> captionUpdate; // entities whose captions are made anew
    dbf::Table* entityTable = heatNetwork ? shape.host().FindOpenTable(SchemeTableName(shape, std::string())) : nullptr;
    for (int number = kLayerCount - 1; number >= 0; --number) {
        if (!flagged(number))
            continue;
        DLayer& from = source.layer(number);
        DLayer& to = shape.layer(number);
        const bool again = from.merged() == 1;
        for (DEntity* entity : std::vector<DEntity*>(from.entities())) {
            if (!entity)
                continue;
            if (again) {
                // A merge that was undone and thrown away: the entity goes back into its slot.
                const int32_t index = entity->listIndex() - 1;
                if (index >= 0 && index < to.Count())
                    to.SetEntity(index, entity);
                else
                    to.AddEntity(entity);
                entity->setState(kStateRemoved, false);
                continue;
            }
            const int64_t newId = shape.generateId();
            entity->setListIndex(0);
            to.AddEntity(entity);
            if (!sourceName.empty()) {
                entity->CopyRecords(shape, 1, targetName, targetDir, sourceScheme, sourceDir, newId);
                entity->params().EntityID = newId;
            } else {
                entity->params().EntityID = newId;
                entity->WriteRecords(shape, false);
                // A building written anew binds the objects inside it through the merge record.
                if (history && heatNetwork &&
                    (entity->kind() == kKindConstruction || entity->kind() == kKindProportionalConstruction))
                    noted.push_back(entity);
            }
            if (!heatNetwork)
                continue;
            const uint8_t kind = entity->kind();
            if (kind == kKindObject || kind == kKindPipe)
                noted.push_back(entity);
            if (!isNamedKind(kind))
                continue;
            if (sourceName.empty())
                captionUpdate.push_back(entity);
            const std::string* stored = entity->GetName(shape);
            // Without the name tag no name can be told to clash (as MakeUniqueObjectName).
            if (!stored || !entityTable || entityTable->select_tag("NaimByObj") != dbf::ErrorCode::Ok)
                continue;
            if (!storage::TrimBlanks(*stored).empty() &&
                storage::IsObjectNameUniqueIn(*entityTable, *stored, kind, entity->entityId()))
                continue;
            std::string name = storage::MakeUniqueObjectNameIn(*entityTable, shape.DefaultObjectName(*entity), kind);
            if (name.size() < kObjectNameWidth)
                name.append(kObjectNameWidth - name.size(), ' ');
            const std::string suffix = NameTableSuffix(kind, entity->Subtype());
            const storage::FieldWriteResult written = entity->WriteField(
                shape, true, shape.host().FindOpenTable(SchemeTableName(shape, suffix)), "Naim", name);
            if (!written.ok()) {
                // The inserted object keeps its clashing name rather than a name its table lacks.
                storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
                continue;
            }
            entity->SetName(shape, name, false);
            if (std::find(captionUpdate.begin(), captionUpdate.end(), entity) == captionUpdate.end())
                captionUpdate.push_back(entity);
        }
        from.setMerged(1);
    }
    sourceTables.reset();

    // A merged section's record names its ends, and the records of the objects on it their
    // section, by identifiers given before the merge (the source scheme's, copied with the
    // records, or the section's own before it got its new one): they are written again from the
    // merged entities, every object having its new identifier and name by now.
    for (DEntity* entity : noted)
        if (auto* pipe = dynamic_cast<DPipe*>(entity))
            pipe->WriteLinkIds(shape);

    shape.RecordMerge(*fragment, layerFlags, noted);

    for (DEntity* entity : captionUpdate) {
        const DEntity* oldCaption = entity->caption();
        if (!entity->UpdateCaption(shape))
            continue;
        DEntity* newCaption = entity->caption();
        if (newCaption && newCaption != oldCaption) {
            ReplaceCaptionEntry(shape.layer(newCaption->layerNumber()), oldCaption, *newCaption);
            ReplaceCaptionEntry(source.layer(newCaption->layerNumber()), oldCaption, *newCaption);
        }
        if (const std::string* name = entity->GetName(shape))
            entity->UpdateNameReferences(shape, *name);
    }

    // The merged layers (and the caption layers) are indexed anew for this scheme.
    shape.ClearSelection();
    for (int number = 0; number < kLayerCount; ++number)
        if (flagged(number) || (number >= 8 && number <= 11))
            shape.layer(number).BuildIndex(true, shape);
    shape.RecalcVisibleLayers();
    shape.UpdateVisible();
    source.SelectAllVisible();
    if (DEntity* selected = shape.selection() ? shape.selection()->GetSelectionEntity() : nullptr)
        selected->setState(kStatePressed, true);
    shape.host().runSelectTool();
    shape.host().setChanged(true);
    // The merged entities are drawn now, under their selection; a paste draws them itself once
    // its fragment has gone.
    if (!PastingFragment)
        shape.host().repaintView();
    shape.host().setCursor(CursorShape::Default);
}

void RecordFragmentMerge(DShape& shape, DEntity& fragmentEntity, const std::vector<bool>& layerFlags,
                         const std::vector<DEntity*>& noted)
{
    THistoryList* history = shape.host().history();
    auto* fragment = dynamic_cast<DInsertedFragment*>(&fragmentEntity);
    if (!history || !fragment || !fragment->ownShape())
        return;
    DMovingShape& source = *fragment->ownShape();
    const bool pasting = PastingFragment;
    // The inserted fragment's removal and the merge are one action.
    HistoryGroup group(*history);
    if (!pasting) {
        if (shape.DeleteEntities(true, {fragment}))
            if (auto* removal = dynamic_cast<TDeleteRestore*>(&history->Newest()))
                removal->grouped = true;
    }
    auto record = std::make_unique<TMergeFragment>(source, layerFlags, pasting);
    for (int number = 0; number < kLayerCount; ++number) {
        if (static_cast<size_t>(number) >= layerFlags.size() || !layerFlags[static_cast<size_t>(number)])
            continue;
        for (DEntity* entity : source.layer(number).entities())
            if (entity)
                entity->SaveDeletionState(shape, *record, false);
    }
    for (DEntity* entity : noted)
        entity->SaveOwnerLinkState(shape, *record);
    history->Add(std::move(record));
}

} // namespace tevra::model
