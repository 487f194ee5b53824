// Floating-point trap set-up and the fatal arithmetic error handler.
#include "engine/tables/fp_guard.h"

#include "engine/tables/engine_messages.h"
#include "engine/tables/fatal_exit_flush.h"

#include <cfenv>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace netcalc {
namespace {

constexpr int kFatalTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void writeText(const char* text)
{
    // Only async-signal-safe calls here.
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void onArithmeticError(int, siginfo_t* info, void*)
{
    writeText("netcalc: fatal arithmetic error: ");
    switch (info ? info->si_code : 0) {
    case FPE_FLTINV:
        writeText("invalid floating-point operation");
        break;
    case FPE_FLTDIV:
        writeText("floating-point division by zero");
        break;
    case FPE_FLTOVF:
        writeText("floating-point overflow");
        break;
    case FPE_INTDIV:
        writeText("integer division by zero");
        break;
    case FPE_INTOVF:
        writeText("integer overflow");
        break;
    default:
        writeText("floating-point exception");
        break;
    }
    writeText("\n");
    // What the run wrote before the error stays in the tables and the log,
    // as if each field and line had gone to its file the moment it was written.
    flushPendingWritesBeforeFatalExit();
    ::_exit(exit_status::kFatalError);
}

} // namespace

bool enableFloatingPointTraps()
{
    struct sigaction action {};
    action.sa_sigaction = onArithmeticError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGFPE, &action, nullptr) != 0)
        return false;
    std::feclearexcept(FE_ALL_EXCEPT);
    return ::feenableexcept(kFatalTraps) != -1;
}

FloatingPointTrapsPaused::FloatingPointTrapsPaused() : enabled_(::fegetexcept())
{
    ::fedisableexcept(FE_ALL_EXCEPT);
}

FloatingPointTrapsPaused::~FloatingPointTrapsPaused()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (enabled_ > 0)
        ::feenableexcept(enabled_);
}

} // namespace netcalc
