// A list of positive numbers that finds the first number not in use (to
// number new object names), and two small list utilities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevra {

class DSortList {
public:
    void Add(int32_t number) { items_.push_back(number); }
    void Clear() { items_.clear(); }
    size_t Count() const { return items_.size(); }
    int32_t Item(size_t index) const { return items_.at(index); }
    const std::vector<int32_t>& Items() const { return items_; }

    // Sorts the numbers ascending.
    void SortNumbers();

    // The smallest positive number not in the list: 1 for an empty list,
    // last + 1 when 1..n are all present, otherwise the first gap found by
    // binary search. Duplicates, numbers below 1 and an unsorted order are
    // tolerated (they never make it answer a number in the list).
    int32_t FirstFree() const;

private:
    std::vector<int32_t> items_;
};

} // namespace tevra
