// The files a run keeps in the current directory besides its tables: the log "protocol"
// (protocol_log.h) and "childs", which the run opens and closes once per subscheme without
// writing a byte (made empty when it is missing). Each is opened by the shared folders' rule for
// symbolic links (platform/bytes/SharedFolderLinks.h): in a sticky folder every user may write
// to, another user's link in its place is not followed, whether it names a file of this user or
// nothing yet. Each is opened without blocking (a FIFO in its place cannot hold the run) and kept
// only when it is a regular file. Anything else is a fatal file error; the driver opens both
// before it touches a table, so such a run leaves every table as it was.
#pragma once

#include <string>
#include <string_view>

namespace netcalc {

inline constexpr const char* kChildsFileName = "childs";

// Opens the run's file `path` for writing with `flags` (O_WRONLY and what it is to do: create,
// truncate); `description` names it in the error ("the log file"). The descriptor; throws
// FatalFileError with the reason when the file cannot be opened or is no regular file.
int openRunFile(const std::string& path, int flags, std::string_view description);

// Opens and closes the file "childs": made empty when it is missing, left as it is otherwise.
// Throws FatalFileError as openRunFile does.
void touchChildsFile(const std::string& path = kChildsFileName);

} // namespace netcalc
