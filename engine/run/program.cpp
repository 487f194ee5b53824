// The program's set-up and one run (program.h).
#include "engine/run/program.h"

#include "engine/run/driver.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/fatal_exit_flush.h"
#include "engine/tables/fp_guard.h"
#include "engine/tables/run_errors.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

namespace netcalc {

namespace {

// One run; returns the exit status.
int runEngine(RunContext& context, const std::optional<std::string>& prefix)
{
    try {
        RASCHET(context, prefix);
    } catch (const RunStop& stop) {
        consoleLine(stop.consoleText().empty() ? std::string(text::kStopTerminated.view()) : stop.consoleText());
    } catch (const FatalFileError& error) {
        std::fprintf(stderr, "netcalc: fatal file error: %s\n", error.what());
        return exit_status::kFatalError;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "netcalc: fatal error: %s\n", error.what());
        return exit_status::kFatalError;
    }
    return exit_status::kNormal;
}

} // namespace

int prepareProgram()
{
    if (!enableFloatingPointTraps()) {
        std::fputs("netcalc: cannot enable floating-point traps\n", stderr);
        return exit_status::kStartupFailure;
    }
    if (!flushPendingWritesOnTermination()) {
        std::fputs("netcalc: cannot handle the signals that end it\n", stderr);
        return exit_status::kStartupFailure;
    }
    return 0;
}

int runProgramOnce(const std::optional<std::string>& prefix)
{
    std::unique_ptr<RunContext> context;
    try {
        context = std::make_unique<RunContext>();
    } catch (const std::bad_alloc&) {
        std::fputs("netcalc: not enough memory to start\n", stderr);
        return exit_status::kStartupFailure;
    }
    forgetLostWrites();
    const int status = runEngine(*context, prefix);
    // The log and the common-data table may still hold writes after a stop
    // or an error; they go to their files here, and a failure to write them
    // is no success.
    context.reset();
    if (writesWereLost())
        return exit_status::kFatalError;
    return status;
}

} // namespace netcalc
