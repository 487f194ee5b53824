// The entity a drawing tool is creating, kept by the document while it is drawn.
#include "editor/model/document/CreationState.h"

#include "editor/model/core/Entity.h"

namespace tevra::model {

CreationState::CreationState() = default;

CreationState::~CreationState() = default;

void CreationState::Begin(std::unique_ptr<DEntity> entity)
{
    owned_ = std::move(entity);
    entity_ = owned_.get();
}

void CreationState::Cancel()
{
    entity_ = nullptr;
    owned_.reset();
}

void CreationState::Release()
{
    if (owned_.get() == entity_)
        static_cast<void>(owned_.release());
}

CreationState::Aside CreationState::SetAside()
{
    Aside aside;
    aside.entity = entity_;
    if (owned_.get() == entity_)
        aside.owned = std::move(owned_);
    entity_ = nullptr;
    return aside;
}

void CreationState::Restore(Aside aside)
{
    // An entity begun meanwhile and not completed gives way to the one set aside.
    owned_ = std::move(aside.owned);
    entity_ = aside.entity;
}

} // namespace tevra::model
