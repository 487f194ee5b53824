// Opening tables into the cache: the open with its reports, the check of the required fields and
// tags, and the rebuild of the table or its index when they differ.
#include "editor/data/journal/SaveJournal.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableCache.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/data/tables/TableRebuild.h"

namespace tevra::storage {

namespace {

// The tags the production index is to hold and whether it must be made again.
struct IndexPlan {
    std::vector<dbf::TagInfo> tags;
    bool rebuild = false;
};

// Opens the production index. With required tags, an index that does not open or lacks or differs
// in a required tag is to be made again: the missing tags first, then its own with the differing
// ones replaced. Without them the index is taken as it is (a table rebuilt for its fields gets
// one of the same tags), or the table goes without one.
IndexPlan planIndex(dbf::Table& table, const RequiredTags* required)
{
    const bool opened = table.open_index() == dbf::ErrorCode::Ok;
    if (!required)
        return {opened ? table.tags() : std::vector<dbf::TagInfo>(), false};
    if (!opened)
        return {*required, true};
    const std::vector<dbf::TagInfo> own = table.tags();
    const std::vector<DValueFound> differences = CompareRequiredTags(*required, own);
    if (differences.empty())
        return {own, false};
    return {RebuiltTagList(*required, own, differences), true};
}

// A damaged or stale index is built again from the records.
void repairIndex(dbf::Table& table, const std::string& fullName)
{
    if (!table.has_index() || table.check_index() == dbf::ErrorCode::Ok)
        return;
    if (table.reindex() != dbf::ErrorCode::Ok)
        ShowReindexFailedMessage(fullName);
}

} // namespace

void TableCache::OpenSchemeTables(const std::string& directory, const std::vector<SchemeTableRequest>& tables, bool ask,
                                  bool report)
{
    // A rebuild a kill interrupted is finished or rolled back before its table is opened.
    std::vector<std::string> notOpen;
    for (const SchemeTableRequest& request : tables)
        if (!TrimBlanks(request.name).empty() && request.openedFrom.empty() &&
            FindOpenTableEntry(directory + request.name) == nullptr)
            notOpen.push_back(request.name + ".dbf");
    if (!notOpen.empty())
        RecoverInterruptedJournals(*storage_, directory, notOpen);
    for (const SchemeTableRequest& request : tables)
        openOne(directory, request, ask, report);
}

std::unique_ptr<dbf::Table> TableCache::openReported(const std::string& fullName, bool report)
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    auto table = OpenTableShared(*storage_, fullName, false, &error);
    if (!table && error == dbf::ErrorCode::NotDataFile && report)
        ShowDamagedFileMessage(fullName + ".dbf");
    return table;
}

void TableCache::openOne(const std::string& directory, const SchemeTableRequest& request, bool ask, bool report)
{
    if (TrimBlanks(request.name).empty())
        return;
    const std::string fullName = directory + request.name;
    if (DBaseDescriptor* entry = FindOpenTableEntry(fullName)) {
        ++entry->referenceCount;
        return;
    }

    const std::string files = request.openedFrom.empty() ? fullName : request.openedFrom;
    auto table = openReported(files, report);
    if (!table && report) {
        if (storage_->find(files + ".dbf").empty())
            ShowMissingFileMessage(UpperLatin(fullName));
        else
            while (!table && AskRetryOpen(UpperLatin(fullName)))
                table = openReported(files, true);
    }
    if (!table)
        return;

    const std::string shown = request.shownAs.empty() ? fullName : request.shownAs;
    // A staged copy is taken as it is.
    const RequiredFields* requiredFields = request.openedFrom.empty() ? request.fields : nullptr;
    const RequiredTags* requiredTags = request.openedFrom.empty() ? request.tags : nullptr;
    IndexPlan index = planIndex(*table, requiredTags);
    if (requiredFields) {
        const std::vector<dbf::FieldInfo>& own = table->structure().fields;
        const std::vector<DValueFound> differences = CompareRequiredFields(*requiredFields, own);
        if (!differences.empty()) {
            if (ask && !AskAddFields(JoinDifferenceNames(differences), shown + ".dbf"))
                return;
            // The list is made before the rebuild takes the table whose fields it reads.
            std::vector<dbf::FieldSpec> fields = RebuiltFieldList(*requiredFields, own, differences);
            table = RebuildTableFields(*storage_, directory, request.name, std::move(table), fields, index.tags,
                                       request.shownAs.empty() ? "" : request.shownAs + ".dbf");
            // A rebuild refused (a value that does not fit the required field unchanged) leaves the
            // table as it was; its index is still made, for the index changes no value and without
            // it no entity's record could be found (nor copied into a fragment or another set).
            if (table)
                index = planIndex(*table, requiredTags);
        }
    }
    if (table && index.rebuild)
        table = RecreateTableIndex(*storage_, fullName, std::move(table), index.tags);
    if (!table) {
        ShowOpenErrorMessage(UpperLatin(shown));
        return;
    }
    repairIndex(*table, fullName);
    cache(fullName, std::move(table));
}

} // namespace tevra::storage
