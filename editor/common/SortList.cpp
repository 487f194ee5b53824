// The first free number of a number list.
#include "editor/common/SortList.h"

#include <algorithm>

namespace tevra {

void DSortList::SortNumbers()
{
    std::sort(items_.begin(), items_.end());
}

int32_t DSortList::FirstFree() const
{
    // The search below needs distinct positive numbers in ascending order.
    std::vector<int32_t> numbers;
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(numbers), [](int32_t n) { return n > 0; });
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    if (numbers.empty()) {
        return 1;
    }
    const auto count = static_cast<int64_t>(numbers.size());
    if (numbers.back() == count) {
        return numbers.back() + 1;
    }
    // The numbers before the first gap stand at index number - 1.
    int64_t lo = 0;
    int64_t hi = count - 1;
    while (hi >= lo) {
        const int64_t mid = (lo + hi) / 2;
        if (numbers[static_cast<size_t>(mid)] == mid + 1) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<int32_t>(lo + 1);
}

} // namespace tevra
