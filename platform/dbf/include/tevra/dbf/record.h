// One record's bytes with the structure that describes them.
//
// A `Record` is a copy: reading it never touches the file again, and changing
// it changes nothing on disk until `Table::write_record` or `Table::append`.
#pragma once

#include "tevra/dbf/errors.h"
#include "tevra/dbf/structure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tevra::dbf {

class Record {
public:
    Record() = default;
    // A blank record (all blanks, not deleted) of the structure.
    explicit Record(std::shared_ptr<const Structure> structure, std::int64_t record_number = 0);
    Record(std::shared_ptr<const Structure> structure, std::string bytes, std::int64_t record_number);

    const Structure& structure() const { return *structure_; }
    std::shared_ptr<const Structure> structure_ptr() const { return structure_; }
    std::int64_t record_number() const { return record_number_; }
    const std::string& bytes() const { return bytes_; }

    // Raw bytes of field i (exactly its length).
    std::string_view field(int i) const;
    // The number in an N/F field (0 when blank or not a number).
    double number(int i) const;
    // A logical field is true (T or Y).
    bool is_true(int i) const;
    bool deleted() const { return !bytes_.empty() && bytes_[0] == '*'; }

    void set_deleted(bool deleted);
    ErrorCode set_text(int i, std::string_view text);
    ErrorCode set_number(int i, double value);
    // Copies raw bytes into field i (cut or blank-filled to its length).
    void set_raw(int i, std::string_view bytes);

private:
    std::shared_ptr<const Structure> structure_;
    std::string bytes_;
    std::int64_t record_number_ = 0;
};

} // namespace tevra::dbf
