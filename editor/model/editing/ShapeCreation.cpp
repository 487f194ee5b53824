// The entity a drawing tool is creating: kept by the document while it is drawn, then put on
// its layer or dropped.
#include "editor/model/editing/EditingTools.h"

#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/history/EntityHistory.h"

namespace tevra::model {

void CommitCreation(DShape& shape, bool add)
{
    DEntity* entity = shape.creation().entity();
    if (!entity)
        return;
    if (THistoryList* history = shape.host().history())
        history->DropRedo();
    const int number = defaultLayerOfKind(entity->kind());
    if (number < 0)
        return;
    entity->params().layer = static_cast<uint8_t>(number);
    // The layer owns it from now on, or (not add) it is already listed where its owner keeps it.
    shape.creation().Release();
    if (add)
        shape.layer(number).AddEntity(entity);
    // Indexed at once: the select tool finds and selects it through its bound record.
    shape.layer(number).AddBoundRecord(*entity, shape);
    entity->WriteRecords(shape, false);
    if (Canvas* canvas = shape.host().paintCanvas())
        entity->draw(shape, *canvas);
    entity->UpdateCaption(shape);
    if (DEntity* caption = entity->caption()) {
        const int captionLayer = captionLayerOfOwnerKind(entity->kind());
        if (captionLayer >= 0) {
            caption->params().layer = static_cast<uint8_t>(captionLayer);
            shape.layer(captionLayer).AddEntity(caption);
            shape.layer(captionLayer).AddBoundRecord(*caption, shape);
            if (Canvas* canvas = shape.host().paintCanvas(); canvas && shape.layer(captionLayer).visible())
                caption->draw(shape, *canvas);
        }
    }
    for (DEntity* object : entity->inLineObjects())
        if (object)
            shape.layer(kLayerInLineObjects).AddBoundRecord(*object, shape);
    shape.layer(number).CollectVisibleInView(shape);
    shape.creation().setEntity(nullptr);
    // Recorded as added, so that undo takes it (with its objects and captions) away again.
    shape.DeleteEntities(false, {entity});
}

} // namespace tevra::model
