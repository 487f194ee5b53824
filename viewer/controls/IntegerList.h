// TIntegerList: a list of 32-bit integers with optional bounds (equal Min
// and Max mean no bounds), a duplicates mode for its binary search, and the
// three stored properties "Min", "Max" and "Integers" for saving it with a
// window's layout.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace viewer {

class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value or a bound outside the list's bounds.
class EOutOfRange : public EListError {
public:
    using EListError::EListError;
};

enum class Duplicates : std::uint8_t { Ignore = 0, Accept = 1, Error = 2 };

// The stored form of a list: a property is present only when it differs from
// its default (Min and Max not 0, Integers not empty).
struct IntegerListProperties {
    std::optional<std::int32_t> min;
    std::optional<std::int32_t> max;
    std::optional<std::vector<std::int32_t>> integers;
};

class TIntegerList {
public:
    TIntegerList() = default;
    virtual ~TIntegerList() = default;

    std::size_t Count() const { return values_.size(); }
    std::int32_t At(std::size_t index) const;
    const std::vector<std::int32_t>& Values() const { return values_; }

    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    void SetMin(std::int32_t value);
    void SetMax(std::int32_t value);

    Duplicates duplicates = Duplicates::Ignore;
    bool sorted = false;

    // Binary search: found, and the index (the insertion point when absent).
    bool Find(std::int32_t value, std::size_t& index) const;
    virtual void Put(std::size_t index, std::int32_t value);
    void Sort();
    void Add(std::int32_t value);
    void AddIntegers(const TIntegerList& other);
    void Clear();
    virtual void Delete(std::size_t index);
    void Exchange(std::size_t i, std::size_t j);
    // The index of the value; when sorted through Find, otherwise the last
    // equal value; -1 when absent.
    long IndexOf(std::int32_t value) const;
    virtual void Insert(std::size_t index, std::int32_t value);
    void Move(std::size_t from, std::size_t to);
    void Assign(const TIntegerList& other);

    IntegerListProperties StoredProperties() const;
    void LoadProperties(const IntegerListProperties& properties);

protected:
    void CheckIndex(std::size_t index, std::size_t limit) const;
    bool Bounded() const { return min_ != max_; }
    bool OutOfBounds(std::int32_t value) const { return Bounded() && (value < min_ || value > max_); }

    std::vector<std::int32_t> values_;
    std::int32_t min_ = 0;
    std::int32_t max_ = 0;
};

} // namespace viewer
