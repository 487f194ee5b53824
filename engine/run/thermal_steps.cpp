// The thermal stage as the driver calls it: `OBREZ` takes the branches of
// the pass (regular branch ends in the compact numbering, consumer branches
// in the initial one) with the flows of the hydraulic solution, numbers the
// nodes they use, and settles every temperature, the nodes on flow loops
// through the thermal band system; `INFO_AB_ALL` gives every consumer its
// inlet data from those temperatures. The band system is formed and solved
// inside `OBREZ`'s call, so the driver finds no open node left.
#include "engine/calc/thermal/pass_temperatures.h"
#include "engine/run/driver.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/node_slices.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {

// Builds the graph view that the thermal routines work on. It takes the stored pass graph and adds
// three values the stored graph lacks: the outdoor air temperature, the ground temperature and the
// count of source elements. OBREZ and INFO_AB_ALL call it with the same arguments, so both work on
// the same graph.
ThermalGraph ThermalWork::graph(float T_NV, float ground, int16_t sourceElements) const
{
    ThermalGraph g;
    g.begin = begin;
    g.end = end;
    g.regular = regular;
    g.total = total;
    g.flow = flow;
    g.X = X;
    g.element = element;
    g.sourceElements = sourceElements;
    g.consumerOfBranch = consumerOfBranch;
    g.T_NV = T_NV;
    g.groundTemperature = ground;
    return g;
}

