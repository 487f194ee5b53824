// A write past the process's file size limit (`ulimit -f`, `prlimit --fsize`) ends the process with
// SIGXFSZ unless the signal is ignored; ignored, the write fails with EFBIG like any refused write
// and takes the program's own error path: the message naming the file, nothing reported as saved
// or printed. Every program of the complex calls IgnoreFileSizeSignal first thing in main.
#pragma once

namespace tevra {

// Ignores SIGXFSZ for the whole process from now on; a program started from it inherits that.
void IgnoreFileSizeSignal();

} // namespace tevra
