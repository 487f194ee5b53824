// dbfutil's commands run many times in one process (the mutation test's driver):
//     dbfutil_batch <list file>
// Each line of the list: the file for the run's standard error, the command, the table and the
// command's arguments, TAB-separated (tools/testsupport/CommandBatch.h).
#include "tools/dbfutil/dbfutil_commands.h"
#include "tools/testsupport/CommandBatch.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: dbfutil_batch <list file>\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "dbfutil_batch: cannot read " << argv[1] << "\n";
        return 2;
    }
    return tevra::testing::runCommandBatch(list, [](const std::vector<std::string>& arguments) {
        if (arguments.size() < 2) {
            return print_dbfutil_usage();
        }
        return run_dbfutil_command(arguments[0], arguments[1], {arguments.begin() + 2, arguments.end()});
    });
}