namespace {

// Objects are numbered in this order: the npos, nctp, nzdv and ntk objects, then the consumers.
// Consumer k is therefore object f + k - 1, with supply node 2(f + k - 1) - 1 and return node 2(f
// + k - 1). Example: npos 1, ntk 1 and the other counts 0 give f = 3, so consumer 1 has nodes 5
// and 6.
int16_t firstConsumerObject(const RunContext& c)
{
    const LiveCounts& n = c.counts;
    return static_cast<int16_t>(n.npos + n.nctp + n.nzdv + n.ntk + 1);
}

// Counts three elements per main or additional source; for example, 2 main sources and 1
// additional source give 9.
int16_t sourceElements(const RunContext& c)
{
    return static_cast<int16_t>(3 * (c.reading.mainSources + c.reading.additionalSources));
}

// Gives 1-based access, as the pool arrays are numbered: k must lie in 1..size of the span.
template <typename T>
T& at(std::span<T> values, int64_t k)
{
    return values[static_cast<size_t>(k - 1)];
}

// The branches of the pass in initial node numbers, numbered locally.
void buildGraph(RunContext& c, ThermalWork& w)
{
    const BranchArrays b = workingBranchArrays(c);
    const auto compactToInitial = nodeInts(c, NodeInt::initialOfCompact);
    const auto flows = c.pools.reals(c.layout.pass.branchFlows);
    // These counts are taken after dead ends are removed. Branches 1..regular are the regular
    // ones, and branches regular + 1..total are the consumer branches.
    const int16_t regular = c.subscheme.regularAfterDeadEnds, total = c.subscheme.totalAfterDeadEnds;
    const int16_t compactNodes = c.subscheme.compactNodes;
    const auto initial = [&](int16_t node) -> int16_t {
        // A compact node outside 1..compactNodes maps to -1. The local renumbering below never
        // marks -1, so it passes through unchanged.
        return node >= 1 && node <= compactNodes ? at(compactToInitial, node) : int16_t{-1};
    };
    w.begin.clear();
    w.end.clear();
    w.flow.clear();
    w.X.clear();
    w.element.clear();
    w.consumerOfBranch.clear();
    // The ends array holds every branch's begin node in its first capacity entries and its end
    // node capacity entries further on. The last regular branch gets end 0 instead of a translated
    // node.
    for (int k = 1; k <= regular; ++k) {
        const auto j = static_cast<size_t>(k - 1);
        w.begin.push_back(initial(b.ends[j]));
        w.end.push_back(k == regular ? int16_t{0} : initial(b.ends[static_cast<size_t>(b.capacity) + j]));
        w.flow.push_back(flows[j]);
        w.X.push_back(b.C2[j]);
        w.element.push_back(b.elementNumber[j]);
    }
    const int16_t f = firstConsumerObject(c);
    // Consumer branches already carry initial node numbers, so they are not translated. They also
    // get no flow, X or element entry, so those vectors stay regular long. The consumer number
    // assumes v is the return node 2(f + k - 1); for example, f = 3 and v = 6 give 6 / 2 - 3 + 1 =
    // 1.
    for (int k = regular + 1; k <= total; ++k) {
        const auto j = static_cast<size_t>(k - 1);
        const int16_t u = b.ends[j], v = b.ends[static_cast<size_t>(b.capacity) + j];
        w.begin.push_back(u);
        w.end.push_back(v);
        w.consumerOfBranch.push_back(static_cast<int16_t>(v / 2 - f + 1));
    }
    w.regular = regular;
    w.total = total;
    // Local numbers for the nodes the branches use, in initial order.
    w.localOf.assign(static_cast<size_t>(c.nodeCount) + 1, 0);
    // The first pass marks each used node with 1. The second pass replaces the marks with running
    // numbers in ascending initial order, so used nodes 2, 5 and 9 become local nodes 1, 2 and 3.
    // Ends 0 and -1 are never marked and are left as they are.
    for (size_t j = 0; j < w.begin.size(); ++j)
        for (const int16_t n : {w.begin[j], w.end[j]})
            if (n >= 1 && n <= c.nodeCount)
                w.localOf[static_cast<size_t>(n)] = 1;
    w.initialOf.clear();
    for (int16_t n = 1; n <= c.nodeCount; ++n)
        if (w.localOf[static_cast<size_t>(n)] != 0) {
            w.initialOf.push_back(n);
            w.localOf[static_cast<size_t>(n)] = static_cast<int16_t>(w.initialOf.size());
        }
    const auto local = [&](int16_t n) { return n >= 1 && n <= c.nodeCount ? w.localOf[static_cast<size_t>(n)] : n; };
    std::transform(w.begin.begin(), w.begin.end(), w.begin.begin(), local);
    std::transform(w.end.begin(), w.end.end(), w.end.begin(), local);
}

// What the thermal stage needs of every consumer.
std::vector<ConsumerThermalTerms> consumerTerms(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    const auto G_OT = c.pools.reals(t.G_OT), G_VEN = c.pools.reals(t.G_VEN), G_GVS = c.pools.reals(t.G_GVS);
    RunArrays& a = c.arrays;
    std::vector<ConsumerThermalTerms> terms;
    const int consumers = c.counts.npot + c.counts.nobp;
    // Consumers 1..npot are the pot consumers (term.pot is true); the rest up to npot + nobp are
    // the obp ones.
    for (int k = 1; k <= consumers; ++k) {
        ConsumerThermalTerms term;
        const ConsumerRecord& pab = a.pab(k);
        term.pot = k <= c.counts.npot;
        term.G_OT = at(G_OT, k);
        term.G_VEN = at(G_VEN, k);
        term.G_GVS = at(G_GVS, k);
        // phi and phiV are set only for a pot consumer with a positive heating or ventilation
        // load. Otherwise they keep the default of ConsumerThermalTerms.
        if (term.pot && pab.heatingLoad > 0.0f)
            term.phi = a.infot(k).overallFactor;
        if (term.pot && pab.ventilationLoad > 0.0f)
            term.phiV = pab.ventilationFactor;
        const HotWaterRecord& hot = a.infgvs(k);
        term.draw.circulation = hot.circulationFlow;
        term.draw.hotWaterFlow = pab.hotWaterFlow;
        // Index 0 means no record, so the open-draw data and the summed flow are read only for an
        // index of 1 or more.
        if (hot.gvsoIndex >= 1) {
            const OpenHotWaterRecord& open = a.gvso(hot.gvsoIndex);
            term.draw.mark = open.mark;
            term.draw.supplyShare = open.supplyShare;
        }
        if (pab.ctpListIndex >= 1)
            term.draw.summedFlow = a.ctp_list(pab.ctpListIndex).supplyFlow;
        terms.push_back(term);
    }
    return terms;
}

} // namespace

