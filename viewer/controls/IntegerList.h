// TIntegerList: a list of 32-bit integers with optional bounds (equal bounds
// mean none; a derived list sets them), and a duplicates mode for its binary
// search.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace viewer {

class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside the list's bounds.
class EOutOfRange : public EListError {
public:
    using EListError::EListError;
};

enum class Duplicates : std::uint8_t { Ignore = 0, Accept = 1, Error = 2 };

class TIntegerList {
public:
    TIntegerList() = default;
    virtual ~TIntegerList() = default;

    std::size_t Count() const { return values_.size(); }
    std::int32_t At(std::size_t index) const;

    Duplicates duplicates = Duplicates::Ignore;
    bool sorted = false;

    // Binary search: found, and the index (the insertion point when absent).
    bool Find(std::int32_t value, std::size_t& index) const;
    void Add(std::int32_t value);
    void Clear();
    void Exchange(std::size_t i, std::size_t j);
    // The index of the value; when sorted through Find, otherwise the last
    // equal value; -1 when absent.
    long IndexOf(std::int32_t value) const;
    virtual void Insert(std::size_t index, std::int32_t value);
    void Move(std::size_t from, std::size_t to);

protected:
    void CheckIndex(std::size_t index, std::size_t limit) const;
    bool Bounded() const { return min_ != max_; }
    bool OutOfBounds(std::int32_t value) const { return Bounded() && (value < min_ || value > max_); }

    std::vector<std::int32_t> values_;
    std::int32_t min_ = 0;
    std::int32_t max_ = 0;
};

} // namespace viewer
