// Record copies between tables.
#include "editor/data/tables/CopyTableRecords.h"

#include "editor/data/tables/FieldWrite.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/StoredFieldCopy.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/ordered_scan.h"

#include <memory>
#include <optional>
#include <vector>

namespace tevra::storage {

namespace {

std::unique_ptr<dbf::Table> openForCopy(const std::string& name, bool withIndex, dbf::Storage& storage)
{
    dbf::OpenOptions options;
    options.open_index = withIndex;
    auto table = dbf::Table::open(name, options, nullptr, storage);
    if (!table)
        ShowOpenErrorMessage(TrimBlanks(name));
    return table;
}

// For each source field, the index of the destination field of the same name; empty when one is
// missing.
std::vector<int> matchingFields(const dbf::Table& source, const dbf::Table& destination)
{
    std::vector<int> targets;
    for (int i = 0; i < source.field_count(); ++i) {
        const std::string name = TrimBlanks(source.field(i).name);
        int target = -1;
        for (int j = 0; j < destination.field_count() && target < 0; ++j)
            if (TrimBlanks(destination.field(j).name) == name)
                target = j;
        if (target < 0)
            return {};
        targets.push_back(target);
    }
    return targets;
}

// The destination's new record for the source's record, each field copied as stored
// (StoredFieldCopy.h). None when a value does not fit its new field, which is reported naming the
// table, the record and the field: the copy stops rather than change the value.
std::optional<dbf::Record> convertedRecord(const dbf::Table& source, const std::string& sourceShown,
                                           const dbf::Record& record, const dbf::Table& destination,
                                           const std::vector<int>& targets)
{
    dbf::Record converted = destination.blank_record();
    for (size_t i = 0; i < targets.size(); ++i)
        if (!CopyStoredField(record, static_cast<int>(i), converted, targets[i])) {
            ReportFieldWriteFailure(kTableErrorCaption,
                                    DoesNotFitResult(sourceShown, record.record_number(),
                                                     TrimBlanks(source.field(static_cast<int>(i)).name)));
            return std::nullopt;
        }
    converted.set_deleted(record.deleted());
    return converted;
}

// Every record of the source in its order (tag "TMP" when selected), read a block of records at a
// time, appended to the destination.
bool appendAll(dbf::Table& source, const std::string& sourceShown, dbf::Table& destination,
               const std::vector<int>& targets)
{
    dbf::OrderedScan scan(source);
    for (; scan.record(); scan.next()) {
        const std::optional<dbf::Record> converted =
            convertedRecord(source, sourceShown, *scan.record(), destination, targets);
        if (!converted || destination.append(*converted) != dbf::ErrorCode::Ok)
            return false;
    }
    // A source cut under the copy, or an index that could not be walked, copied only part.
    return !scan.failed();
}

} // namespace

bool CopyTableRecords(const std::string& source, const std::string& destination, bool byTag, dbf::Storage& storage,
                      const std::string& sourceShownAs)
{
    auto to = openForCopy(destination, true, storage);
    if (!to)
        return false;
    auto from = openForCopy(source, byTag, storage);
    if (!from)
        return false;
    if (byTag && from->select_tag("TMP") != dbf::ErrorCode::Ok)
        return false;
    if (to->top() != dbf::ErrorCode::Ok)
        return false;
    if (to->lock_file() != dbf::ErrorCode::Ok || from->lock_file() != dbf::ErrorCode::Ok)
        return false;

    bool copied = false;
    const std::vector<int> targets = matchingFields(*from, *to);
    if (targets.empty() && from->field_count() > 0)
        ShowFieldsNotInPrototypeMessage(TrimBlanks(source));
    else
        copied = appendAll(*from, sourceShownAs.empty() ? from->file_name() : sourceShownAs, *to, targets);
    from->unlock();
    to->unlock();
    return copied;
}

dbf::ErrorCode AppendRecord(dbf::Table& table)
{
    const std::optional<dbf::Record> record = table.read_record();
    if (!record)
        return dbf::ErrorCode::NoCurrentRecord;
    return table.append(*record);
}

} // namespace tevra::storage
