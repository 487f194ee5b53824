// The history list: adding, undoing and redoing records, dropping the redo tail, trimming to the
// action limit and clearing.
#include "editor/model/history/HistoryList.h"

#include "editor/common/Settings.h"
#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <algorithm>

namespace tevra::model {

namespace {

constexpr const char* kHistoryErrorCaption = "Ошибка";

} // namespace

THistoryList::THistoryList(HistoryOwner& owner) : owner_(owner) {}

THistoryList::~THistoryList() = default;

void THistoryList::disposeRecord(std::unique_ptr<THistoryRecord>& record, DisposeMode mode)
{
    // A failing dispose step must not stop the others (the list is emptied as a window closes):
    // the record is gone either way, and the failure is told.
    try {
        record->dispose(owner_, mode);
    } catch (const SilentAbort&) {
        // reported where it was raised
    } catch (const std::exception& error) {
        currentUiServices().showError(kHistoryErrorCaption, error.what());
    }
    record.reset();
}

void THistoryList::runRecord(THistoryRecord& record, bool undo)
{
    RecordingOff replaying(*this);
    record.apply(owner_, undo);
}

void THistoryList::Add(std::unique_ptr<THistoryRecord> record, bool doIt)
{
    if (!record)
        return;
    if (!recordingEnabled_) {
        HistoryReplayingScope replaying;
        disposeRecord(record, DisposeMode::NotDone);
        return;
    }
    DropRedo();
    records_.push_back(std::move(record));
    cursor_ = Count() - 1;
    THistoryRecord& added = *records_.back();
    ApplyRecordStates(added.states.get(), false);
    if (doIt)
        runRecord(added, false);
    if (groupDepth_ > 0)
        ++groupRecords_;
    else
        TrimToLimit();
    UpdateMenu();
}

void THistoryList::Apply(THistoryRecord& record)
{
    runRecord(record, false);
}

void THistoryList::ApplyStates(const THistoryRecord& record)
{
    ApplyRecordStates(record.states.get(), false);
}

bool THistoryList::CanUndo() const
{
    return !records_.empty() && cursor_ >= 0 && cursor_ <= Count() - 1;
}

bool THistoryList::CanRedo() const
{
    return !records_.empty() && cursor_ >= -1 && cursor_ <= Count() - 2;
}

void THistoryList::Undo()
{
    if (!CanUndo()) {
        UpdateMenu();
        return;
    }
    THistoryRecord& record = *records_[static_cast<size_t>(cursor_)];
    --cursor_;
    if (IsGroupedHistoryKind(record) && record.undoGroup >= 0)
        for (int32_t i = 0; i <= record.undoGroup; ++i)
            Undo();
    runRecord(record, true);
    ApplyRecordStates(record.states.get(), true);
    UpdateMenu();
}

void THistoryList::Redo()
{
    if (!CanRedo()) {
        UpdateMenu();
        return;
    }
    ++cursor_;
    THistoryRecord& record = *records_[static_cast<size_t>(cursor_)];
    runRecord(record, false);
    ApplyRecordStates(record.states.get(), false);
    if (IsGroupedHistoryKind(record) && record.redoGroup >= 0)
        for (int32_t i = 0; i <= record.redoGroup; ++i)
            Redo();
    UpdateMenu();
}

int32_t THistoryList::DropRedo()
{
    if (cursor_ < Count() - 1) {
        HistoryReplayingScope replaying;
        for (int32_t i = Count() - 1; i > cursor_; --i)
            disposeRecord(records_[static_cast<size_t>(i)], DisposeMode::NotDone);
        records_.resize(static_cast<size_t>(cursor_ + 1));
    }
    cursor_ = Count() - 1;
    return cursor_;
}

int32_t THistoryList::recordsOfNewestAction(int32_t index) const
{
    const THistoryRecord& record = *records_[static_cast<size_t>(index)];
    if (IsGroupedHistoryKind(record) && record.undoGroup >= 0)
        return record.undoGroup + 2;
    return 1;
}

void THistoryList::TrimToLimit()
{
    const int32_t limit = std::max(GetActionNumberLimit(), 1);
    if (limit >= Count())
        return;
    int32_t actions = 0;
    int32_t index = Count() - 1; // the newest record not yet counted
    while (index >= 0 && actions < limit) {
        index -= recordsOfNewestAction(index);
        ++actions;
    }
    // Records after the cursor are undone: making them permanent would keep a change the user
    // took back, so trimming stops at the cursor.
    const int32_t newestRemoved = std::min(index, cursor_);
    if (newestRemoved < 0)
        return;
    std::vector<std::unique_ptr<DBaseStates>> taken;
    {
        HistoryReplayingScope replaying;
        for (int32_t i = newestRemoved; i >= 0; --i) {
            auto& record = records_[static_cast<size_t>(i)];
            if (record->states)
                taken.push_back(std::move(record->states));
            disposeRecord(record, DisposeMode::Permanent);
            --cursor_;
        }
    }
    records_.erase(records_.begin(), records_.begin() + newestRemoved + 1);
    std::reverse(taken.begin(), taken.end()); // oldest first, as the detached list keeps them
    for (auto& states : taken)
        detached_.push_back(std::move(states));
    owner_.setSchemeChanged();
}

void THistoryList::ClearAll(bool keep)
{
    DropRedo();
    if (!keep) {
        // Each field goes back exactly once, to the value it had before the oldest change.
        for (int32_t i = Count() - 1; i >= 0; --i)
            ApplyRecordStates(records_[static_cast<size_t>(i)]->states.get(), true);
        for (auto it = detached_.rbegin(); it != detached_.rend(); ++it)
            ApplyRecordStates(it->get(), true);
    }
    {
        HistoryReplayingScope replaying;
        for (int32_t i = Count() - 1; i >= 0; --i)
            disposeRecord(records_[static_cast<size_t>(i)], keep ? DisposeMode::Permanent : DisposeMode::NotDone);
    }
    detached_.clear();
    records_.clear();
    cursor_ = -1;
    UpdateMenu();
}

void THistoryList::UpdateMenu()
{
    owner_.enableUndoRedo(CanUndo(), CanRedo());
    owner_.restoreDefaultCursor();
}

THistoryRecord* THistoryList::RecordToMergeInto(HistoryKind kind)
{
    if (cursor_ < 0 || records_[static_cast<size_t>(cursor_)]->kind() != kind)
        return nullptr;
    // The grown record changes what the undone ones after it would redo on top of.
    DropRedo();
    return records_.back().get();
}

void THistoryList::openGroup()
{
    if (groupDepth_++ == 0)
        groupRecords_ = 0;
}

void THistoryList::closeGroup()
{
    if (--groupDepth_ > 0)
        return;
    const int32_t n = groupRecords_;
    groupRecords_ = 0;
    if (n == 0)
        return;
    if (n >= 2) {
        records_[static_cast<size_t>(Count() - n)]->redoGroup = n - 2;
        records_.back()->undoGroup = n - 2;
    }
    TrimToLimit();
    UpdateMenu();
}

HistoryGroup::HistoryGroup(THistoryList& list) : list_(list)
{
    list_.openGroup();
}

HistoryGroup::~HistoryGroup()
{
    list_.closeGroup();
}

} // namespace tevra::model
