// The run's hold on its table set: an exclusive advisory lock (flock) on
// every table file from the header check to the end of the run, so that a
// reader (the results viewer) can tell a set being calculated from a
// finished one, and the run does not start while a reader is in the middle
// of the set. Advisory: no byte of the files changes, and programs that do
// not ask are not held up.
//
// The run holds each table on the descriptor it works on (`openHeldTableFile`):
// a flock belongs to the open file, whatever its access mode, so the table
// file is the hold and closing it at the end of the run ends it; nothing
// else opens the file a second time.
#pragma once

#include "engine/tables/disk_table_file.h"

#include <memory>
#include <string>

namespace netcalc {

// Opens the file at `path` for `access` (without blocking) and locks it
// exclusively on that descriptor, waiting for readers that hold it; a file
// an editor's pack renamed into the table's place while the lock was waited
// for is opened and locked again. Null, errno set by the failed open, when no
// file can be opened at `path`; FatalFileError when it is not a regular file
// or cannot be queried. A file that cannot be locked is returned unlocked:
// the run goes on, as its hold is advisory.
std::unique_ptr<DiskTableFile> openHeldTableFile(const std::string& path, FileAccess access);

} // namespace netcalc
