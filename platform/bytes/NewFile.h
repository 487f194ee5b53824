// What every temporary file that is to replace another one is made with, a save's and an
// output's alike: a name nobody can foresee, a file made only where nothing stood (neither a file
// nor a link someone put there in advance is ever opened), and the directory forced to the disk
// once a file has taken its name there. Paths as text and POSIX calls only, so that the
// calculation engine's table storage can use it without the C++ library's file system code.
#pragma once

#include <cstddef>
#include <string>

namespace tevra {

// `count` decimal digits from the system's random source: a name part no other process can
// guess in advance.
std::string randomDigits(std::size_t count);

// Makes the file `path` for reading and writing (0666 less the umask) only when nothing of that
// name is there: the descriptor, or -1 with errno (EEXIST when something is, a link included).
int createNewFile(const std::string& path);

// Forces the directory holding `path` to the disk, so that a file created or renamed there keeps
// its name after a power loss; false when that failed.
bool syncDirectoryOf(const std::string& path);

} // namespace tevra
