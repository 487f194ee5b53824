/* The reference solver's side of netcalc_epanet_benchmark.py: one whole
 * process that solves the hydraulics of one network, as netcalc does for its
 * table set. It creates a project, opens the network, solves the hydraulics
 * and closes, through the toolkit of EPANET built from its released sources
 * (the benchmark builds the library and this program at benchmark time).
 *
 *   epanet_solve NETWORK.inp REPORT.rpt OUTPUT.out
 */
#include <stdio.h>

#include "epanet2_2.h"

static int failed(const char* call, int code)
{
    if (code > 100) /* codes up to 100 are warnings */
        fprintf(stderr, "epanet_solve: %s returned EPANET error %d\n", call, code);
    return code > 100;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fputs("usage: epanet_solve NETWORK.inp REPORT.rpt OUTPUT.out\n", stderr);
        return 2;
    }
    EN_Project project = NULL;
    if (failed("EN_createproject", EN_createproject(&project)))
        return 1;
    const int status = failed("EN_open", EN_open(project, argv[1], argv[2], argv[3])) ||
                       failed("EN_solveH", EN_solveH(project)) || failed("EN_close", EN_close(project));
    EN_deleteproject(project);
    return status;
}
