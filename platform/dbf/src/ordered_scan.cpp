// OrderedScan: a visit in the table's order, its records read a block at a time.
#include "tevra/dbf/ordered_scan.h"

#include <algorithm>

namespace tevra::dbf {

OrderedScan::OrderedScan(Table& table, std::optional<std::int64_t> from) : table_(table)
{
    if (table.selected_tag().empty()) {
        in_record_order_.emplace(table, from.value_or(1));
        return;
    }
    failed_ = table.tag_entries(entries_) != ErrorCode::Ok;
    if (from) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const Table::TagEntry& entry) { return entry.record_number == *from; });
        at_ = static_cast<std::size_t>(found - entries_.begin());
    }
    stop_if_unread();
}

const Record* OrderedScan::record() const
{
    if (in_record_order_)
        return in_record_order_->record();
    if (at_ >= entries_.size())
        return nullptr;
    return &records_[static_cast<std::size_t>(entries_[at_].record_number - 1)];
}

void OrderedScan::next()
{
    if (in_record_order_) {
        in_record_order_->next();
        return;
    }
    if (at_ >= entries_.size())
        return;
    if (++at_ == entries_.size())
        take_later_entries();
    stop_if_unread();
}

bool OrderedScan::failed() const
{
    return in_record_order_ ? in_record_order_->failed() : failed_;
}

// The entries a walk of the tag would visit after the last one visited: those others added since
// the visit read the tag.
void OrderedScan::take_later_entries()
{
    if (failed_ || entries_.empty())
        return;
    const Table::TagEntry last = entries_.back();
    std::vector<Table::TagEntry> later;
    if (table_.tag_entries(later, &last) != ErrorCode::Ok) {
        failed_ = true;
        return;
    }
    entries_ = std::move(later);
    at_ = 0;
}

// Reads the records the entries from the current one on need; an entry whose record cannot be
// read (a record beyond the file's count, a file cut under the visit) ends the visit as failed.
void OrderedScan::stop_if_unread()
{
    if (at_ >= entries_.size())
        return;
    std::int64_t last = 0;
    for (std::size_t i = at_; i < entries_.size(); ++i)
        last = std::max(last, entries_[i].record_number);
    if (last > static_cast<std::int64_t>(records_.size()))
        read_records_up_to(last);
    const std::int64_t number = entries_[at_].record_number;
    if (number < 1 || number > static_cast<std::int64_t>(records_.size())) {
        failed_ = true;
        at_ = entries_.size();
    }
}

void OrderedScan::read_records_up_to(std::int64_t record_number)
{
    RecordScan scan(table_, static_cast<std::int64_t>(records_.size()) + 1);
    for (; scan.record() && static_cast<std::int64_t>(records_.size()) < record_number; scan.next())
        records_.push_back(*scan.record());
    if (scan.failed())
        failed_ = true;
}

} // namespace tevra::dbf
