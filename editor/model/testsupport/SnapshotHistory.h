// The reference model of the history property tests: the history as a list of whole snapshots,
// snapshot k being the state after the k oldest kept actions, with undo, redo, a new action
// dropping the undone ones, trimming to the action limit (at least the newest action stays) and
// actions that grow the one at the cursor instead of adding another.
#pragma once

#include <algorithm>
#include <vector>

namespace tevra::model::testing {

// What an action merges with: the action at the cursor of the same tag grows instead of a new one
// being added. Other actions never merge.
constexpr int kNoMerge = -1;

template <class State>
struct SnapshotHistory {
    std::vector<State> snapshots;
    std::vector<int> tags{kNoMerge}; // tags[k]: what the action that led to snapshot k merges with
    int cursor = -1;                 // the current state is snapshots[cursor + 1]

    State& current() { return snapshots[static_cast<size_t>(cursor + 1)]; }
    int actions() const { return static_cast<int>(snapshots.size()) - 1; }
    void push(State next, int limit, int tag = kNoMerge)
    {
        if (tag != kNoMerge && cursor >= 0 && tags[static_cast<size_t>(cursor + 1)] == tag) {
            // The action at the cursor grows; the undone ones after it are gone.
            snapshots.resize(static_cast<size_t>(cursor + 2));
            tags.resize(snapshots.size());
            snapshots.back() = std::move(next);
            return;
        }
        snapshots.resize(static_cast<size_t>(cursor + 2));
        tags.resize(snapshots.size());
        snapshots.push_back(std::move(next));
        tags.push_back(tag);
        ++cursor;
        trim(limit);
    }
    void trim(int limit)
    {
        const int excess = actions() - std::max(limit, 1);
        const int removed = std::min(excess, cursor + 1);
        if (removed <= 0)
            return;
        snapshots.erase(snapshots.begin(), snapshots.begin() + removed);
        tags.erase(tags.begin(), tags.begin() + removed);
        tags.front() = kNoMerge;
        cursor -= removed;
    }
    void undo()
    {
        if (cursor >= 0)
            --cursor;
    }
    void redo()
    {
        if (cursor < actions() - 1)
            ++cursor;
    }
};

} // namespace tevra::model::testing
