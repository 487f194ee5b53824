// A list of items with a snapshot: the walking operations (FirstThat,
// TailCountThat, ForEach) see the items as they were at the last Update,
// not the live list. Owners refresh the snapshot after every change.
#pragma once

#include <cstddef>
#include <vector>

namespace viewer {

template <typename Item>
class TPavlentCollection {
public:
    // Live list.
    std::size_t Count() const { return items_.size(); }
    Item* At(std::size_t index) const { return items_.at(index); }
    const std::vector<Item*>& Items() const { return items_; }

    // Snapshot := current items.
    void Update() { snapshot_ = items_; }
    const std::vector<Item*>& Snapshot() const { return snapshot_; }

    // The first snapshot item for which the test holds, or nullptr.
    template <typename Test>
    Item* FirstThat(Test test) const
    {
        for (Item* item : snapshot_) {
            if (test(item))
                return item;
        }
        return nullptr;
    }

    // For the first snapshot item that passes, the number of snapshot items
    // from it to the end; 0 when none passes.
    template <typename Test>
    std::size_t TailCountThat(Test test) const
    {
        for (std::size_t i = 0; i < snapshot_.size(); ++i) {
            if (test(snapshot_[i]))
                return snapshot_.size() - i;
        }
        return 0;
    }

    template <typename Action>
    void ForEach(Action action) const
    {
        for (Item* item : snapshot_)
            action(item);
    }

protected:
    std::vector<Item*> items_;
    std::vector<Item*> snapshot_;
};

} // namespace viewer
