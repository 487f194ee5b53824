// The thermal band system: coefficient rules, numbering of the open nodes,
// the balances, the band elimination and the write-back.
#include "engine/calc/thermal/thermal_band.h"

#include "engine/calc/network/hydraulic_network.h"
#include "engine/calc/network/renumbering.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// K multiplies every flow in the balances.
constexpr double K = 1000.0;
// Temperatures in °C of the open-draw rules: the circulation water comes
// back 8 °C below the supply, the heating return of the draw's share at 18.
constexpr double kCirculationDrop = 8.0;
constexpr double kDrawReturnTemperature = 18.0;

// Nodes are numbered from 1; the helper maps node n to element n − 1.
template <typename T>
T& node(std::span<T> values, int16_t n)
{
    return values[static_cast<size_t>(n - 1)];
}

// The terms are {off, diag, rhs}: β·Wc·K couples the upstream row, −β·Wc·K goes on the diagonal,
// and 8·Wc·K is the circulation drop on the right-hand side.
BranchTerms negativeCodeTerms(const ConsumerThermalTerms& c)
{
    const double beta = c.draw.supplyShare, Wc = c.draw.circulation;
    return {beta * Wc * K, -beta * Wc * K, kCirculationDrop * Wc * K};
}

// The terms of an unmarked consumer branch into its downstream row.
void plainConsumer(const ConsumerThermalTerms& c, double w, int64_t rowU, int64_t rowV, ThermalBand& band)
{
    // A consumer without pot only takes K·|w| out of the balance of its upstream node. For w > 0
    // it lowers rowU's diagonal by K·w; otherwise it adds K·w, which is negative, to rowV's
    // diagonal.
    if (!c.pot) {
        if (w > 0.0)
            band.element(rowU, rowU) -= K * w;
        else
            band.element(rowV, rowV) += K * w;
        return;
    }
    // With pot, the downstream row is chosen by the sign of w. It gets the pass-through term from
    // the other end, and the total on its own diagonal.
    const int64_t row = w > 0.0 ? rowU : rowV, other = w > 0.0 ? rowV : rowU;
    band.element(row, other) += K * c.passThrough();
    band.element(row, row) -= K * c.total();
}

} // namespace

// The pipe balance is (1 − c)·e·T_up − e·T_down − c·ts·e = 0, stored as {off, diag, rhs}. In it, e
// is the water that actually arrives.
BranchTerms GALLO_COEF1(const OpenDrawTerms& draw, float F, double c, double ts)
{
    const double flow = std::fabs(static_cast<double>(F));
    double e = K * flow; // the water of the pipe that reaches the node
    // Unless the mark is 'Y', the pipe gives up its proportional share of the drawn water. For
    // example, |F| = 4, summedFlow = 8, hotWaterFlow = 2 and β = 0.5 give e = K·(4 − 0.5·2·4/8) =
    // 3500.
    if (draw.mark != 'Y' && draw.summedFlow > 0.0f)
        e = K * (flow - (1 - draw.supplyShare) * draw.hotWaterFlow * flow / draw.summedFlow);
    // Both rules are a pipe balance: the water e enters cooled by c towards ts.
    return {(1 - c) * e, -e, -c * ts * e};
}

