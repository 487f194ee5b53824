// RecordScan: a visit of the records from end to end, a block per read.
#include "tevra/dbf/record_scan.h"

#include "tevra/dbf/table.h"

#include <algorithm>

namespace tevra::dbf {

RecordScan::RecordScan(Table& table, std::int64_t first, std::size_t block_bytes)
    : table_(table),
      records_per_block_(std::max<std::int64_t>(
          1, static_cast<std::int64_t>(block_bytes / static_cast<std::size_t>(table.structure().record_length))))
{
    read_block(std::max<std::int64_t>(first, 1));
}

void RecordScan::next()
{
    if (at_ >= block_.size())
        return;
    if (++at_ < block_.size())
        return;
    if (!failed_)
        read_block(block_.back().record_number() + 1);
}

void RecordScan::read_block(std::int64_t first)
{
    at_ = 0;
    failed_ = table_.read_records(first, records_per_block_, block_) != ErrorCode::Ok;
}

} // namespace tevra::dbf
