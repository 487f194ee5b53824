// TIntegerList (see IntegerList.h).
#include "IntegerList.h"

#include <algorithm>

namespace viewer {

namespace {

std::string Bounds(const char* text, std::int32_t a, std::int32_t b)
{
    return text + std::to_string(a) + ".." + std::to_string(b);
}

} // namespace

void TIntegerList::CheckIndex(std::size_t index, std::size_t limit) const
{
    if (index >= limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::int32_t TIntegerList::At(std::size_t index) const
{
    CheckIndex(index, values_.size());
    return values_[index];
}

bool TIntegerList::Find(std::int32_t value, std::size_t& index) const
{
    bool found = false;
    long low = 0;
    long high = static_cast<long>(values_.size()) - 1;
    while (low <= high) {
        const long middle = (low + high) / 2;
        if (values_[middle] < value) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (values_[middle] == value) {
                found = true;
                // On a hit, the Ignore and Error modes set low to the hit, so low passes high and
                // the loop stops there; Accept keeps searching left for the first equal value. For
                // 1 3 3 3 7 and the value 3, Accept gives 1 and Ignore gives 2.
                if (duplicates != Duplicates::Accept)
                    low = middle;
            }
        }
    }
    // When absent, low is the insertion point, which is 0 for an empty list.
    index = static_cast<std::size_t>(low);
    return found;
}

void TIntegerList::Add(std::int32_t value)
{
    Insert(values_.size(), value);
}

void TIntegerList::Clear()
{
    values_.clear();
}

void TIntegerList::Exchange(std::size_t i, std::size_t j)
{
    CheckIndex(i, values_.size());
    CheckIndex(j, values_.size());
    std::swap(values_[i], values_[j]);
}

long TIntegerList::IndexOf(std::int32_t value) const
{
    if (sorted) {
        std::size_t index = 0;
        return Find(value, index) ? static_cast<long>(index) : -1;
    }
    // Scans from the end, so the last equal value wins.
    for (long i = static_cast<long>(values_.size()) - 1; i >= 0; --i) {
        if (values_[i] == value)
            return i;
    }
    return -1;
}

void TIntegerList::Insert(std::size_t index, std::int32_t value)
{
    // The bounds are checked before the index, and both before anything changes, so a refused
    // insert leaves the list as it was.
    if (OutOfBounds(value))
        throw EOutOfRange(Bounds("Value must be within ", min_, max_));
    // The limit is size + 1, so inserting at the end is allowed.
    CheckIndex(index, values_.size() + 1);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), value);
}

void TIntegerList::Move(std::size_t from, std::size_t to)
{
    // Equal indexes return before the index checks, so no error is raised even when both are out
    // of range.
    if (from == to)
        return;
    CheckIndex(from, values_.size());
    CheckIndex(to, values_.size());
    const std::int32_t value = values_[from];
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(from));
    // Index to counts in the list after the erase: Move(0, 2) on 4 2 3 1 gives 2 3 4 1.
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(to), value);
}

} // namespace viewer
