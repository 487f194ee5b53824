// The open-table cache: lookup by full name, references, closing.
#include "editor/data/tables/TableCache.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"

namespace tevra::storage {

std::string UpperLatin(const std::string& text)
{
    return tevra::asciiToUpper(text);
}

TableCache::TableCache(dbf::Storage& storage) : storage_(&storage) {}

dbf::Storage& TableCache::UseStorage(dbf::Storage& storage)
{
    dbf::Storage& before = *storage_;
    storage_ = &storage;
    return before;
}

TableCache::~TableCache()
{
    FreeTableCache();
}

namespace {

// Whether the cache key `upper` is `name` with its Latin letters upper-cased, without a copy of
// the name: every caption and record lookup asks the cache. Compared from the end, as the names
// of one directory share its path and differ in the table name.
bool isUpperLatinOf(const std::string& upper, const std::string& name)
{
    if (upper.size() != name.size())
        return false;
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (upper[i] != (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c))
            return false;
    }
    return true;
}

} // namespace

DBaseDescriptor* TableCache::FindOpenTableEntry(const std::string& fullName)
{
    for (const auto& entry : entries_)
        if (isUpperLatinOf(entry->fullName, fullName))
            return entry.get();
    return nullptr;
}

dbf::Table* TableCache::FindOpenTable(const std::string& fullName)
{
    DBaseDescriptor* entry = FindOpenTableEntry(fullName);
    return entry ? entry->table.get() : nullptr;
}

dbf::Table* TableCache::FindOpenTableIndex(const std::string& fullName)
{
    DBaseDescriptor* entry = FindOpenTableEntry(fullName);
    return entry && entry->hasIndex ? entry->table.get() : nullptr;
}

int32_t TableCache::OpenTableRefCount(const std::string& fullName)
{
    DBaseDescriptor* entry = FindOpenTableEntry(fullName);
    return entry ? entry->referenceCount : 0;
}

void TableCache::CloseSchemeTables(const std::string& directory, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        DBaseDescriptor* entry = FindOpenTableEntry(directory + name);
        if (!entry || --entry->referenceCount >= 1)
            continue;
        std::erase_if(entries_, [entry](const auto& held) { return held.get() == entry; });
    }
}

void TableCache::FreeTableCache()
{
    entries_.clear();
}

void TableCache::cache(const std::string& fullName, std::unique_ptr<dbf::Table> table)
{
    auto entry = std::make_unique<DBaseDescriptor>();
    entry->referenceCount = 1;
    entry->fullName = UpperLatin(fullName);
    entry->hasIndex = table->has_index();
    entry->table = std::move(table);
    entries_.push_back(std::move(entry));
}

} // namespace tevra::storage
