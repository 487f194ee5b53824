// The in-memory table file and the range check every table file shares.
#include "engine/tables/byte_file.h"

#include "engine/tables/run_errors.h"

namespace netcalc {

void outsideFile(const std::string& name, int64_t offset, int64_t length, const char* action)
{
    // The message names the access, the file, the offset and the length, so a bad field offset can
    // be traced.
    throw FatalFileError(std::string(action) + " beyond the end of file " + name + " (offset " +
                         std::to_string(offset) + ", " + std::to_string(length) + " bytes)");
}

std::string_view MemoryFile::viewAt(int64_t offset, int64_t length)
{
    // The range check comes first, so substr can neither throw nor shorten the view.
    checkFileRange(name_, size(), offset, length, "read");
    return std::string_view(bytes_).substr(static_cast<size_t>(offset), static_cast<size_t>(length));
}

void MemoryFile::writeAt(int64_t offset, std::string_view bytes)
{
    checkFileRange(name_, size(), offset, static_cast<int64_t>(bytes.size()), "write");
    // Replacing exactly bytes.size() bytes inside the checked range leaves the file's length
    // unchanged.
    bytes_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
}

} // namespace netcalc
