// Band square-root solver: row-by-row factorisation, then forward and back
// substitution, each multiplying by the stored reciprocal diagonals.
#include "engine/calc/hydraulics/band_solver.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// First band column of row i that lies inside the matrix.
int64_t firstColumn(const BandMatrix& a, int64_t row)
{
    return row > a.m ? 1 : a.m - row + 2;
}

bool factorise(const BandMatrix& a, PivotFailure& failure)
{
    const int64_t w = a.width();
    for (int64_t i = 1; i <= a.n; ++i) {
        for (int64_t j = firstColumn(a, i); j <= w; ++j) {
            // Band column j of row i is the matrix column k = i - (w - j).
            const int64_t k = i - (w - j);
            double value = a.at(i, j);
            // Subtract the products of rows i and k over the columns both hold.
            const int64_t lowest = std::max(i - a.m, k - a.m);
            for (int64_t p = std::max<int64_t>(lowest, 1); p < k; ++p)
                value -= a.element(i, p) * a.element(k, p);
            if (j < w) {
                a.at(i, j) = value * a.at(k, w);
                continue;
            }
            if (!(value > 0.0)) {
                failure = {i, j};
                return false;
            }
            a.at(i, w) = 1.0 / std::sqrt(value);
        }
    }
    return true;
}

} // namespace

bool solveBand(const BandMatrix& a, std::span<const double> b, std::span<double> x, PivotFailure& failure)
{
    if (!factorise(a, failure))
        return false;
    const int64_t w = a.width();
    auto X = [&](int64_t i) -> double& { return x[static_cast<size_t>(i - 1)]; };
    for (int64_t i = 1; i <= a.n; ++i) {
        double value = b[static_cast<size_t>(i - 1)];
        for (int64_t p = std::max<int64_t>(1, i - a.m); p < i; ++p)
            value -= a.element(i, p) * X(p);
        X(i) = value * a.at(i, w);
    }
    for (int64_t i = a.n; i >= 1; --i) {
        double value = X(i);
        for (int64_t r = i + 1; r <= std::min(a.n, i + a.m); ++r)
            value -= a.element(r, i) * X(r);
        X(i) = value * a.at(i, w);
    }
    return true;
}

} // namespace netcalc