void OBREZ(RunContext& c)
{
    ThermalWork& w = c.thermal;
    buildGraph(c, w);
    const auto n = static_cast<size_t>(w.initialOf.size());
    // Each local node takes its nodal flow, heat and igos value from its initial node.
    const auto NODE_Q = nodeReals(c, NodeReal::NODE_Q), NODE_HEAT = nodeReals(c, NodeReal::NODE_HEAT);
    std::vector<float> G(n), Q(n), Gtmp(n), Qtmp(n);
    std::vector<int16_t> igos(n), counts(n);
    // resize keeps the igos values already stored by initial node and only adds zeros at new
    // positions, so values set before this stage survive it.
    w.igos.resize(static_cast<size_t>(c.nodeCount) + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const int16_t initial = w.initialOf[i];
        G[i] = at(NODE_Q, initial);
        Q[i] = at(NODE_HEAT, initial);
        igos[i] = w.igos[static_cast<size_t>(initial)];
    }
    // Every stage starts with all temperatures 0 and no node settled. The loop at the end reads
    // w.settled and w.temperature as solveTemperatures leaves them.
    w.temperature.assign(n, 0.0);
    w.settled.assign(n, 0);
    std::vector<SourceTemperatures> sources;
    for (const SourceRecord& s : c.arrays.ist.records)
        sources.push_back({s.supplyTemperature, s.makeUpTemperature});
    const std::vector<ConsumerThermalTerms> consumers = consumerTerms(c);
    const ThermalGraph graph = w.graph(c.common.T_NV, c.common.RAZN_T_W_G, sourceElements(c));
    ThermalNodes nodes{G, Q, igos, Gtmp, Qtmp, counts, w.settled, w.temperature};
    // Holds one processed flag per branch, covering both regular and consumer branches.
    std::vector<int16_t> processed(static_cast<size_t>(w.total), 0);
    Protocol bandLog; // kept in memory until the driver reaches `BANDET`
    const ThermalStageResult r = solveTemperatures(graph, sources, consumers, nodes, processed, bandLog, w.initialOf);
    // The band log's text is kept so that BANDET can write it after the driver's progress line.
    w.bandReport = bandLog.written();
    for (const std::string& line : r.consoleLines)
        consoleLine(line);
    // The driver lays out and checks the band system's pool space and writes
    // its progress lines; the system itself is already solved here.
    SubschemeState& s = c.subscheme;
    s.settledNodes = r.settledByFlow;
    s.openNodes = r.openNodes;
    s.lowerWidth = r.lowerWidth;
    s.upperWidth = r.upperWidth;
    // The solver's start node is a local number and is stored as its initial number, or 0 when
    // there is none.
    const int16_t start = r.startNode > 0 ? w.initialOf[static_cast<size_t>(r.startNode - 1)] : int16_t{0};
    s.numbering = {static_cast<int16_t>(n), r.openNodes, s.regularAfterDeadEnds, r.lowerWidth, r.largestDegree, start};
    // Results are stored by initial node. A node outside the pass keeps 0 and is not flagged. A
    // node of the pass left unsettled also keeps 0, but is flagged missing.
    w.nodeTemperatures.assign(static_cast<size_t>(c.nodeCount), 0.0);
    w.temperatureMissing.assign(static_cast<size_t>(c.nodeCount), 0);
    for (size_t i = 0; i < n; ++i) {
        const auto initial = static_cast<size_t>(w.initialOf[i] - 1);
        if (w.settled[i] != 0)
            w.nodeTemperatures[initial] = w.temperature[i];
        else
            w.temperatureMissing[initial] = 1;
    }
}

void BANDET(RunContext& c)
{
    // The report of a zero leading element, line by line without the blank
    // the log puts in front of every line.
    std::string_view report = c.thermal.bandReport;
    // Empty lines inside the report are logged as empty lines. A report that ends with kLineEnd
    // gives no empty last line, because the remainder is then empty. Clearing the report
    // afterwards makes a second call write nothing.
    while (!report.empty()) {
        const size_t end = report.find(kLineEnd);
        const std::string_view line = report.substr(0, end);
        c.log().line({line.substr(line.empty() ? 0 : 1)});
        report = end == std::string_view::npos ? std::string_view{} : report.substr(end + 1);
    }
    c.thermal.bandReport.clear();
}

