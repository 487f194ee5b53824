// The entity a drawing tool is creating: kept by the document while it is drawn, then put on
// its layer or dropped.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/history/EntityHistory.h"

namespace tevra::model {

void DShape::BeginCreation(std::unique_ptr<DEntity> entity)
{
    ownedCreation_ = std::move(entity);
    creationEntity_ = ownedCreation_.get();
}

void DShape::CommitCreatedEntity(bool add)
{
    DEntity* entity = creationEntity_;
    if (!entity)
        return;
    if (THistoryList* history = host().history())
        history->DropRedo();
    const int number = defaultLayerOfKind(entity->kind());
    if (number < 0)
        return;
    entity->params().layer = static_cast<uint8_t>(number);
    if (add) {
        if (ownedCreation_.get() == entity)
            static_cast<void>(ownedCreation_.release()); // the layer owns it from now on
        layer(number).AddEntity(entity);
    } else if (ownedCreation_.get() == entity) {
        static_cast<void>(ownedCreation_.release()); // already listed where its owner keeps it
    }
    // Indexed at once: the select tool finds and selects it through its bound record.
    layer(number).AddBoundRecord(*entity, *this);
    entity->WriteRecords(*this, false);
    if (Canvas* canvas = host().paintCanvas())
        entity->draw(*this, *canvas);
    entity->UpdateCaption(*this);
    if (DEntity* caption = entity->caption()) {
        const int captionLayer = captionLayerOfOwnerKind(entity->kind());
        if (captionLayer >= 0) {
            caption->params().layer = static_cast<uint8_t>(captionLayer);
            layer(captionLayer).AddEntity(caption);
            layer(captionLayer).AddBoundRecord(*caption, *this);
            if (Canvas* canvas = host().paintCanvas(); canvas && layer(captionLayer).visible())
                caption->draw(*this, *canvas);
        }
    }
    for (DEntity* object : entity->inLineObjects())
        if (object)
            layer(kLayerInLineObjects).AddBoundRecord(*object, *this);
    layer(number).CollectVisibleInView(*this);
    creationEntity_ = nullptr;
    // Recorded as added, so that undo takes it (with its objects and captions) away again.
    DeleteEntities(false, {entity});
}

DShape::SetAsideCreation DShape::SetCreationAside()
{
    SetAsideCreation aside;
    aside.entity = creationEntity_;
    if (ownedCreation_.get() == creationEntity_)
        aside.owned = std::move(ownedCreation_);
    creationEntity_ = nullptr;
    return aside;
}

void DShape::RestoreCreation(SetAsideCreation aside)
{
    // An entity begun meanwhile and not completed gives way to the one set aside.
    ownedCreation_ = std::move(aside.owned);
    creationEntity_ = aside.entity;
}

void DShape::CancelCreation()
{
    creationEntity_ = nullptr;
    ownedCreation_.reset();
}

} // namespace tevra::model
