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

void TIntegerList::SetMin(std::int32_t value)
{
    for (std::int32_t v : values_) {
        if (v < value) {
            throw EOutOfRange("Unable to set new minimum value.\rList constains values below " + std::to_string(value));
        }
    }
    min_ = value;
    if (max_ < min_)
        max_ = min_;
}

void TIntegerList::SetMax(std::int32_t value)
{
    for (std::int32_t v : values_) {
        if (v > value) {
            throw EOutOfRange("Unable to set new maximum value.\rList contains value above " + std::to_string(value));
        }
    }
    max_ = value;
    if (min_ > max_)
        min_ = max_;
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
                if (duplicates != Duplicates::Accept)
                    low = middle;
            }
        }
    }
    index = static_cast<std::size_t>(low);
    return found;
}

void TIntegerList::Put(std::size_t index, std::int32_t value)
{
    if (OutOfBounds(value))
        throw EOutOfRange(Bounds("Значение выходит за пределы ", min_, max_));
    CheckIndex(index, values_.size());
    values_[index] = value;
}

void TIntegerList::Sort()
{
    if (sorted || values_.size() < 2)
        return;
    std::sort(values_.begin(), values_.end());
}

void TIntegerList::Add(std::int32_t value)
{
    Insert(values_.size(), value);
}

void TIntegerList::AddIntegers(const TIntegerList& other)
{
    const std::vector<std::int32_t> copy = other.values_; // other may be this list
    for (std::int32_t v : copy)
        Add(v);
}

void TIntegerList::Clear()
{
    values_.clear();
}

void TIntegerList::Delete(std::size_t index)
{
    CheckIndex(index, values_.size());
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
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
    for (long i = static_cast<long>(values_.size()) - 1; i >= 0; --i) {
        if (values_[i] == value)
            return i;
    }
    return -1;
}

void TIntegerList::Insert(std::size_t index, std::int32_t value)
{
    if (OutOfBounds(value))
        throw EOutOfRange(Bounds("Value must be within ", min_, max_));
    CheckIndex(index, values_.size() + 1);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), value);
}

void TIntegerList::Move(std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    CheckIndex(from, values_.size());
    CheckIndex(to, values_.size());
    const std::int32_t value = values_[from];
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(from));
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(to), value);
}

void TIntegerList::Assign(const TIntegerList& other)
{
    if (&other == this)
        return;
    Clear();
    AddIntegers(other);
}

IntegerListProperties TIntegerList::StoredProperties() const
{
    IntegerListProperties p;
    if (min_ != 0)
        p.min = min_;
    if (max_ != 0)
        p.max = max_;
    if (!values_.empty())
        p.integers = values_;
    return p;
}

void TIntegerList::LoadProperties(const IntegerListProperties& p)
{
    // Bounds first are checked against the values held now; load the values
    // into an empty list so the stored bounds always apply.
    Clear();
    min_ = p.min.value_or(0);
    max_ = p.max.value_or(0);
    if (p.integers) {
        for (std::int32_t v : *p.integers)
            Add(v);
    }
}

} // namespace viewer
