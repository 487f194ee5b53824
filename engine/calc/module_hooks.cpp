// Empty bodies of the routines that are not built yet (see module_hooks.h).
// Each does nothing: no count, flag or array changes, and no result is made up.
#include "module_hooks.h"

namespace netcalc {

void WRITE_POS(RunContext&) {}
void WRITE_CTP(RunContext&) {}
void WRITE_ZDV(RunContext&) {}
void WRITE_TK(RunContext&) {}
NodePairResult WR_NODEOUT(RunContext&, ByteFile&, int64_t, const NodeOutputs&, int16_t) { return {}; }
void WR_PRIZN(RunContext&, ByteFile&, int64_t, const NodeOutputs&, int16_t) {}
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
// Until the heating-system model is built, a system gives the heat the last
// thermal stage found, whatever the flow (the correction then scales the
// flow by the heat ratio once).
float heatingSystemHeat(RunContext& context, int16_t k, float)
{
    return context.arrays.pab(k).heatingHeat * 1000.0f;
}

} // namespace netcalc
