// netcalc: the console calculation engine. Its only argument is the table
// path prefix of a scheme (directory and scheme code, ending where the table
// suffix begins); without it the tables of the current directory are used.
// Exit status: 0 after a normal end or a stop, 1 after a fatal file or
// arithmetic error (message on standard error) or when a console line could
// not be written, 255 when it cannot start.
#include "engine/run/program.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    using namespace netcalc;
    if (const int failed = prepareProgram(); failed != 0)
        return failed;
    // A console line lost on the way out (why the run stopped, say) is said, and the run failed.
    return tevra::FinishStandardOutput("netcalc",
                                       runProgramOnce(argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt));
}
