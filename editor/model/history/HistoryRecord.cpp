// The common part of history records and the process-wide replaying flag.
#include "editor/model/history/HistoryRecord.h"

namespace tevra::model {

namespace {
// The one flag behind IsHistoryReplaying, shared by the whole process rather than held per history
// list; HistoryReplayingScope sets and clears it.
bool historyReplaying = false;
}

void THistoryRecord::addState(DRecordState state)
{
    // The list is created on the first state only, so a record that touched no table field keeps
    // states null, which ApplyRecordStates treats as nothing to write.
    if (!states)
        states = std::make_unique<DBaseStates>();
    states->push_back(std::move(state));
}

bool IsGroupedHistoryKind(const THistoryRecord& record)
{
    // Every other kind, the view records included, always stays outside groups.
    switch (record.kind()) {
    case HistoryKind::MoveEntity:
    case HistoryKind::DeleteRestore:
    case HistoryKind::ShapeOffset:
    case HistoryKind::ShapeRotate:
    case HistoryKind::ShapeScale:
    case HistoryKind::MergeFragment:
        return true;
    default:
        return false;
    }
}

bool IsHistoryReplaying()
{
    return historyReplaying;
}

HistoryReplayingScope::HistoryReplayingScope()
{
    historyReplaying = true;
}

HistoryReplayingScope::~HistoryReplayingScope()
{
    historyReplaying = false;
}

} // namespace tevra::model