BranchTerms GALLO_COEF2(int16_t igos, const ConsumerThermalTerms& c, float T_NV, bool& delivered)
{
    // delivered starts true and is cleared only in the cases that fall back to the plain consumer
    // terms in formBandBalances.
    delivered = true;
    if (igos < 0)
        return negativeCodeTerms(c);
    const double beta = c.draw.supplyShare, Wc = c.draw.circulation;
    const double F0 = (1 - beta) * c.draw.hotWaterFlow;
    const double Gh = static_cast<double>(c.G_OT) + c.G_VEN;
    if (!c.pot) {
        delivered = false;
        return {};
    }
    if (c.draw.mark != 'N') {
        // For marks other than 'N', a draw F0 smaller than the circulation plus the heating and
        // ventilation flow cannot be covered. The branch then falls back to the plain terms.
        if (Wc + Gh > F0) {
            delivered = false;
            return {};
        }
        return {Gh * (1 - c.phi) * K + K * Wc * beta, -(beta * Wc + Gh) * K,
                kCirculationDrop * K * Wc - kDrawReturnTemperature * K * c.phi * Gh};
    }
    // When heating plus ventilation flow is zero, the heating share ψ = G_OT/Gh would divide by
    // zero. The circulation-only terms are used instead.
    if (Gh == 0.0)
        return negativeCodeTerms(c);
    const double psi = c.G_OT / Gh;
    // The draw F0 is split between ventilation and heating by ψ. Each part leaves cooled by its
    // own φ factor, and the ventilation part picks up T_NV·φV.
    return {K * Wc * beta + K * (c.G_VEN - F0 * (1 - psi)) * (1 - c.phiV) + K * (c.G_OT - F0 * psi) * (1 - c.phi),
            -(beta * Wc + Gh - F0) * K,
            kCirculationDrop * K * Wc + K * F0 * (1 - psi) * T_NV * c.phiV +
                kDrawReturnTemperature * K * c.phi * psi * F0};
}

ThermalNumbering numberOpenNodes(const ThermalGraph& graph, const ThermalNodes& nodes,
                                 std::span<const int16_t> processed)
{
    ThermalNumbering numbering;
    const int16_t count = nodes.count();
    // Compact the open nodes to 1..n.
    std::vector<int16_t> compactOf(static_cast<size_t>(count) + 1, 0), nodeOfCompact(1, 0);
    for (int16_t n = 1; n <= count; ++n)
        if (node(nodes.settled, n) == 0) {
            nodeOfCompact.push_back(n);
            compactOf[static_cast<size_t>(n)] = static_cast<int16_t>(nodeOfCompact.size() - 1);
        }
    const auto n = static_cast<int16_t>(nodeOfCompact.size() - 1);
    numbering.n = n;
    numbering.rowOf.assign(static_cast<size_t>(count) + 1, 0);
    if (n == 0)
        return numbering;
    // Edges: the branches left unprocessed between two open nodes.
    std::vector<std::pair<int16_t, int16_t>> edges;
    for (int j = 1; j <= graph.total; ++j) {
        // Processed branches, branches outside the pass, and branch number graph.regular are left
        // out of the graph.
        if (processed[static_cast<size_t>(j - 1)] != 0 || !graph.inPass(j) || j == graph.regular)
            continue;
        const int16_t a = compactOf[static_cast<size_t>(graph.B(j))], b = compactOf[static_cast<size_t>(graph.E(j))];
        // A branch with both ends on the same open node adds no coupling, so it gives no edge.
        if (a > 0 && b > 0 && a != b)
            edges.emplace_back(a, b);
    }
    std::vector<int16_t> degrees(static_cast<size_t>(n), 0), starts(static_cast<size_t>(n) + 1, 0);
    for (const auto& [a, b] : edges) {
        ++degrees[static_cast<size_t>(a - 1)];
        ++degrees[static_cast<size_t>(b - 1)];
    }
    // The adjacency uses compressed rows: node k's neighbours occupy positions starts[k−1] to
    // starts[k] − 1, counted from 1.
    starts[0] = 1;
    for (size_t j = 1; j <= static_cast<size_t>(n); ++j)
        starts[j] = static_cast<int16_t>(starts[j - 1] + degrees[j - 1]);
    // The vector is given at least one element so it is never empty when there are no edges.
    std::vector<int16_t> neighbours(std::max<size_t>(1, 2 * edges.size()), 0);
    std::vector<int16_t> fill(starts.begin(), starts.end() - 1);
    for (const auto& [a, b] : edges) {
        neighbours[static_cast<size_t>(fill[static_cast<size_t>(a - 1)]++ - 1)] = b;
        neighbours[static_cast<size_t>(fill[static_cast<size_t>(b - 1)]++ - 1)] = a;
    }
    // The first open node of smallest degree starts the level numbering; ties go to the lowest
    // compact number.
    const auto smallest = std::min_element(degrees.begin(), degrees.end());
    const auto start = static_cast<int16_t>(smallest - degrees.begin() + 1);
    numbering.largestDegree = *std::max_element(degrees.begin(), degrees.end());
    numbering.startNode = nodeOfCompact[static_cast<size_t>(start)];
    std::vector<int16_t> newOf(static_cast<size_t>(n), 0), oldOf(static_cast<size_t>(n), 0);
    levelNumbering(n, start, degrees, starts, neighbours, NodeMap{newOf, oldOf});
    numbering.nodeOf.assign(static_cast<size_t>(n) + 1, 0);
    for (int16_t row = 1; row <= n; ++row) {
        const int16_t original = nodeOfCompact[static_cast<size_t>(oldOf[static_cast<size_t>(row - 1)])];
        numbering.nodeOf[static_cast<size_t>(row)] = original;
        numbering.rowOf[static_cast<size_t>(original)] = row;
    }
    for (const auto& [a, b] : edges) {
        const int16_t ra = newOf[static_cast<size_t>(a - 1)], rb = newOf[static_cast<size_t>(b - 1)];
        // The band width is the largest row distance across any edge. Both directions use it
        // because a balance row can reference either end.
        numbering.ml = std::max<int16_t>(numbering.ml, static_cast<int16_t>(std::abs(ra - rb)));
    }
    numbering.mu = numbering.ml; // the balances couple both ways along a loop
    return numbering;
}

