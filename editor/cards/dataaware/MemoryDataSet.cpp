// The in-memory data set.
#include "editor/cards/dataaware/MemoryDataSet.h"

#include "editor/cards/dataaware/DataErrors.h"

namespace tevra::cards {

void MemoryDataSet::addFieldDef(const std::string& name, char type, int length, int decimals)
{
    // Field specs are only collected here; they are checked when the data set opens.
    specs_.push_back({name, type, length, decimals});
}

std::shared_ptr<const dbf::Structure> MemoryDataSet::openStorage()
{
    // Invalid specs refuse the open with a DatabaseError before any record is touched.
    if (dbf::check_field_specs(specs_) != dbf::ErrorCode::Ok)
        throw DatabaseError("Неверное описание полей набора данных");
    // Each open starts with no records.
    records_.clear();
    position_ = 0;
    return std::make_shared<const dbf::Structure>(dbf::structure_from_specs(specs_));
}

void MemoryDataSet::closeStorage()
{
    records_.clear();
    position_ = 0;
}

void MemoryDataSet::append()
{
    if (!active())
        throw DatabaseError(NotEditingText());
    // The current record's edits are posted before the cursor moves to the new record.
    postIfEditing();
    // Record numbers are 1-based: the third record appended gets number 3, which `storageWrite`
    // turns back into index 2.
    records_.emplace_back(structure_, static_cast<std::int64_t>(records_.size()) + 1);
    position_ = static_cast<std::int64_t>(records_.size()) - 1;
    // The new record is made current before editing starts, so the edit works on the blank record.
    arrivedAt();
    edit();
}

void MemoryDataSet::emptyDataSet()
{
    if (!active())
        return;
    // Unposted edits are dropped rather than written.
    if (state() == DataSetState::Edit)
        cancel();
    records_.clear();
    // With no records, `first` leaves position 0, which is the end.
    first();
}

bool MemoryDataSet::storageFirst()
{
    position_ = 0;
    return !records_.empty();
}

bool MemoryDataSet::storageLast()
{
    position_ = static_cast<std::int64_t>(records_.size()) - 1;
    // With no records, position -1 would be invalid, so it stays 0, which is the end position.
    if (records_.empty())
        position_ = 0;
    return !records_.empty();
}

bool MemoryDataSet::storageNext()
{
    // The position stops at the end: with two records, a step from 1 gives 2 and returns false.
    if (position_ < static_cast<std::int64_t>(records_.size()))
        ++position_;
    return position_ < static_cast<std::int64_t>(records_.size());
}

bool MemoryDataSet::storagePrior()
{
    // At the first record a step back fails and the position stays.
    if (position_ == 0)
        return false;
    --position_;
    return true;
}

std::optional<dbf::Record> MemoryDataSet::storageRead()
{
    // At the end position there is no current record.
    if (position_ < 0 || position_ >= static_cast<std::int64_t>(records_.size()))
        return std::nullopt;
    return records_[static_cast<std::size_t>(position_)];
}

dbf::Record MemoryDataSet::storageWrite(const std::vector<int>& changed, const dbf::Record& edited)
{
    // A record number of 0 wraps to a huge index, and the check below refuses it.
    std::size_t index = static_cast<std::size_t>(edited.record_number() - 1);
    if (index >= records_.size())
        throw DatabaseError(NotEditingText());
    // Only the changed fields are copied into the stored record.
    for (int i : changed)
        records_[index].set_raw(i, edited.field(i));
    // The cursor is moved to the written record.
    position_ = static_cast<std::int64_t>(index);
    return records_[index];
}

} // namespace tevra::cards
