// A data set held in memory: field definitions given by the card, records appended by code.
// The pickers keep the catalogue record they show in one (a copy the user cannot change in the
// catalogue itself).
#pragma once

#include "editor/cards/dataaware/DataSet.h"
#include "tevra/dbf/structure.h"

#include <vector>

namespace tevra::cards {

class MemoryDataSet : public DataSet {
public:
    // Field definitions, before opening (dBASE types: C, N, L, D).
    void addFieldDef(const std::string& name, char type, int length, int decimals = 0);
    // Appends a blank record, makes it current and starts editing it.
    void append();
    // Removes every record.
    void emptyDataSet();
    std::int64_t recordCount() const { return static_cast<std::int64_t>(records_.size()); }

protected:
    std::shared_ptr<const dbf::Structure> openStorage() override;
    void closeStorage() override;
    bool storageFirst() override;
    bool storageLast() override;
    bool storageNext() override;
    bool storagePrior() override;
    std::optional<dbf::Record> storageRead() override;
    dbf::Record storageWrite(const std::vector<int>& changed, const dbf::Record& edited) override;
    std::int64_t storagePosition() const override { return position_; }
    void storageGo(std::int64_t position) override { position_ = position; }

private:
    std::vector<dbf::FieldSpec> specs_;
    std::vector<dbf::Record> records_;
    std::int64_t position_ = 0; // 0-based index; records_.size() at the end
};

} // namespace tevra::cards
