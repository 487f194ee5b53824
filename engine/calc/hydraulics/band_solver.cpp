// Band square-root solver: row-by-row factorisation, then forward and back
// substitution, each multiplying by the stored reciprocal diagonals.
#include "engine/calc/hydraulics/band_solver.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// A pivot not above this share of its row's diagonal before the
// factorisation is taken for zero. A sound nodal system of a heating network
// keeps its pivots above 1e-6 of their rows even where a pump branch at the
// head spacing joins a source's nodes with a conductance of 1e14; round-off
// leaves some 1e-16 to 1e-13 of a row where the matrix is singular.
constexpr double kSmallestPivot = 1e-10;

// The elements (i, p), i - m <= p <= i, of a row of the band, stored side by
// side: `(*this)[p]` is the element (i, p).
class BandRow {
public:
    BandRow(const BandMatrix& a, int64_t i) : values_(a.values.data()), offset_((i - 1) * a.width() + a.m - i) {}
    double& operator[](int64_t p) const { return values_[offset_ + p]; }

private:
    double* values_;
    int64_t offset_;
};

bool factorise(const BandMatrix& a, PivotFailure& failure)
{
    for (int64_t i = 1; i <= a.n; ++i) {
        const BandRow ri(a, i);
        const int64_t first = std::max<int64_t>(i - a.m, 1);
        for (int64_t k = first; k <= i; ++k) {
            const BandRow rk(a, k);
            // Subtract the products of rows i and k over the columns both hold.
            const double before = ri[k];
            double value = before;
            for (int64_t p = first; p < k; ++p)
                value -= ri[p] * rk[p];
            if (k < i) {
                ri[k] = value * rk[k];
                continue;
            }
            // What is left of a singular matrix's diagonal after the
            // subtractions is round-off of the row's size, of either sign:
            // positive, it would pass and give absurd heads. In a nodal
            // matrix the diagonal is the largest element of its row (each
            // branch adds its conductance to both diagonals and takes it from
            // one element off them), so it measures the row.
            if (!(value > kSmallestPivot * before)) {
                failure = {i, a.width()};
                return false;
            }
            ri[i] = 1.0 / std::sqrt(value);
        }
    }
    return true;
}

} // namespace

bool solveBand(const BandMatrix& a, std::span<const double> b, std::span<double> x, PivotFailure& failure)
{
    if (!factorise(a, failure))
        return false;
    auto X = [&](int64_t i) -> double& { return x[static_cast<size_t>(i - 1)]; };
    for (int64_t i = 1; i <= a.n; ++i) {
        const BandRow ri(a, i);
        double value = b[static_cast<size_t>(i - 1)];
        for (int64_t p = std::max<int64_t>(1, i - a.m); p < i; ++p)
            value -= ri[p] * X(p);
        X(i) = value * ri[i];
    }
    for (int64_t i = a.n; i >= 1; --i) {
        double value = X(i);
        for (int64_t r = i + 1; r <= std::min(a.n, i + a.m); ++r)
            value -= BandRow(a, r)[i] * X(r);
        X(i) = value * BandRow(a, i)[i];
    }
    return true;
}

} // namespace netcalc
