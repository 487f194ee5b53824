// Carrying a scheme's tables along when it is saved under another name or into another
// directory: each table is copied to its new name, or, where a table of that name already
// exists, the scheme's records are merged into it.
#pragma once

#include "editor/data/tables/FieldWrite.h"
#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/data/journal/SaveJournal.h"
#include "editor/exchange/session/StagedTables.h"
#include "tevra/dbf/file_io.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::model {
class DShape;
}

namespace tevra::exchange {

// The new table names: new scheme name + template name for a prefixed table (one whose name
// differs from its template name), the name unchanged otherwise.
std::vector<std::string> CarriedTableNames(const storage::SchemeTableSet& set, const std::string& newSchemeName);

// The old tables a carried scheme leaves behind: every one but those that keep their full name
// (a table without the scheme's prefix in an unchanged directory is the scheme's still).
std::vector<std::string> LeftBehindTableNames(const storage::SchemeTableSet& set, const std::string& oldDir,
                                              const std::string& newDir, const std::vector<std::string>& newNames);

// A save's tables made ready beside their targets under temporary names (StagedTables.h).
struct CarriedTables {
    std::vector<StagedTable> staged;
    std::vector<size_t> mergedInPlace; // positions of targets open in the cache (merged at commit)
    bool complete = false;             // every table was staged
    // The record write that stopped the staging, when one was refused; ok() otherwise. A value
    // that did not fit its field in the target unchanged names the table, record and field it came
    // from; a write a staged copy refused names the target that copy stands for.
    storage::FieldWriteResult refused;
    // When a target could not be brought to the scheme's table structure (its upgrade refused):
    // the target's ".dbf" path and the scheme's table it was to take the fields of; empty otherwise.
    std::string notUpgraded;
    std::string notUpgradedFrom;
    // The scheme's fields that target lacks or holds otherwise, joined with ", "; may be empty.
    std::string notUpgradedFields;
    // Why the scheme's records of a table could not be sought for a merge (the table not open, or
    // open without its index), naming it; empty otherwise.
    std::string unreadable;
};

// The lines that say why the staging stopped (UTF-8, each after a line break): the target that
// could not take the scheme's structure with the fields it lacks, the refused record write; empty
// when neither is known.
std::string StagingFailureText(const CarriedTables& carried);

// For each table in list order, written through `storage` under a temporary name in the new
// directory and forced to the disk, the old tables left as they are: the new ".dbf" missing, a
// copy of the old ".dbf" and ".cdx"; present, a copy of it with the scheme's records merged in
// (MergeSchemeRecords). The copy of the entity table is brought in line with the scheme's named
// entities (`shape`), and the save's status rules are applied to the scheme's records of every
// copy, so that each table is final before it takes its name. A target open in the cache cannot
// be replaced under its handle: it is merged in place by MergeIntoOpenTargets. Anything not
// staged (a full disk, a value a target's field cannot take unchanged) leaves `complete` false.
CarriedTables StageCarriedTables(storage::TableCache& cache, const storage::SchemeTableSet& set,
                                 const std::string& oldDir, const std::string& newDir,
                                 const std::vector<std::string>& newNames, model::DShape& shape, dbf::Storage& storage);
// The renames that put the staged tables in place: each ".dbf" over its target, each ".cdx" over
// the target's index (of whatever letter case it has).
std::vector<storage::JournalRename> CarriedTableRenames(const CarriedTables& carried, dbf::Storage& storage);
// Merges the scheme's records into the targets that were open in the cache, in place. The
// targets (directory + name) whose merge failed: a table another program holds locked, a record
// it refused (its refused write goes into `writes`), a structure that lacks the old table's fields.
[[nodiscard]] std::vector<std::string> MergeIntoOpenTargets(const CarriedTables& carried, storage::TableCache& cache,
                                                            const storage::SchemeTableSet& set,
                                                            const std::string& oldDir, const std::string& newDir,
                                                            const std::vector<std::string>& newNames, int64_t shapeId,
                                                            storage::FieldWrites& writes);
// The message for targets MergeIntoOpenTargets could not merge (UTF-8), with the table, record and
// field of a value that did not fit, when that was why.
std::string RecordsNotMergedText(const std::vector<std::string>& tables, const storage::FieldWriteResult& doesNotFit);

// How a merge ended.
enum class MergeOutcome {
    Merged,      // also when there was nothing to merge (no old table, no "shapeID" tag)
    Failed,      // the new table did not open or was refused, a record could not be added, or the
                 // records could not be sought (a table that has the key field open without its tag)
    NotUpgraded, // the new table, not open before, could not be brought to the old one's fields
};

// Writes every record of the scheme `shapeId` of the cached old table into the existing table
// newDir + newName: a record of the same EntityID (or, without EntityID, of the same ShapeID)
// belonging to the same scheme is overwritten, otherwise a record is appended; fields are copied
// by name. A new table open in the cache whose structure lacks a field of the old one is refused
// with a message; one not open is opened upgraded to the old table's structure and released
// afterwards; when its upgrade is refused (a value that does not fit the new field) the records
// still go into it as it is, to find any that does not fit either, but the outcome says so. A
// record that could not be added puts its refused write into `refused`, when given. `newShownAs`
// (a full name) names the new table in the upgrade's question and messages when given: a staged
// copy is shown as its target.
MergeOutcome MergeSchemeRecords(storage::TableCache& cache, const std::string& oldDir, const std::string& oldName,
                                const std::string& newDir, const std::string& newName, int64_t shapeId,
                                storage::FieldWrites* refused = nullptr, const std::string& newShownAs = "");

} // namespace tevra::exchange
