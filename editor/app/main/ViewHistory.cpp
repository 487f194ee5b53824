// The view records' list: add, change in place, undo and redo with recording off meanwhile.
#include "editor/app/main/ViewHistory.h"

namespace tevra::app {

void ViewRecordList::DropRedo()
{
    records_.resize(static_cast<size_t>(cursor_ + 1));
}

ViewRecord* ViewRecordList::Last()
{
    return cursor_ >= 0 ? &records_[static_cast<size_t>(cursor_)] : nullptr;
}

void ViewRecordList::Add(const ViewRecord& record, bool runDo)
{
    DropRedo();
    records_.push_back(record);
    cursor_ = static_cast<int>(records_.size()) - 1;
    if (runDo) {
        replay(records_.back(), false);
    }
}

void ViewRecordList::Apply(ViewRecord& record)
{
    replay(record, false);
}

void ViewRecordList::Undo()
{
    if (!CanUndo()) {
        return;
    }
    ViewRecord& record = records_[static_cast<size_t>(cursor_)];
    --cursor_;
    replay(record, true);
}

void ViewRecordList::Redo()
{
    if (!CanRedo()) {
        return;
    }
    ++cursor_;
    replay(records_[static_cast<size_t>(cursor_)], false);
}

void ViewRecordList::replay(ViewRecord& record, bool undo)
{
    // A record replayed must not record itself again.
    const bool wasRecording = recording_;
    recording_ = false;
    try {
        handler_(record, undo);
    } catch (...) {
        recording_ = wasRecording;
        throw;
    }
    recording_ = wasRecording;
}

} // namespace tevra::app
