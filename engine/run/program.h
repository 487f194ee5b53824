// The program netcalc apart from its `main`: the process's set-up and one run to its exit
// status, so that a test driver runs many table sets in one process exactly as netcalc runs one.
// Exit status: 0 after a normal end or a stop, 1 after a fatal file or arithmetic error (message
// on standard error), 255 when it cannot start. A fatal arithmetic error ends the process at once
// with status 1 (see engine/tables/fp_guard.h).
#pragma once

#include <optional>
#include <string>

namespace netcalc {

// Enables the floating-point traps and the handlers of the signals that end the process;
// 0 when done, else the start-up failure status (the reason on standard error).
int prepareProgram();

// One run on the tables of `prefix` (the current directory's without it), with a run context of
// its own; the log "protocol" goes to the current directory.
int runProgramOnce(const std::optional<std::string>& prefix);

} // namespace netcalc
