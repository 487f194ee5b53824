// A data set over one dBASE table of a directory (the scheme's directory or the product
// directory): the table named by its alias, an index tag to order and seek by, and posting
// under the record's lock.
//
// A walk forward (a list filled, a record located) reads a block of records at a time: from the
// first step on, the steps go on through a visit in the table's order (OrderedScan) and each
// record is shown as its block was read. Editing, refreshing and writing read the record as stored
// now; any other move first puts the table on the record the visit reached.
#pragma once

#include "editor/cards/dataaware/DataSet.h"
#include "tevra/dbf/ordered_scan.h"
#include "tevra/dbf/table.h"

#include <memory>
#include <optional>
#include <string>

namespace tevra::cards {

class TableDataSet : public DataSet {
public:
    TableDataSet() = default;
    ~TableDataSet() override;

    // The directory of the table (with its trailing '/'): the database it is bound to.
    void setDatabaseDir(const std::string& directory) { databaseDir_ = directory; }
    // The table's file name without extension (a scheme table: scheme name + suffix).
    const std::string& tableName() const { return tableName_; }
    void setTableName(const std::string& alias) { tableName_ = alias; }
    std::string fullName() const { return databaseDir_ + tableName_; }

    // Orders by a tag of the production index ("" natural order). DatabaseError when the
    // index has no such tag.
    void selectTag(const std::string& tag);

    // Moves to the record whose key in the selected tag equals `key` (blanks at the end of a
    // text key do not count). False leaves the cursor where it was.
    bool findKey(const std::string& key);

    // The table under the data set; none when closed.
    dbf::Table* table() const { return table_.get(); }

protected:
    std::shared_ptr<const dbf::Structure> openStorage() override;
    void closeStorage() override;
    bool storageFirst() override;
    bool storageLast() override;
    bool storageNext() override;
    bool storagePrior() override;
    std::optional<dbf::Record> storageRead() override;
    std::optional<dbf::Record> storageReadVisited() override;
    dbf::Record storageWrite(const std::vector<int>& changed, const dbf::Record& edited) override;
    std::int64_t storagePosition() const override;
    void storageGo(std::int64_t position) override;

private:
    void applyTag();
    // Ends the visit, the table put on the record it reached (at its end when there is none).
    void leaveVisit();

    std::string databaseDir_;
    std::string tableName_;
    std::string tag_;
    std::unique_ptr<dbf::Table> table_;
    // The walk forward under way; the table stays where it began until the walk is left.
    std::optional<dbf::OrderedScan> visit_;
};

} // namespace tevra::cards
