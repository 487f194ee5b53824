// The per-entity record operations of a layer, each run over every entry in list order skipping
// the empty ones, and the document's own, run layer by layer.
#include "editor/model/document/Layer.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "editor/common/CodePageText.h"
#include "editor/common/IdGenerator.h"
#include "editor/common/RestoreScope.h"
#include "editor/data/tables/FieldWrite.h"

#include <cstdlib>

#include <algorithm>

namespace tevra::model {

namespace {

// Entries the action appends are not visited in this pass, and null entries are skipped, so the
// action always gets a real entity.
template <class Action>
void forEachEntity(const std::vector<DEntity*>& entities, Action action)
{
    // Copy: an action may append to the list it runs over (a caption layer).
    const std::vector<DEntity*> snapshot = entities;
    for (DEntity* entity : snapshot)
        if (entity != nullptr)
            action(*entity);
}

// Puts the new caption where the old one stood in its layer, or at the end of it; it takes over
// the old caption's bound record so the layer's index stays whole.
void replaceCaptionEntry(DShape& shape, const DEntity* oldCaption, DBoundRecord* oldBound, DEntity& newCaption)
{
    // The caption's layer comes from the new caption's own layer number, which need not be the
    // layer being walked.
    DLayer& captionLayer = shape.layer(newCaption.layerNumber());
    // With no earlier caption there is no slot to reuse, so the new caption is appended at the end
    // of its layer.
    if (oldCaption == nullptr) {
        captionLayer.AddEntity(&newCaption);
        return;
    }
    const std::vector<DEntity*>& entries = captionLayer.entities();
    const auto entry = std::find(entries.begin(), entries.end(), oldCaption);
    // If the old caption is not in its layer, the swap is given up through SilentAbort rather than
    // leaving two entries for one caption.
    if (entry == entries.end())
        throw SilentAbort("Ошибка в процессе обмена текстовой информации");
    // The list index is one more than the vector position: an old caption at position 3 gives the
    // new one list index 4.
    const auto index = static_cast<int32_t>(entry - entries.begin());
    newCaption.setListIndex(index + 1);
    // A new caption that already has a bound record keeps it; only one without a record takes the
    // old caption's.
    if (newCaption.boundRecord() == nullptr)
        newCaption.setBoundRecord(oldBound);
    // The slot is overwritten, so the old caption is no longer an entry of the layer.
    captionLayer.SetEntity(index, &newCaption);
}

} // namespace

void DLayer::SetRecordsStatus(DShape& shape, int status)
{
    // Held for the whole pass, so every entity's status write runs inside this one batch, which
    // ends when the method returns.
    storage::FieldWriteReportBatch oneReport;
    forEachEntity(entities_, [&](DEntity& entity) { entity.SetRecordsStatus(shape, status); });
}

void DLayer::RenewEntityIDs(DShape& shape)
{
    // One GenerateID call per non-empty entry, so every entity gets a new ID of its own.
    forEachEntity(entities_, [&](DEntity& entity) { entity.ChangeEntityID(shape, tevra::GenerateID()); });
}

void DLayer::WriteRecords(DShape& shape, bool update)
{
    forEachEntity(entities_, [&](DEntity& entity) { entity.WriteRecords(shape, update); });
}

void DLayer::UpdateOwnerLinks(DShape& shape)
{
    forEachEntity(entities_, [&](DEntity& entity) { entity.UpdateOwnerLink(shape); });
}

void DLayer::RefreshRecordStates(DShape& shape)
{
    forEachEntity(entities_, [&](DEntity& entity) { entity.SyncFromRecord(shape); });
}

void DLayer::UpdateCaptions(DShape& shape)
{
    forEachEntity(entities_, [&](DEntity& entity) {
        // The old caption and its bound record are read before UpdateCaption, because the update
        // may put another caption in its place.
        const DEntity* oldCaption = entity.caption();
        DBoundRecord* oldBound = oldCaption != nullptr ? oldCaption->boundRecord() : nullptr;
        // When UpdateCaption reports false, the layer is left as it was.
        if (!entity.UpdateCaption(shape))
            return;
        DEntity* newCaption = entity.caption();
        // Only a new, non-null caption is swapped in; a caption that became null leaves the old
        // entry where it stood.
        if (newCaption != nullptr && newCaption != oldCaption)
            replaceCaptionEntry(shape, oldCaption, oldBound, *newCaption);
    });
}

// --- the document's record operations, layer by layer -------------------------------------------

void DShape::RenewEntityIDs()
{
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).RenewEntityIDs(*this);
}

void DShape::WriteAllRecords(bool update)
{
    storage::FieldWriteReportBatch oneReport;
    // Pipes are left out here and written last with update forced on; in-line objects are not
    // written by this method at all.
    for (int number = 0; number < kLayerCount; ++number)
        if (number != kLayerPipes && number != kLayerInLineObjects)
            layer(number).WriteRecords(*this, update);
    layer(kLayerPipes).WriteRecords(*this, true);
    // Owner links of pipes and objects are updated only after every record has been written.
    layer(kLayerPipes).UpdateOwnerLinks(*this);
    layer(kLayerObjects).UpdateOwnerLinks(*this);
}

void DShape::UpdateCaptions()
{
    documentState_ = kStateUpdatingCaptions;
    // The state goes back to 0 when the scope ends, also when a SilentAbort from a caption swap
    // leaves the loop.
    RestoreScope updated([this] { documentState_ = 0; });
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).UpdateCaptions(*this);
}

void RefreshInLineObjectStates(DShape& shape)
{
    // Only the in-line objects layer is refreshed here, unlike the document-wide pass below.
    shape.layer(kLayerInLineObjects).RefreshRecordStates(shape);
}

void DShape::RefreshRecordStates()
{
    // Only these four layers are refreshed, in this order.
    for (int number : {kLayerPipes, kLayerInLineObjects, kLayerObjects, kLayerConstructions})
        layer(number).RefreshRecordStates(*this);
}

std::string DShape::DefaultObjectName(const DEntity& entity) const
{
    std::string base;
    switch (entity.kind()) {
    case kKindObject:
        // The absolute value is used, so a subtype and its negative share the same prefix.
        base = host().objectNamePrefix(std::abs(entity.Subtype()));
        break;
    case kKindConstruction:
        base = "\xc4\xee\xec-";
        break; // "Дом-" in the ANSI code page
    case kKindProportionalConstruction:
        base = host().constructionNamePrefix(entity.params().perKindByte);
        break;
    default:
        break;
    }
    // Kinds not listed keep an empty base, and the result is converted from the ANSI to the OEM
    // code page.
    return tevra::AnsiToOemStr(base);
}

void DShape::SetRecordsStatus(const std::vector<int>& layerNumbers, int status)
{
    tools().SetRecordsStatus(layerNumbers, status);
}

void DShape::ValidateObjectNames()
{
    tools().ValidateObjectNames();
}

} // namespace tevra::model
