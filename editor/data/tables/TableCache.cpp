// The open-table cache: lookup by full name, references, closing.
#include "editor/data/tables/TableCache.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"

namespace tevra::storage {

std::string UpperLatin(const std::string& text)
{
    return tevra::asciiToUpper(text);
}

TableCache::TableCache(dbf::Storage& storage) : storage_(storage) {}

TableCache::~TableCache()
{
    FreeTableCache();
}

DBaseDescriptor* TableCache::FindOpenTableEntry(const std::string& fullName)
{
    const std::string key = UpperLatin(fullName);
    for (const auto& entry : entries_)
        if (entry->fullName == key)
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
