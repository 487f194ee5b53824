// The open-table cache: every table of a scheme the editor works on directly is opened once and
// shared by reference count. A table is named by its full name, the directory (with its trailing
// '/') followed by the table name without extension; the cache keys entries by that name with the
// Latin letters upper-cased. Opening checks the table against required field and tag lists and,
// when they differ, rebuilds the table or its index (asking first when told to).
//
// The program keeps one cache; tests make their own. Tables stay open while cached and are closed
// by the last CloseSchemeTables of their name, by FreeTableCache or with the cache.
#pragma once

#include "editor/data/tables/RequiredStructure.h"
#include "tevra/dbf/file_io.h"
#include "tevra/dbf/table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra::storage {

struct DBaseDescriptor {
    int32_t referenceCount = 0;
    std::string fullName; // directory + table name, Latin letters upper-cased
    std::unique_ptr<dbf::Table> table;
    bool hasIndex = false; // the production index is open
};

// One table to open: its name in the directory and what it must hold (none: not checked).
struct SchemeTableRequest {
    std::string name;
    const RequiredFields* fields = nullptr;
    const RequiredTags* tags = nullptr;
    // The full name (no extension) its upgrade's question and messages give when not its own: a
    // save's staged copy of a table is shown as the table it stands for.
    std::string shownAs = "";
    // The files (full name, no extension) it is opened from when not its own: a save's staged copy
    // of a table, worked on under the name it is to take. Such a table is taken as it is (its
    // fields and tags are not checked).
    std::string openedFrom = "";
};

class TableCache {
public:
    explicit TableCache(dbf::Storage& storage = dbf::disk_storage());
    ~TableCache();
    TableCache(const TableCache&) = delete;
    TableCache& operator=(const TableCache&) = delete;

    // For each table: a cached one gains a reference (and is not checked again); another is
    // opened, checked and upgraded against its required lists, then cached with one reference.
    // `ask` asks before fields are added; `report` shows why a table does not open (with Retry
    // and Ignore when the file is there). A table that cannot be opened is not cached.
    void OpenSchemeTables(const std::string& directory, const std::vector<SchemeTableRequest>& tables, bool ask,
                          bool report);
    // One reference less for each cached name; the last one closes the table.
    void CloseSchemeTables(const std::string& directory, const std::vector<std::string>& names);

    DBaseDescriptor* FindOpenTableEntry(const std::string& fullName);
    dbf::Table* FindOpenTable(const std::string& fullName);
    // The table when its production index is open, else none.
    dbf::Table* FindOpenTableIndex(const std::string& fullName);
    int32_t OpenTableRefCount(const std::string& fullName);

    // Closes every table and empties the cache (program exit).
    void FreeTableCache();

    const std::vector<std::unique_ptr<DBaseDescriptor>>& Entries() const { return entries_; }
    dbf::Storage& storage() { return *storage_; }
    // Every table the cache opens or makes from here on goes through `storage` (which must outlive
    // those tables); the storage used before is handed back. Tables open already keep theirs.
    dbf::Storage& UseStorage(dbf::Storage& storage);

private:
    void openOne(const std::string& directory, const SchemeTableRequest& request, bool ask, bool report);
    std::unique_ptr<dbf::Table> openReported(const std::string& fullName, bool report);
    void cache(const std::string& fullName, std::unique_ptr<dbf::Table> table);

    dbf::Storage* storage_;
    std::vector<std::unique_ptr<DBaseDescriptor>> entries_; // in the order of opening
};

// The cache opens and makes tables through `storage` while this lives, and through the storage it
// used before once it goes, however the scope is left (an exception included): a save stages its
// tables through a storage that lives no longer than the save.
class ScopedCacheStorage {
public:
    ScopedCacheStorage(TableCache& cache, dbf::Storage& storage) : cache_(cache), before_(cache.UseStorage(storage)) {}
    ~ScopedCacheStorage() { cache_.UseStorage(before_); }
    ScopedCacheStorage(const ScopedCacheStorage&) = delete;
    ScopedCacheStorage& operator=(const ScopedCacheStorage&) = delete;

private:
    TableCache& cache_;
    dbf::Storage& before_;
};

// Latin letters a to z upper-cased, every other byte kept.
std::string UpperLatin(const std::string& text);

} // namespace tevra::storage
