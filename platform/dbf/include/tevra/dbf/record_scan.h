// A visit of a table's records from a given one to the last, in record order, that reads a block
// of records at a time: a dump, a load or a check of a whole table makes one read per block
// instead of one per record.
//
// The records are the bytes as they stood when their block was read. That is what a visit from
// end to end needs, and nothing more: a caller that reads a record to change it, or reads it
// again once it holds the record's lock, reads it through the table (`Table::read_record`, which
// goes to the file at every call), never from a scan. At the end of the records counted so far
// the count is read anew, so records another program appended meanwhile are visited too.
//
//     for (RecordScan scan(table); scan.record(); scan.next())
//         use(*scan.record());
//     if (scan.failed()) ...  // the file was cut under the visit
#pragma once

#include "tevra/dbf/record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevra::dbf {

class Table;

class RecordScan {
public:
    // Bytes of records read at a time: large enough that the system calls no longer count, small
    // enough to stay in the processor's cache.
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    // Reads the first block; the table's position does not change, now or later.
    explicit RecordScan(Table& table, std::int64_t first = 1, std::size_t block_bytes = kBlockBytes);

    // The record the visit is on; nullptr after the last one and after a failed read.
    const Record* record() const { return at_ < block_.size() ? &block_[at_] : nullptr; }
    // On to the next record (a block read when this one was the last of its block).
    void next();
    // Whether a block could not be read whole (the file shorter than its count): the visit
    // stopped after the last whole record.
    bool failed() const { return failed_; }

private:
    void read_block(std::int64_t first);

    Table& table_;
    std::int64_t records_per_block_;
    std::vector<Record> block_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace tevra::dbf
