// The common part of the cards' data sets: a cursor over records, the current record held in a
// buffer, field objects over it, the edit / post / cancel cycle and the data sources to tell.
//
// Editing starts from a fresh copy of the record (what another data set or program wrote since is
// seen), and posting writes only the fields this data set changed, so two data sets on one
// record never undo each other's changes. A filter (a dBASE expression) hides the records it
// does not admit from navigation.
#pragma once

#include "editor/cards/dataaware/Field.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevra::cards {

class DataSource;

enum class DataSetState { Inactive, Browse, Edit };

class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Persistent fields: declared before opening; opening fails when the records lack one.
    Field& addField(const std::string& name, FieldKind kind, int size = 0);

    void open();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    // Navigation (a pending edit is posted first). eof() after moving past the last record.
    void first();
    void last();
    void next();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    // Moves to the first record (in the current order) whose field holds the value: texts
    // compared without trailing blanks, numbers by value. False leaves the cursor where it was.
    bool locate(const std::string& fieldName, const storage::FieldVariant& value);

    // Editing.
    void edit();    // re-reads the record, then edits it
    void post();    // writes the changed fields; DatabaseError / RecordLockedError when refused
    void cancel();  // drops the changes
    void refresh(); // re-reads the current record (posting a pending edit first)
    // Fields whose value differs from the record as it was read when editing started.
    std::vector<int> changedFields() const;
    // Whether a post since the last open wrote a changed field into the stored record.
    bool wroteChanges() const { return wroteChanges_; }

    // Filter: a dBASE expression over the record; only admitted records are visited.
    void setFilter(const std::string& expression);
    void setFiltered(bool filtered);
    bool filtered() const { return filtered_; }

    Field* findField(std::string_view name) const;   // none when absent (case and blanks ignored)
    Field& fieldByName(std::string_view name) const; // DatabaseError when absent
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }

    // The record buffer the fields read and write.
    const dbf::Record& buffer() const { return buffer_; }
    const dbf::Structure& structure() const { return *structure_; }

    // Called by the fields after a write.
    void fieldWritten(Field& field, std::string_view text);
    void fieldWritten(Field& field, double value);
    void requireEditing() const;

    // Data sources register themselves.
    void attach(DataSource* source);
    void detach(DataSource* source);

protected:
    // What a kind of data set provides.
    virtual std::shared_ptr<const dbf::Structure> openStorage() = 0;
    virtual void closeStorage() = 0;
    // Positions; false when there is no such record (then at the end or before the start).
    virtual bool storageFirst() = 0;
    virtual bool storageLast() = 0;
    virtual bool storageNext() = 0;
    virtual bool storagePrior() = 0;
    // The current record as stored now; none at the end. Editing and refreshing start from it.
    virtual std::optional<dbf::Record> storageRead() = 0;
    // The current record as the move that reached it read it; none at the end. A data set that
    // reads a block of records at a time on its way forward serves the record from its block; the
    // others read it as stored now.
    virtual std::optional<dbf::Record> storageReadVisited() { return storageRead(); }
    // Writes the changed fields of `edited` into the stored record; returns it as stored.
    virtual dbf::Record storageWrite(const std::vector<int>& changed, const dbf::Record& edited) = 0;
    // A cursor position to come back to, and the way back.
    virtual std::int64_t storagePosition() const = 0;
    virtual void storageGo(std::int64_t position) = 0;

    // Reads the current record into the buffer (blank at the end), as the move that reached it
    // read it, and tells the data sources.
    void loadCurrent();
    void notify(Field* field);
    bool admitted(const dbf::Record& record) const;
    // Skips records the filter does not admit, moving forward or back.
    bool settleForward(bool found);
    bool settleBackward(bool found);
    void postIfEditing();
    // The storage has moved to a record found by a seek: it becomes the current one.
    void arrivedAt();

    std::shared_ptr<const dbf::Structure> structure_;

private:
    void bindFields();
    // The record (blank when none) into the buffer, unchanged, and the data sources told.
    void show(const std::optional<dbf::Record>& record);

    std::vector<std::unique_ptr<Field>> fields_;
    bool persistentFields_ = false;
    std::vector<DataSource*> sources_;
    DataSetState state_ = DataSetState::Inactive;
    dbf::Record buffer_;
    dbf::Record original_;
    bool wroteChanges_ = false;
    bool eof_ = true;
    bool bof_ = true;
    std::string filterText_;
    bool filtered_ = false;
    std::unique_ptr<dbf::Expression> filter_;
};

} // namespace tevra::cards
