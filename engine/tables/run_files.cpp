// The log's and "childs"'s opening by the shared folders' rule for symbolic links.
#include "engine/tables/run_files.h"

#include "engine/tables/run_errors.h"
#include "platform/bytes/SharedFolderLinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netcalc {

int openRunFile(const std::string& path, int flags, std::string_view description)
{
    std::string reason;
    const int descriptor = tevra::openFollowingPermittedLinks(path, flags | O_NONBLOCK, 0644, reason);
    if (descriptor < 0)
        throw FatalFileError("cannot create " + std::string(description) + " " + path + ": " + reason);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        throw FatalFileError(std::string(description) + " " + path + " is not a regular file");
    }
    return descriptor;
}

void touchChildsFile(const std::string& path)
{
    ::close(openRunFile(path, O_WRONLY | O_CREAT | O_CLOEXEC, "the file"));
}

} // namespace netcalc
