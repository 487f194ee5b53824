// The outcome of writing one field of a scheme record, and how a refused write is reported.
//
// Every write of a record field goes through `SetFieldText` (RecordOperations.h): the scheme
// model's record writers, the length and area dialogs, the pipe split and the cards' posting. It
// returns a `FieldWriteResult` that the caller cannot drop without the compiler saying so: a
// write the table refuses (a record another program holds locked, no current record, a text that
// is no number for a numeric field, a failed disk write) comes back to the caller, who reports it
// with `ReportFieldWriteFailure` or hands it on. A field the table lacks is skipped, as the
// writers have always skipped fields an older table does not have.
//
// Writers that fill many fields of one record collect the results in `FieldWrites` and report
// the first failure once.
#pragma once

#include "tevra/dbf/errors.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tevra::storage {

enum class FieldWriteStatus {
    Written,  // the record holds the text now
    NoField,  // the table has no field of that name: nothing written
    NoRecord, // the record to write was sought and not found: nothing written
    Refused,  // the table refused the write; `code` says why
    // A copied value does not fit its differently described field unchanged (StoredFieldCopy.h):
    // nothing written; `tableFile` and `record` name the record it came from.
    DoesNotFit,
};

class [[nodiscard]] FieldWriteResult {
public:
    FieldWriteStatus status = FieldWriteStatus::Written;
    dbf::ErrorCode code = dbf::ErrorCode::Ok; // the table engine's code of a refused write
    std::string field;                        // the field as the writer named it
    std::string tableFile;                    // the table's .dbf path
    std::int64_t record = 0;                  // DoesNotFit: the number of the copied record

    // Written, or skipped because the table lacks the field or the sought record.
    bool ok() const { return status != FieldWriteStatus::Refused && status != FieldWriteStatus::DoesNotFit; }
};

// The first refused write of several (the others are still attempted by their writers).
class FieldWrites {
public:
    FieldWrites& operator+=(FieldWriteResult result)
    {
        if (failure_.ok() && !result.ok())
            failure_ = std::move(result);
        return *this;
    }
    bool ok() const { return failure_.ok(); }
    const FieldWriteResult& failure() const { return failure_; }

private:
    FieldWriteResult failure_;
};

// The result of a write the engine answered with `code` (Ok: Written, otherwise Refused), for
// writes that are not of one named field (`field` ""): a deletion mark, an append, a pack.
FieldWriteResult EngineWriteResult(const std::string& tableFile, std::string_view field, dbf::ErrorCode code);

// The result of a copy stopped at field `field` of record `record` of the table `tableFile`,
// whose value does not fit the destination's field.
FieldWriteResult DoesNotFitResult(const std::string& tableFile, std::int64_t record, std::string_view field);

// The exception of a refused write, for writers whose callers take failures as exceptions (the
// record fillers, whose caller reports the failed fill). Its text is FieldWriteFailureText.
class FieldWriteError : public std::runtime_error {
public:
    explicit FieldWriteError(const FieldWriteResult& result);
    FieldWriteResult result;
};

// Throws FieldWriteError for a refused write; nothing otherwise.
void ThrowIfRefused(const FieldWriteResult& result);

// The caption-less text of a refused write (UTF-8): a locked record gives the program's
// locked-database text, a value that does not fit names the table, the record and the field, any
// other failure names the table, the field and the engine's code.
std::string FieldWriteFailureText(const FieldWriteResult& result);

// Shows that text in an error box captioned `caption` through the process's UI services.
// Nothing happens for a result that is ok(). Within a FieldWriteReportBatch the report waits for
// the batch's end.
void ReportFieldWriteFailure(std::string_view caption, const FieldWriteResult& result);

// One bulk write (every record of a scheme written at a save or a database check): its first
// refused write is shown once, when the batch ends, instead of once per record (a full disk or
// a locked table would otherwise ask for a box per entity). Batches nest: the outermost shows.
// The editor's main thread only.
class FieldWriteReportBatch {
public:
    FieldWriteReportBatch();
    ~FieldWriteReportBatch();
    FieldWriteReportBatch(const FieldWriteReportBatch&) = delete;
    FieldWriteReportBatch& operator=(const FieldWriteReportBatch&) = delete;

    // The first refused write reported within the batch so far, taken out of it (the batch's end
    // shows nothing for it): for a caller that stops on it and reports it itself.
    FieldWriteResult Take();

private:
    friend void ReportFieldWriteFailure(std::string_view caption, const FieldWriteResult& result);
    FieldWriteReportBatch* outer_;
    std::string caption_;
    FieldWriteResult first_;
};

} // namespace tevra::storage
