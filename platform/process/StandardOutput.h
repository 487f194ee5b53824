// The standard output of a program that prints its results (a report, a dump, one line per
// command). A write to it can fail like any other (a full disk, a file size limit, "/dev/full", a
// closed pipe's reader gone quiet): the C library then drops the text and only remembers the
// error, and a program that ends without asking exits 0 with its results lost. Such a program
// ends through FinishStandardOutput, which asks, says a failure on standard error and makes the
// exit status say it too.
#pragma once

#include <string_view>

namespace tevra {

// The exit status of a program that did its work but lost what it printed (where it would
// otherwise end with 0).
inline constexpr int kLostOutputStatus = 1;

// Flushes what the program printed so far (through stdio or std::cout); false when a write of it
// failed, now or before. The reason of the first failure is kept for FinishStandardOutput. For a
// program that flushes as it goes (a line per command).
bool FlushStandardOutput();

// The end of such a program: flushes and closes the standard output. When any of its writes or
// its close failed, says so on standard error ("<program>: cannot write the standard output",
// then ": <reason>" where the system gave one to the flush that met the refusal; a refusal inside
// a long output leaves stdio only its error flag) and returns kLostOutputStatus, or `status` when
// that already says a failure; otherwise returns `status`.
int FinishStandardOutput(std::string_view program, int status);

} // namespace tevra
