// `RASCHET`, the engine's main routine: prepares the ten tables, clears
// their outputs, reads their inputs, calculates one subscheme per main
// source and writes the results and the run's error code. It returns after
// the finish step; a stop throws RunStop and a fatal file error
// FatalFileError, both without the finish.
#pragma once

#include "engine/run/run_context.h"

#include <optional>
#include <string>

namespace netcalc {

inline constexpr const char* kProtocolFileName = "protocol";

void RASCHET(RunContext& context, const std::optional<std::string>& prefix);

// The run up to the subscheme loop: the start, the table headers, the
// clearing of the outputs, the readers and the master copy of the network
// description. 0 when the network is ready for the loop, 1 when a failure
// sends the run to its finish. Writes to the log as it stands (RASCHET opens
// its file first; without one the lines stay in memory).
int readNetwork(RunContext& context, const std::optional<std::string>& prefix);

// The subscheme loop (subscheme_loop.cpp): 0 when every source was handled,
// 1 when a failure sends the run to its finish.
int runSubschemes(RunContext& context);

// Log helpers shared by the driver's files.
void moduleLine(RunContext& context, std::string_view moduleName);
void tableLine(RunContext& context, std::string_view action, TableId id);
void numberingReport(RunContext& context, const NumberingReport& report);
// One report line: the label padded to 42 characters, the value in 4.
void reportLine(RunContext& context, std::string_view label, int16_t value);

} // namespace netcalc
