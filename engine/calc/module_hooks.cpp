// Empty bodies of the routines that are not built yet (see module_hooks.h).
// Each does nothing: no count, flag or array changes, and no result is made up.
#include "module_hooks.h"

namespace netcalc {

void WRITE_POS(RunContext&) {}
void WRITE_CTP(RunContext&) {}
void WRITE_ZDV(RunContext&) {}
void WRITE_TK(RunContext&) {}
void WRITE_POT(RunContext&) {}
void WRITE_OBP(RunContext&) {}
void WRITE_NAS(RunContext&) {}
void WRITE_KRD(RunContext&) {}
void WRITE_UCH(RunContext&) {}
void ZADVIG(RunContext&) {}
void CHK_ISTOCH(RunContext&) {}
void AB_RAB(RunContext&) {}
void Sub_Abon(RunContext&) {}
void Ab_POSL_SH(RunContext&) {}
void rash_ab(RunContext&) {}
void rash_obp(RunContext&) {}
void TUPIC(RunContext&) {}
void KOLREG(RunContext&) {}
void INDZER(RunContext&) {}
void FORKBU(RunContext&) {}
void DYRA(RunContext&, NumberingStage) {}
void RENUM(RunContext&) {}
void FORNIB(RunContext&) {}
void OPTBAN(RunContext&) {}
void FORMG(RunContext&) {}
void RENUMC(RunContext&) {}
void FORKBC(RunContext&) {}
void FORNIC(RunContext&) {}
void RENUMG(RunContext&) {}
void SKRUT(RunContext&) {}
void FORM_Y0(RunContext&) {}
void FORM_YK(RunContext&) {}
int SOLVE_Y(RunContext&) { return 0; }
void EPSRD(RunContext&) {}
void RASKRU(RunContext&) {}
void CHECK_SOPR1(RunContext&) {}
void F_KBUP(RunContext&) {}
void F_NSV(RunContext&) {}
void teplo_ab(RunContext&) {}
void FOKBPM(RunContext&) {}
void FORMQ(RunContext&) {}
void FORMQint(RunContext&) {}
void OBREZ(RunContext&) {}
void FORMGT(RunContext&) {}
void FORMGTint(RunContext&) {}
void GALLO(RunContext&) {}
void BANDET(RunContext&) {}
void FORMT(RunContext&) {}
void INFO_AB_ALL(RunContext&) {}
void G_correct(RunContext&) {}

} // namespace netcalc