void INFO_AB_ALL(RunContext& c)
{
    ThermalWork& w = c.thermal;
    // Returns at once when no thermal stage has numbered any nodes yet.
    if (w.initialOf.empty())
        return;
    const ThermalGraph graph = w.graph(c.common.T_NV, c.common.RAZN_T_W_G, sourceElements(c));
    const TableDataSlices& t = c.layout.tableData;
    const auto G_OT = c.pools.reals(t.G_OT), G_VEN = c.pools.reals(t.G_VEN);
    const int16_t f = firstConsumerObject(c);
    RunArrays& a = c.arrays;
    const InflowIndex inflows(graph);
    // Returns the temperature T_SMES mixes at a node and stores the node's inflow. A node not in
    // the pass gives temperature 0 and inflow 0.
    const auto mixed = [&](int16_t initial, double& inflow) {
        inflow = 0;
        const int16_t local = initial >= 1 && initial <= c.nodeCount ? w.localOf[static_cast<size_t>(initial)] : 0;
        return local > 0 ? T_SMES(graph, inflows, local, w.temperature, inflow) : 0.0;
    };
    // Only pot consumers with working 1 get data here; obp consumers are not visited.
    for (int16_t k = 1; k <= c.counts.npot; ++k) {
        ConsumerRecord& pab = a.pab(k);
        if (pab.working != 1)
            continue;
        const auto s = static_cast<int16_t>(2 * (f + k - 1) - 1);
        double Gs = 0, Gr = 0;
        const double ts = mixed(s, Gs), tr = mixed(static_cast<int16_t>(s + 1), Gr);
        a.tec(k) = {static_cast<float>(ts), static_cast<float>(tr), static_cast<float>(Gs), static_cast<float>(Gr)};
        // Loads count only when heatingFlag is 1; otherwise both heats stay 0.
        const float Lh = c.reading.heatingFlag == 1 ? pab.heatingLoad : 0.0f;
        const float Lv = c.reading.heatingFlag == 1 ? pab.ventilationLoad : 0.0f;
        // A central heating point with at least one served consumer gets no heating or ventilation
        // heat of its own.
        const bool serves = pab.ctpListIndex >= 1 && pab.type.starts_with(text_code::kCentralHeatingPoint.view()) &&
                            a.ctp_list(pab.ctpListIndex).servedCount >= 1;
        // Both heats are zeroed on every call, so a consumer that fails the condition below keeps
        // no value from an earlier pass.
        pab.heatingHeat = pab.ventilationHeat = 0;
        if (Lh + Lv > 0.0f && !serves) {
            // In a sequential scheme, the supply temperature is lowered by the hot-water heater's
            // inletDrop. Example: tau 95, indoor 20, G_OT 2 and factor 1 give (95 - 20) * 2 * 1 *
            // 0.001 = 0.15.
            const double tau = pab.sequentialScheme ? ts - a.infgvs(k).inletDrop : ts;
            if (Lh > 0.0f)
                pab.heatingHeat = static_cast<float>((tau - a.infot(k).indoorTemperature) * at(G_OT, k) *
                                                     a.infot(k).overallFactor * 0.001);
            if (Lv > 0.0f)
                pab.ventilationHeat =
                    static_cast<float>((tau - c.common.T_NV) * at(G_VEN, k) * pab.ventilationFactor * 0.001);
        }
        // The difference is the serving object's supply node temperature minus this consumer's
        // supply temperature. That node temperature is 0 when it was flagged missing or lies
        // beyond nodeCount.
        if (pab.servingObject > 0) {
            const auto servingSupply = static_cast<int16_t>(2 * (f + pab.servingObject - 1) - 1);
            const double t =
                servingSupply <= c.nodeCount ? w.nodeTemperatures[static_cast<size_t>(servingSupply - 1)] : 0.0;
            pab.supplyDifferenceToServing = static_cast<float>(t - ts);
        }
    }
}

} // namespace netcalc
