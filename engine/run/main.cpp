// netcalc: the console calculation engine. Its only argument is the table
// path prefix of a scheme (directory and scheme code, ending where the table
// suffix begins); without it the tables of the current directory are used.
// Exit status: 0 after a normal end or a stop, 1 after a fatal file or
// arithmetic error (message on standard error), 255 when it cannot start.
#include "engine/run/driver.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/fatal_exit_flush.h"
#include "engine/tables/fp_guard.h"
#include "engine/tables/run_errors.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

namespace {

// One run; returns the exit status.
int runEngine(netcalc::RunContext& context, const std::optional<std::string>& prefix)
{
    using namespace netcalc;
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

int main(int argc, char** argv)
{
    using namespace netcalc;
    std::unique_ptr<RunContext> context;
    try {
        context = std::make_unique<RunContext>();
    } catch (const std::bad_alloc&) {
        std::fputs("netcalc: not enough memory to start\n", stderr);
        return exit_status::kStartupFailure;
    }
    if (!enableFloatingPointTraps()) {
        std::fputs("netcalc: cannot enable floating-point traps\n", stderr);
        return exit_status::kStartupFailure;
    }
    const std::optional<std::string> prefix = argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt;
    const int status = runEngine(*context, prefix);
    // The log and the common-data table may still hold writes after a stop
    // or an error; they go to their files here, and a failure to write them
    // is no success.
    context.reset();
    if (writesWereLost())
        return exit_status::kFatalError;
    return status;
}