// Y holds ml + mu + 1 stored diagonals for each row, all starting at zero.
ThermalBand::ThermalBand(int64_t rows, int64_t lower, int64_t upper)
    : n(rows),
      ml(lower),
      mu(upper),
      Y(static_cast<size_t>(rows * (lower + upper + 1)), 0.0),
      b(static_cast<size_t>(rows), 0.0),
      x(static_cast<size_t>(rows), 0.0)
{}

void formBandBalances(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                      std::span<const ConsumerThermalTerms> consumers, const ThermalNodes& nodes,
                      std::span<const int16_t> processed, const ThermalNumbering& numbering, ThermalBand& band)
{
    // Only Y is cleared here. The diagonal and b of every open row are assigned outright in the
    // loop below.
    std::fill(band.Y.begin(), band.Y.end(), 0.0);
    const auto rowOf = [&](int16_t n) { return static_cast<int64_t>(numbering.rowOf[static_cast<size_t>(n)]); };
    for (int16_t i = 1; i <= numbering.n; ++i) {
        const int16_t n = numbering.nodeOf[static_cast<size_t>(i)];
        // Each open row starts with −K·Gtmp on its diagonal and −Qtmp on its right-hand side.
        band.element(i, i) = -K * node(nodes.Gtmp, n);
        band.b[static_cast<size_t>(i - 1)] = -node(nodes.Qtmp, n);
    }
    // Regular branches below graph.regular each add to the balance of their downstream node, and
    // only when that node is open.
    for (int j = 1; j < graph.regular; ++j) {
        if (processed[static_cast<size_t>(j - 1)] != 0 || !graph.inPass(j))
            continue;
        const double g = K * std::fabs(graph.G(j));
        const int16_t down = graph.downstream(j), up = graph.upstream(j);
        const int64_t row = rowOf(down);
        if (row == 0)
            continue;
        if (graph.isPump(j)) {
            const int e = graph.element[static_cast<size_t>(j - 1)];
            band.element(row, row) -= g;
            // A pump branch brings the source's supply temperature, which is known, to the
            // right-hand side. Elements come in threes per source, so element 4 gives (4 + 2)/3 =
            // 2, the second source.
            band.b[static_cast<size_t>(row - 1)] -= g * sources[static_cast<size_t>((e + 2) / 3 - 1)].supply;
            continue;
        }
        const double c = coolingFactor(graph.C2(j), g);
        const double ts = graph.surroundings(j);
        const int16_t code = node(nodes.igos, down);
        BranchTerms t{(1 - c) * g, -g, -c * ts * g};
        // A negative igos on the downstream node names the consumer whose open draw reduces the
        // water the pipe delivers.
        if (code < 0)
            t = GALLO_COEF1(consumers[static_cast<size_t>(-code - 1)].draw, graph.G(j), c, ts);
        // The upstream coupling is entered only when that node is itself an open row.
        if (rowOf(up) != 0)
            band.element(row, rowOf(up)) += t.off;
        band.element(row, row) += t.diag;
        band.b[static_cast<size_t>(row - 1)] += t.rhs;
    }
    // Consumer branches couple only two open nodes. Their flow w is taken as minus the flow of the
    // end node v.
    for (int j = graph.regular + 1; j <= graph.total; ++j) {
        if (processed[static_cast<size_t>(j - 1)] != 0 || !graph.inPass(j))
            continue;
        const int16_t u = graph.B(j), v = graph.E(j);
        const int64_t rowU = rowOf(u), rowV = rowOf(v);
        if (rowU == 0 || rowV == 0)
            continue;
        const ConsumerThermalTerms& consumer =
            consumers[static_cast<size_t>(graph.consumerOfBranch[static_cast<size_t>(j - graph.regular - 1)] - 1)];
        const double w = -node(nodes.G, v);
        const int16_t code = node(nodes.igos, v);
        bool delivered = false;
        BranchTerms t;
        // Code 0 never calls GALLO_COEF2, so delivered stays false and the plain terms apply.
        if (code != 0)
            t = GALLO_COEF2(code, consumer, graph.T_NV, delivered);
        if (!delivered) {
            plainConsumer(consumer, w, rowU, rowV, band);
            continue;
        }
        band.element(rowV, rowU) += t.off;
        band.element(rowV, rowV) += t.diag;
        band.b[static_cast<size_t>(rowV - 1)] += t.rhs;
    }
}

