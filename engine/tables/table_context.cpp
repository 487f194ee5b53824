// Table names, the table channel and `DBF_HEADERS`.
#include "engine/tables/table_context.h"

#include "engine/tables/run_errors.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/bytes/FileLookup.h"

#include <filesystem>

namespace netcalc {
namespace {

constexpr std::array<const char*, kTableCount> kSuffixes = {
    "oid.dbf", "pos.dbf", "ctp.dbf", "zdv.dbf", "tk.dbf", "pot.dbf", "nas.dbf", "krd.dbf", "uch.dbf", "obp.dbf"};

} // namespace

std::string tableSuffix(TableId id)
{
    return kSuffixes[static_cast<size_t>(id) - 1];
}

std::string tableLogName(TableId id)
{
    return tevra::asciiToUpper(tableSuffix(id));
}

std::string tableFileName(const std::optional<std::string>& prefix, TableId id)
{
    return prefix.value_or(std::string()) + tableSuffix(id);
}

std::string findTableFile(const std::optional<std::string>& prefix, TableId id)
{
    const std::filesystem::path path = tableFileName(prefix, id);
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return path.string();
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    const auto found = tevra::findFileCaseInsensitive(directory, path.filename().string());
    if (!found)
        return path.string();
    return path.has_parent_path() ? found->string() : found->filename().string();
}

std::unique_ptr<ByteFile> TableContext::openTable(TableId id, FileAccess access) const
{
    const TableHeader& header = table(id).header;
    return openDiskFile(table(id).fileName, access, RecordLayout{header.headerLength, header.recordLength});
}

void DBF_HEADERS(TableContext& context, const std::optional<std::string>& prefix)
{
    // Every table the run will write must be writable before the first
    // byte is written, so that a refused table set is left as it was. Each
    // table is opened once, for writing when it can be; a table that cannot
    // be opened so is refused only when the run would write it, and only
    // after every header has been checked, as a damaged header is the
    // graver fault.
    std::optional<std::string> refusedForWriting;
    for (int i = 1; i <= kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        Table& table = context.table(id);
        table.fileName = findTableFile(prefix, id);
        context.hold.hold(table.fileName);
        std::unique_ptr<ByteFile> channel;
        std::optional<std::string> writeError;
        try {
            channel = openDiskFile(table.fileName, FileAccess::ReadWrite);
        } catch (const FatalFileError& error) {
            writeError = error.what();
            channel = openDiskFile(table.fileName, FileAccess::ReadOnly);
        }
        table.header = readTableHeader(*channel);
        const bool written = id == TableId::oid || table.header.recordCount > 0;
        if (writeError && written && !refusedForWriting)
            refusedForWriting = writeError;
    }
    if (refusedForWriting)
        throw FatalFileError(*refusedForWriting);
}

} // namespace netcalc
