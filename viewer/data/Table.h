// Read-only access to one scheme table at a time: TTable opens a table in
// its physical order without any index, TKwField reads one field of the
// current record as text (trimmed, converted from OEM 866 to ANSI 1251), as
// a 32-bit integer or as a 32-bit real. The viewer never writes a table.
//
// Results are read as the engine leaves them: a numeric field that holds no
// number (blanks, the "N" of a cleared output, asterisks of a value too wide)
// reads as 0; the same field read as text gives its characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tevra/dbf/record.h"
#include "tevra/dbf/record_scan.h"

#include <optional>

namespace tevra::dbf {
class Table;
}

namespace viewer {

class TKwField {
public:
    std::string AsString() const;
    std::int32_t AsInteger() const;
    float AsFloat() const;
    // The field's number as stored (for texts the loader converts itself).
    std::string RawText() const;

private:
    friend class TTable;
    const std::optional<tevra::dbf::Record>* record_ = nullptr; // the table's current record
    int field_ = -1;                                            // -1: the table has no such field; reads give "" and 0
};

class TTable {
public:
    TTable();
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // The full name of the table file to open; set before activating.
    std::string fileName;

    bool Active() const { return table_ != nullptr; }
    // Opening finds the file whatever its letter case; a table that cannot
    // be opened, or whose file does not hold the records its header counts,
    // leaves the wrapper inactive. Activating an active table does nothing
    // (the record position stays).
    void SetActive(bool active);
    // A record could not be read since the table was activated (the file
    // was cut or changed under the reader): what was read is not the table.
    bool ReadFailed() const { return readFailed_; }

    // Points the one field accessor at a field (name in any letter case); a
    // value must be read before the next lookup.
    const TKwField& Field(std::string_view name);

    std::int64_t RecordCount() const;
    void First();
    void Next();
    void Skip(std::int64_t n);
    // The open table, for readers that need more than the accessor.
    tevra::dbf::Table* Handle() const { return table_.get(); }

private:
    // Like the engine's record buffer: the current record is read once when
    // the table moves, and every field is read from that copy.
    void ReadCurrent();
    // Puts the table on the record a visit by Next reached, before a move of its own.
    void LeaveScan();

    std::unique_ptr<tevra::dbf::Table> table_;
    std::optional<tevra::dbf::Record> current_;
    // Next goes on through a visit that reads a block of records at a time (a table is loaded
    // from its first record to its last); the table's own position stays where the visit began.
    std::optional<tevra::dbf::RecordScan> scan_;
    TKwField field_;
    bool readFailed_ = false;
};

// The number in a text as a table stores it: blanks around it ignored, '.'
// as separator whatever the locale; empty, the engine's not-calculated mark
// (tevra/dbf/not_calculated.h) or not a number gives 0.
double NumberFromText(std::string_view text);

} // namespace viewer
