// netcalc run on many table sets in one process (the mutation test's driver):
//     netcalc_batch <list file>
// Each line of the list: the file for the run's standard error, the directory to run in (where
// "protocol" goes) and the table path prefix, TAB-separated (tools/testsupport/CommandBatch.h).
// Every run is netcalc's own (engine/run/program.h); a fatal arithmetic error ends the process
// with netcalc's status, as it ends netcalc.
#include "engine/run/program.h"
#include "tools/testsupport/CommandBatch.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: netcalc_batch <list file>\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "netcalc_batch: cannot read " << argv[1] << "\n";
        return 2;
    }
    if (const int failed = netcalc::prepareProgram(); failed != 0) {
        return failed;
    }
    return tevra::testing::runCommandBatch(list, [](const std::vector<std::string>& arguments) {
        if (arguments.size() != 2 || ::chdir(arguments[0].c_str()) != 0) {
            std::perror("netcalc_batch: a run needs its directory and table prefix");
            return 2;
        }
        return netcalc::runProgramOnce(arguments[1]);
    });
}
