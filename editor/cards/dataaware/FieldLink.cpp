// The controls' link to their data source and field.
#include "editor/cards/dataaware/FieldLink.h"

#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

namespace tevra::cards {

// Each link keeps its own `changed` and `update` callbacks and hands them to whichever source it
// is later attached to.
FieldLink::FieldLink(std::function<void(Field*)> changed, std::function<void()> update)
    : changed_(std::move(changed)), update_(std::move(update))
{}

FieldLink::~FieldLink()
{
    // Detaching here takes the link's listener and updater off the source, so the source stops
    // calling into a destroyed control.
    detach();
}

void FieldLink::detach()
{
    // The life token tells whether the source still exists: its listeners are removed only while
    // it does, and otherwise the pointer is just forgotten.
    if (source_ && !sourceAlive_.expired()) {
        source_->removeListener(listenerId_);
        source_->removeUpdater(updaterId_);
    }
    source_ = nullptr;
}

void FieldLink::setDataSource(DataSource* source)
{
    // A previous source loses this link's listeners first, so a control is never listened to by
    // two sources at once.
    detach();
    source_ = source;
    if (!source_)
        return;
    // The token is kept so that `detach` and `dataSet` can later tell whether the source was
    // destroyed.
    sourceAlive_ = source_->lifeToken();
    listenerId_ = source_->addListener(changed_);
    updaterId_ = source_->addUpdater(update_);
}

DataSet* FieldLink::dataSet() const
{
    return source_ && !sourceAlive_.expired() ? source_->dataSet() : nullptr;
}

Field* FieldLink::field() const
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return nullptr;
    Field* found = set->findField(fieldName_);
    // A field found by name but not bound to a record position (index -1) counts as none.
    return found && found->index() >= 0 ? found : nullptr;
}

bool FieldLink::startEditing() const
{
    DataSet* set = dataSet();
    // At the end of the data set there is no current record to edit.
    if (!set || !set->active() || set->eof())
        return false;
    if (set->state() != DataSetState::Edit)
        set->edit();
    return true;
}

void ReportFieldError(const Field* field, const std::exception& error)
{
    // The silent abort has already been reported, so it shows nothing.
    if (dynamic_cast<const model::SilentAbort*>(&error))
        return;
    std::string caption = field ? field->displayLabel() : std::string();
    currentUiServices().showError(caption, error.what());
}

} // namespace tevra::cards
