// Table names, the table channel and `DBF_HEADERS`.
#include "engine/tables/table_context.h"

#include "engine/tables/run_errors.h"
#include "engine/tables/run_hold.h"
#include "platform/bytes/FileNameLookup.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace netcalc {
namespace {

// Opens the table's file for writing when it can, else for reading, noting
// why it could not be written.
void keepTableFile(Table& table)
{
    try {
        table.file = openDiskTableFile(table.fileName, FileAccess::ReadWrite);
    } catch (const FatalFileError& error) {
        table.writeRefusal = error.what();
        table.file = openDiskTableFile(table.fileName, FileAccess::ReadOnly);
    }
}

std::unique_ptr<DiskTableFile> openHeldOrThrow(const std::string& path, FileAccess access)
{
    auto file = openHeldTableFile(path, access);
    if (!file)
        throw FatalFileError("cannot open file " + path + ": " + std::strerror(errno));
    return file;
}

// `keepTableFile` for the run: the file of the set, found by its exact name
// first (the usual case: one open), and held for the run on the descriptor
// the run works on.
void holdTableFile(Table& table, const std::optional<std::string>& prefix, TableId id)
{
    table.fileName = tableFileName(prefix, id);
    try {
        auto file = openHeldTableFile(table.fileName, FileAccess::ReadWrite);
        if (!file && errno == ENOENT) {
            // Not under its exact name: a table written by a Windows tool.
            table.fileName = findTableFile(prefix, id);
            file = openHeldTableFile(table.fileName, FileAccess::ReadWrite);
        }
        if (!file)
            throw FatalFileError("cannot open file " + table.fileName + ": " + std::strerror(errno));
        table.file = std::move(file);
    } catch (const FatalFileError& error) {
        table.writeRefusal = error.what();
        table.file = openHeldOrThrow(table.fileName, FileAccess::ReadOnly);
    }
}

RecordLayout recordLayoutOf(const TableHeader& header)
{
    return RecordLayout{header.headerLength, header.recordLength};
}

// One step's channel on a kept table file: reads and writes go to the
// file's bytes, and closing the channel writes the step's changes, as
// closing the file did when every step opened it anew.
class TableChannel final : public ByteFile {
public:
    TableChannel(DiskTableFile& file, FileAccess access) : file_(file), access_(access) {}
    ~TableChannel() override { file_.flushAsIfClosed(); }
    TableChannel(const TableChannel&) = delete;
    TableChannel& operator=(const TableChannel&) = delete;

    const std::string& name() const override { return file_.name(); }
    int64_t size() const override { return file_.size(); }
    std::string_view viewAt(int64_t offset, int64_t length) override { return file_.viewAt(offset, length); }
    void writeAt(int64_t offset, std::string_view bytes) override
    {
        if (access_ != FileAccess::ReadWrite)
            refuseWrite(offset, static_cast<int64_t>(bytes.size()));
        file_.writeAt(offset, bytes);
    }
    void fillAt(int64_t offset, int64_t length, char byte) override
    {
        if (access_ != FileAccess::ReadWrite)
            refuseWrite(offset, length);
        file_.fillAt(offset, length, byte);
    }
    void flush() override { file_.flush(); }

private:
    [[noreturn, gnu::cold, gnu::noinline]] void refuseWrite(int64_t offset, int64_t length) const
    {
        checkFileRange(name(), size(), offset, length, "write");
        throw FatalFileError("cannot write file " + name() + " at offset " + std::to_string(offset) +
                             ": opened for reading only");
    }

    DiskTableFile& file_;
    FileAccess access_;
};

} // namespace

std::string tableSuffix(TableId id)
{
    return std::string(tevra::dbf::kCalculationTableSuffixes[static_cast<size_t>(id) - 1]) + ".dbf";
}

std::string_view tableLogName(TableId id)
{
    return tevra::dbf::kCalculationTableCapitalNames[static_cast<size_t>(id) - 1].view();
}

std::string tableFileName(const std::optional<std::string>& prefix, TableId id)
{
    return prefix.value_or(std::string()) + tableSuffix(id);
}

// The name is looked up by its text and POSIX calls, not std::filesystem: netcalc links statically,
// and the C++ library's file system code brings its stream and locale code along, a megabyte of
// code and thousands of pointers that netcalc would relocate at every start.
std::string findTableFile(const std::optional<std::string>& prefix, TableId id)
{
    const std::string path = tableFileName(prefix, id);
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return path;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        const auto found = tevra::findFileNameCaseInsensitive(".", path);
        return found ? found->substr(found->rfind('/') + 1) : path;
    }
    // The directory without the separators before the name, or the root when nothing else is left.
    const size_t directoryEnd = path.find_last_not_of('/', slash);
    const std::string directory = directoryEnd == std::string::npos ? "/" : path.substr(0, directoryEnd + 1);
    return tevra::findFileNameCaseInsensitive(directory, std::string_view(path).substr(slash + 1)).value_or(path);
}

std::unique_ptr<ByteFile> TableContext::openTable(TableId id, FileAccess access)
{
    Table& kept = table(id);
    if (!kept.file) {
        keepTableFile(kept);
        kept.file->setRecordLayout(recordLayoutOf(kept.header));
    }
    if (access == FileAccess::ReadWrite && kept.writeRefusal)
        throw FatalFileError(*kept.writeRefusal);
    return std::make_unique<TableChannel>(*kept.file, access);
}

void DBF_HEADERS(TableContext& context, const std::optional<std::string>& prefix)
{
    // Every table the run will write must be writable before the first
    // byte is written, so that a refused table set is left as it was. Each
    // table is opened once, for writing when it can be, and stays open for
    // the run; a table that cannot be opened so is refused only when the
    // run would write it, and only after every header has been checked, as
    // a damaged header is the graver fault.
    std::optional<std::string> refusedForWriting;
    for (int i = 1; i <= kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        Table& table = context.table(id);
        holdTableFile(table, prefix, id);
        table.header = readTableHeader(*table.file);
        table.file->setRecordLayout(recordLayoutOf(table.header));
        const bool written = id == TableId::oid || table.header.recordCount > 0;
        if (table.writeRefusal && written && !refusedForWriting)
            refusedForWriting = table.writeRefusal;
    }
    if (refusedForWriting)
        throw FatalFileError(*refusedForWriting);
}

} // namespace netcalc
