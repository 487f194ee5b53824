// dbfutil: a small command over the table engine, for tests, fixture
// builders and anyone who needs to look into a scheme's table set.
//
//   dbfutil create <table> NAME:TYPE:LEN[:DEC]... [--tag 'NAME|KEY[|FILTER[|U][|D]]']...
//   dbfutil append <table> [VALUE...]       one row; without values, one row
//                                            per line of standard input, TAB-separated;
//                                            another process's lock refuses the first
//                                            row (nothing appended), the later rows
//                                            wait for it, saying so
//   dbfutil structure <table>               NAME TYPE LEN DEC per field
//   dbfutil tags <table>                    NAME|KEY|FILTER|U|D per tag
//   dbfutil dump <table> [TAG]              recno, flag and raw fields, '|'-separated
//   dbfutil seek <table> TAG KEY            the records whose key begins with KEY
//   dbfutil delete <table> RECNO            sets the deletion mark
//   dbfutil pack <table>
//   dbfutil reindex <table> [--template TEMPLATE]
//                                            rebuilds the tags; with a template (a
//                                            table of the same structure, or a
//                                            directory holding one whose name ends
//                                            the table's name, such as the product's
//                                            PROJECT directory) the tags are taken
//                                            from the template's index, so a damaged
//                                            or missing .cdx is made anew
//   dbfutil check <table>                   the table file (records beyond the
//                                            header's count, a cut record) and the index
//   dbfutil lock <table> SECONDS            holds the file lock (lock tests)
//
// --no-index (any command but reindex): opens the table without its index,
// so a table whose .cdx is damaged can still be read.
//
// Text is passed through as raw bytes. Exit status 0 on success, 1 on an
// engine error (its code and text on standard error) or when what it printed
// could not be written (said on standard error), 2 on bad usage.
#include "tools/dbfutil/dbfutil_commands.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    if (argc < 3)
        return print_dbfutil_usage();
    std::vector<std::string> args(argv + 3, argv + argc);
    // What a command printed and lost on the way out (a full disk, a file size limit) is said, and
    // the run failed.
    return tevra::FinishStandardOutput("dbfutil", run_dbfutil_command(argv[1], argv[2], args));
}
