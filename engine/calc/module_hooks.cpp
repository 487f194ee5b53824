// Empty bodies of the routines that are not built yet (see module_hooks.h).
// Each does nothing: no count, flag or array changes, and no result is made up.
#include "module_hooks.h"

namespace netcalc {

void RENUMC(RunContext&) {}
void FORKBC(RunContext&) {}
void FORNIC(RunContext&) {}
void RENUMG(RunContext&) {}
void F_KBUP(RunContext&) {}
void F_NSV(RunContext&) {}
void FOKBPM(RunContext&) {}
void FORMQ(RunContext&) {}
void FORMQint(RunContext&) {}
void FORMGT(RunContext&) {}
void FORMGTint(RunContext&) {}
void GALLO(RunContext&) {}
void FORMT(RunContext&) {}

} // namespace netcalc