// This is banded Gaussian elimination without row exchanges, so fill-in stays within mu above the
// diagonal. A zero or non-finite pivot stops it and reports that row.
bool solveBandSystem(ThermalBand& band, int64_t& failedRow)
{
    const int64_t n = band.n;
    std::vector<double>& b = band.b;
    for (int64_t k = 1; k <= n; ++k) {
        const double pivot = band.element(k, k);
        if (pivot == 0.0 || !std::isfinite(pivot)) {
            failedRow = k;
            return false;
        }
        for (int64_t i = k + 1; i <= std::min(n, k + band.ml); ++i) {
            const double multiplier = band.element(i, k) / pivot;
            if (multiplier == 0.0)
                continue;
            // Without row exchanges, row k has no entries past column k + mu, so the update never
            // leaves the band.
            for (int64_t j = k; j <= std::min(n, k + band.mu); ++j)
                band.element(i, j) -= multiplier * band.element(k, j);
            b[static_cast<size_t>(i - 1)] -= multiplier * b[static_cast<size_t>(k - 1)];
        }
    }
    for (int64_t i = n; i >= 1; --i) {
        double sum = b[static_cast<size_t>(i - 1)];
        for (int64_t j = i + 1; j <= std::min(n, i + band.mu); ++j)
            sum -= band.element(i, j) * band.x[static_cast<size_t>(j - 1)];
        // Every diagonal here passed the pivot check during elimination, so the division is by a
        // non-zero value.
        band.x[static_cast<size_t>(i - 1)] = sum / band.element(i, i);
    }
    return true;
}

void writeBandSolution(const ThermalNumbering& numbering, const ThermalBand& band, ThermalNodes& nodes)
{
    // The solution is written back by band row, and every band node is marked settled.
    for (int16_t i = 1; i <= numbering.n; ++i) {
        const int16_t n = numbering.nodeOf[static_cast<size_t>(i)];
        node(nodes.temperature, n) = band.x[static_cast<size_t>(i - 1)];
        node(nodes.settled, n) = 1;
    }
}

} // namespace netcalc
