// A visit of a table's records in the table's order: the selected tag's order, or record order
// when no tag is selected, that reads the records a block at a time (RecordScan) instead of one
// read per record. In record order it is a RecordScan. In tag order the tag's entries are read in
// one walk of the index, and the records with them: a visit of the tag needs every record it
// holds, so the table is read from end to end in blocks, and each entry's record is served from
// what was read.
//
// As for RecordScan, the records are the bytes as they stood when read, which is what a visit
// needs; a caller that changes a record reads it through the table. What others add meanwhile is
// visited too: in record order the records after the last, in tag order the entries that follow
// the last one visited when the visit reaches its end. The table's position does not change.
//
//     for (OrderedScan scan(table); scan.record(); scan.next())
//         use(*scan.record());
//     if (scan.failed()) ...  // the file was cut under the visit, or the index is damaged
#pragma once

#include "tevra/dbf/record.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tevra::dbf {

class OrderedScan {
public:
    // From the first record of the order, or from the record numbered `from` in it (in tag order
    // nothing when the tag does not hold that record).
    explicit OrderedScan(Table& table, std::optional<std::int64_t> from = std::nullopt);

    // The record the visit is on; nullptr after the last one and after a failed read.
    const Record* record() const;
    void next();
    // Whether the visit stopped short: the file was cut under it, or the index could not be read.
    bool failed() const;

private:
    void read_records_up_to(std::int64_t record_number);
    void take_later_entries();
    void stop_if_unread();

    Table& table_;
    std::optional<RecordScan> in_record_order_;
    // Tag order: the entries still to visit from `at_` on, and the records read so far
    // (records_[n - 1] is record n).
    std::vector<Table::TagEntry> entries_;
    std::size_t at_ = 0;
    std::vector<Record> records_;
    bool failed_ = false;
};

} // namespace tevra::dbf
