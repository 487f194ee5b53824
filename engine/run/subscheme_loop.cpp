// The engine driver's subscheme loop: one subscheme per main source, each
// made of passes with the hydraulic block (matrix, regulator and resistance
// iterations) and the thermal block, the flow correction, and the writing of
// the subscheme's results.
#include "engine/run/driver.h"

#include "engine/calc/hydraulics/hydraulic_solution.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/pool_checks.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {
namespace {

// Iteration limits of the loops.
constexpr int16_t kLastMatrixIterationBeforeStop = 54; // matrices k = 0 .. 55
constexpr int16_t kRegulatorIterationLimit = 100;      // regulator steps r = 0 .. 101
constexpr int16_t kResistanceIterationLimit = 30;      // resistance steps i = 0 .. 31
constexpr int16_t kFlowCorrectionStepLimit = 15;       // corrections s = 0 .. 16
constexpr int16_t kLastPassBeforeCorrection = 2;       // passes 0, 1 and 2

enum class Outcome { done, dropped, failed };

void logModule(RunContext& c, std::string_view name)
{
    moduleLine(c, name);
}

// The four lines of two main sources in one subscheme.
void logTwoMainSources(RunContext& c)
{
    Protocol& log = c.log();
    log.line({text::kTwoSourcesLine1.view()});
    log.line({text::kTwoSourcesLine2.view()});
    log.line({text::kTwoSourcesNames.view(), textPrefix(c.subscheme.sourceName, kObjectNameLength),
              text::kNameClose.view()});
    log.line({text::kTwoSourcesIndent.view(), textPrefix(c.subscheme.otherSourceName, kObjectNameLength),
              text::kNameClose.view()});
}

// A loop that ran out of iterations: the results of its last step are
// written, and the log says that they did not settle.
void limitReached(RunContext& c, std::string_view loop, int limit)
{
    c.log().line({loop, limit, text::kNotSettled.view()});
}

void bandWidthLine(RunContext& c)
{
    c.log().line({text::kBandWidth.view(), c.subscheme.bandWidth});
}

// The matrix loop inside the regulator loop. 1 on a degenerate matrix.
[[gnu::noinline]] int solveWithRegulators(RunContext& c)
{
    LoopCounters& l = c.loops;
    const int16_t n = c.subscheme.reducedNodes;
    l.k = 0;
    l.r = 0;
    // Whether the heads come from an undamped Newton step. A damped step
    // leaves the flows anywhere within the balance rule; once every node is
    // within it, one undamped step from there settles them.
    bool fullStep = false;
    for (;;) {
        for (;;) {
            if (l.k == 0) {
                c.log().line({text::kMatrixIteration.view(), "0"});
                FORM_Y0(c);
            } else {
                c.log().line({text::kMatrixIteration.view(), l.k});
                FORM_YK(c);
            }
            const bool balanced = l.k > 0 && l.balancedEquations == n;
            if (balanced && (fullStep || l.k > kLastMatrixIterationBeforeStop))
                break;
            if (!balanced && l.k > kLastMatrixIterationBeforeStop) {
                limitReached(c, text::kMatrixLimitReached.view(), kLastMatrixIterationBeforeStop + 2);
                break;
            }
            if (balanced)
                UNDAMP_Y(c);
            fullStep = l.k > 0 && (balanced || relaxationFactor(l.k) == 1.0f);
            c.log().line({text::kSolvingSystem.view(), l.balancedEquations});
            if (SOLVE_Y(c) != 0)
                return 1;
            ++l.k;
        }
        logModule(c, "EPSRD");
        EPSRD(c);
        c.log().line({text::kRegulatorIteration.view(), l.r, text::kRegulatorBalanced.view(), l.regulatorsBalanced,
                      text::kOutOf.view(), l.regulatorsAll});
        l.k = 1;
        ++l.regulatorStepsTotal;
        if (l.r > kRegulatorIterationLimit && l.regulatorsBalanced != l.regulatorsAll) {
            limitReached(c, text::kRegulatorLimitReached.view(), kRegulatorIterationLimit + 2);
            l.regulatorsBalanced = l.regulatorsAll;
        }
        if (l.regulatorsBalanced == l.regulatorsAll)
            return 0;
        ++l.r;
    }
}

// Numbering of the reduced scheme, its band, and the hydraulic matrix layout.
int numberReducedScheme(RunContext& c)
{
    logModule(c, "DYRA");
    DYRA(c, NumberingStage::reducedScheme);
    numberingReport(c, c.subscheme.numbering);
    logModule(c, "RENUM");
    RENUM(c);
    bandWidthLine(c);
    logModule(c, "FORNIB");
    FORNIB(c);
    logModule(c, "OPTBAN");
    OPTBAN(c);
    logModule(c, "RENUM");
    RENUM(c);
    bandWidthLine(c);
    logModule(c, "FORMG");
    FORMG(c);
    return CHK_POOLS(c.tables, c.layout.layHydraulicMatrix(c.subscheme.reducedNodes, c.subscheme.bandWidth));
}

void saveBranchFlows(RunContext& c)
{
    const auto flows = c.pools.reals(c.layout.pass.branchFlows);
    const auto saved = c.pools.reals(c.layout.pass.savedFlows);
    std::copy(flows.begin(), flows.end(), saved.begin());
}

// The hydraulic block with its resistance loop. Kept out of line, as is
// prepareNumbering, so that a profile counts the hydraulic solution by name
// (tools/benchmark/netcalc_epanet_benchmark.py).
[[gnu::noinline]] int hydraulicBlock(RunContext& c)
{
    LoopCounters& l = c.loops;
    for (;;) {
        logModule(c, "SKRUT");
        SKRUT(c);
        reportLine(c, text::kNodesBefore, c.subscheme.compactNodes);
        reportLine(c, text::kNodesFolded, c.subscheme.reducedNodes);
        if (c.subscheme.reducedNodes > 0) {
            if (numberReducedScheme(c) != 0 || solveWithRegulators(c) != 0)
                return 1;
            for (int twice = 0; twice < 2; ++twice) {
                logModule(c, "RENUM");
                RENUM(c);
            }
        }
        logModule(c, "RASKRU");
        RASKRU(c);
        saveBranchFlows(c);
        if (c.common.modeCode == kModeDesign)
            return 0;
        logModule(c, "CHECK_SOPR1");
        CHECK_SOPR1(c);
        c.log().line({text::kResistanceIteration.view(), l.i, text::kResistanceBalanced.view(), l.resistancesBalanced,
                      text::kOutOf.view(), l.resistancesAll});
        if (l.resistancesBalanced != l.resistancesAll && l.i > kResistanceIterationLimit)
            limitReached(c, text::kResistanceLimitReached.view(), kResistanceIterationLimit + 2);
        if (l.resistancesBalanced == l.resistancesAll || l.i > kResistanceIterationLimit) {
            l.i = 0;
            return 0;
        }
        ++l.i;
        INDZER(c);
        FORKBU(c);
    }
}

// The thermal block. Most of its steps are only logged: the inflow counts,
// the heat terms, the thermal numbering of the open nodes, the balances of
// the band system (`GALLO`) and their write-back (`FORMT`) are all part of
// `OBREZ`'s call (thermal_steps.cpp), so `F_KBUP`, `F_NSV`, `FOKBPM`,
// `FORMQ`, `FORMQint`, `RENUMC`, `FORMGT`, `FORKBC`, `FORNIC`, `FORMGTint`,
// `GALLO`, `FORMT` and `RENUMG` leave their protocol lines and nothing else.
int thermalBlock(RunContext& c)
{
    logModule(c, "F_KBUP");
    logModule(c, "F_NSV");
    logModule(c, "teplo_ab");
    teplo_ab(c);
    logModule(c, "FOKBPM");
    c.log().line({text::kFormQ.view()});
    c.log().line({text::kFormQint.view()});
    logModule(c, "OBREZ");
    OBREZ(c);
    if (c.subscheme.openNodes > 0) {
        logModule(c, "DYRA");
        DYRA(c, NumberingStage::thermal);
        numberingReport(c, c.subscheme.numbering);
        for (std::string_view name : {"RENUMC", "FORMGT", "FORKBC", "FORNIC"})
            logModule(c, name);
        logModule(c, "OPTBAN");
        OPTBAN(c);
        logModule(c, "RENUMC");
        c.log().line({text::kFormGtG.view()});
        for (std::string_view line : {text::kFormGtQ.view(), text::kFormGtGtmp.view(), text::kFormGtQtmp.view()})
            for (int twice = 0; twice < 2; ++twice)
                c.log().line({line});
        for (int twice = 0; twice < 2; ++twice)
            c.log().line({text::kFormGtInt.view()});
        const SubschemeState& s = c.subscheme;
        if (CHK_POOLS(c.tables, c.layout.layThermalMatrix(s.openNodes, s.lowerWidth, s.upperWidth)) != 0)
            return 1;
        c.log().line({text::kGallo.view()});
        c.log().line({text::kBandet.view()});
        BANDET(c);
        logModule(c, "FORMT");
    }
    for (int twice = 0; twice < 2; ++twice)
        logModule(c, "RENUMG");
    logModule(c, "F_KBUP");
    logModule(c, "INFO_AB_ALL");
    INFO_AB_ALL(c);
    return 0;
}

// Dead ends, the pass layout and the numbering of the pass (out of line: see
// hydraulicBlock).
[[gnu::noinline]] Outcome prepareNumbering(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    logModule(c, "TUPIC");
    s.removedRegular = 0;
    s.removedTotal = 0;
    TUPIC(c);
    logModule(c, "KOLREG");
    KOLREG(c);
    s.regularAfterDeadEnds = static_cast<int16_t>(s.regularAfterCutoff - s.removedRegular);
    s.totalAfterDeadEnds = static_cast<int16_t>(s.totalAfterCutoff - s.removedTotal);
    if (s.totalAfterDeadEnds <= 1)
        return Outcome::dropped; // only the closure branch is left
    // The working area keeps the stride NB for its per-branch arrays, so the
    // branches that are left need no closing up before the pass layout.
    if (CHK_POOLS(c.tables,
                  c.layout.layPass(s.totalAfterDeadEnds, s.regularAfterDeadEnds, c.nodeCount, c.wideCounts)) != 0)
        return Outcome::failed;
    c.pools.clearInts(c.layout.pass.branchEnds.end());
    logModule(c, "INDZER");
    INDZER(c);
    // The incidence arrays are laid out and checked before `FORKBU` fills
    // them, so a network too large for them is refused, never overrun.
    if (CHK_POOLS(c.tables, c.layout.layIncidence(c.nodeCount)) != 0)
        return Outcome::failed;
    logModule(c, "FORKBU");
    FORKBU(c);
    logModule(c, "DYRA");
    DYRA(c, NumberingStage::pass);
    numberingReport(c, s.numbering);
    if (CHK_POOLS(c.tables, c.layout.layNumbering(c.nodeCount, s.numbering.largestDegree, s.compactNodes)) != 0)
        return Outcome::failed;
    logModule(c, "RENUM");
    RENUM(c);
    return Outcome::done;
}

// Pass control: true when another pass follows.
bool nextPass(RunContext& c)
{
    LoopCounters& l = c.loops;
    if (l.pass < kLastPassBeforeCorrection) {
        ++l.pass;
        return true;
    }
    if (c.common.modeCode != kModeDesign || c.common.flowCorrection == 0)
        return false;
    c.log().line({text::kFlowCorrection.view()});
    G_correct(c);
    c.log().line({text::kCorrectionStep.view(), l.s, text::kCorrectionAll.view(), l.nall, text::kCorrectionGood.view(),
                  l.ngood});
    if (l.nall <= l.ngood || l.s > kFlowCorrectionStepLimit)
        return false;
    ++l.s;
    l.pass = 1;
    return true;
}

// The passes of one subscheme.
Outcome runPasses(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    c.loops.s = 0;
    c.loops.pass = 0;
    do {
        copyBranchArrays(subschemeBranchArrays(c), workingBranchArrays(c), s.regularAfterCutoff, s.totalAfterCutoff);
        logModule(c, "rash_ab");
        rash_ab(c);
        logModule(c, "rash_obp");
        rash_obp(c);
        const Outcome prepared = prepareNumbering(c);
        if (prepared != Outcome::done)
            return prepared;
        if (hydraulicBlock(c) != 0 || thermalBlock(c) != 0)
            return Outcome::failed;
    } while (nextPass(c));
    return Outcome::done;
}

// Writing the results of one subscheme.
void writeSubscheme(RunContext& c)
{
    if (c.IERR() == error_code::kMissingField)
        return;
    const std::array<std::pair<TableId, void (*)(RunContext&)>, 8> writers = {{
        {TableId::pos, WRITE_POS},
        {TableId::ctp, WRITE_CTP},
        {TableId::zdv, WRITE_ZDV},
        {TableId::tk, WRITE_TK},
        {TableId::pot, WRITE_POT},
        {TableId::obp, WRITE_OBP},
        {TableId::nas, WRITE_NAS},
        {TableId::krd, WRITE_KRD},
    }};
    for (const auto& [id, write] : writers) {
        tableLine(c, text::kWritingTable, id);
        write(c);
    }
    if (c.IERR() != error_code::kNone)
        return;
    tableLine(c, text::kWritingTable, TableId::uch);
    WRITE_UCH(c);
}

// Cut-off, the second-source check, the consumers and the subscheme copy.
Outcome prepareSubscheme(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    copyBranchArrays(masterBranchArrays(c), workingBranchArrays(c), c.regularBranches, c.totalBranches);
    logModule(c, "ZADVIG");
    ZADVIG(c);
    s.regularAfterCutoff = static_cast<int16_t>(c.regularBranches - s.removedRegular);
    s.totalAfterCutoff = static_cast<int16_t>(c.totalBranches - s.removedTotal);
    CHK_ISTOCH(c);
    if (s.secondMainSource != 0) {
        c.IERR() = error_code::kTwoMainSources;
        logTwoMainSources(c);
        return Outcome::failed;
    }
    logModule(c, "AB_RAB");
    AB_RAB(c);
    logModule(c, "Sub_Abon");
    Sub_Abon(c);
    logModule(c, "Ab_POSL_SH");
    Ab_POSL_SH(c);
    if (CHK_POOLS(c.tables,
                  c.layout.laySubscheme(s.totalAfterCutoff, s.regularAfterCutoff, c.wideCounts, c.wideSizes)) != 0)
        return Outcome::failed;
    copyBranchArrays(workingBranchArrays(c), subschemeBranchArrays(c), s.regularAfterCutoff, s.totalAfterCutoff);
    return Outcome::done;
}

} // namespace

int runSubschemes(RunContext& c)
{
    const char additional = text_code::kAdditionalSource.view()[0];
    for (int16_t isrc = 1; isrc <= c.counts.npos; ++isrc) {
        c.subscheme = SubschemeState{};
        c.subscheme.isrc = isrc;
        const SourceRecord& source = c.arrays.ist(isrc);
        if (source.kind[0] == additional)
            continue;
        c.subscheme.sourceName = source.name;
        c.subscheme.sourceHead = source.head;
        const Outcome prepared = prepareSubscheme(c);
        if (prepared == Outcome::failed)
            return 1;
        const Outcome passes = runPasses(c);
        if (passes == Outcome::failed)
            return 1;
        if (passes == Outcome::dropped)
            continue;
        writeSubscheme(c);
    }
    return 0;
}

} // namespace netcalc
