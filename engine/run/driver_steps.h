// The steps the driver calls at the places where the run needs them: each
// takes the run context and hands plain views to a worker in table_io/
// (readers and writers) or calc/ (calculation modules). The adapters live in
// the run/*_steps.cpp files named after their family; engine/README.md maps
// every step to its adapter and worker.
#pragma once

#include "engine/run/run_context.h"

namespace netcalc {

// Readers of the object tables and the sections; 0 read, 1 a locator failed.
int READ_POS(RunContext& context);
int READ_CTP(RunContext& context);
int READ_ZDV(RunContext& context);
int READ_POT(RunContext& context);
int READ_OBP(RunContext& context);
int READ_NAS(RunContext& context);
int READ_KRD(RunContext& context);
int READ_UCH(RunContext& context);

// Writers of one subscheme's results.
void WRITE_POS(RunContext& context);
void WRITE_CTP(RunContext& context);
void WRITE_ZDV(RunContext& context);
void WRITE_TK(RunContext& context);
void WRITE_POT(RunContext& context);
void WRITE_OBP(RunContext& context);
void WRITE_NAS(RunContext& context);
void WRITE_KRD(RunContext& context);
void WRITE_UCH(RunContext& context);

// Topology, cut-off and consumers of a subscheme.
void ZADVIG(RunContext& context);
void CHK_ISTOCH(RunContext& context);
void AB_RAB(RunContext& context);
void Sub_Abon(RunContext& context);
void Ab_POSL_SH(RunContext& context);
void rash_ab(RunContext& context);
void rash_obp(RunContext& context);
void TUPIC(RunContext& context);
void KOLREG(RunContext& context);

// Numbering and band reduction.
enum class NumberingStage { pass, reducedScheme, thermal };
void INDZER(RunContext& context);
void FORKBU(RunContext& context);
void DYRA(RunContext& context, NumberingStage stage);
void RENUM(RunContext& context);
void FORNIB(RunContext& context);
void OPTBAN(RunContext& context);
void FORMG(RunContext& context);

// Hydraulic solution with regulator and resistance steps.
void SKRUT(RunContext& context);
void FORM_Y0(RunContext& context);
void FORM_YK(RunContext& context);
void UNDAMP_Y(RunContext& context); // the last `FORM_YK`'s system made an undamped Newton step
int SOLVE_Y(RunContext& context);   // 0 solved, 1 degenerate matrix (error code 2)
void EPSRD(RunContext& context);
void RASKRU(RunContext& context);
void CHECK_SOPR1(RunContext& context);

// Thermal stage (the thermal block's other steps are only logged: their work
// is part of `OBREZ`, see subscheme_loop.cpp).
void teplo_ab(RunContext& context);
void OBREZ(RunContext& context);
void BANDET(RunContext& context);
void INFO_AB_ALL(RunContext& context);

// Flow correction.
void G_correct(RunContext& context);

} // namespace netcalc
