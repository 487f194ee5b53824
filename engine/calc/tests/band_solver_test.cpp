// The band square-root solver against a dense Gaussian elimination, and its
// refusal of a matrix that is not positive definite.
#include "engine/calc/hydraulics/band_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace netcalc {
namespace {

// Dense solve by Gaussian elimination with partial pivoting (the oracle).
std::vector<double> denseSolve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t r = col + 1; r < n; ++r) {
            const double factor = a[r][col] / a[col][col];
            for (size_t c = col; c < n; ++c)
                a[r][c] -= factor * a[col][c];
            b[r] -= factor * b[col];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        double value = b[i];
        for (size_t c = i + 1; c < n; ++c)
            value -= a[i][c] * x[c];
        x[i] = value / a[i][i];
    }
    return x;
}

TEST(BandSolver, AgreesWithDenseEliminationOnBandedSystems)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int64_t n : {1, 2, 5, 12}) {
        for (int64_t m : {0, 1, 3}) {
            if (m >= n && n > 1)
                continue;
            std::vector<std::vector<double>> dense(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n)));
            std::vector<double> band(static_cast<size_t>(n * (m + 1)), 0.0);
            const BandMatrix Y{band, n, m};
            for (int64_t i = 1; i <= n; ++i)
                for (int64_t j = std::max<int64_t>(1, i - m); j < i; ++j) {
                    const double v = value(random);
                    dense[i - 1][j - 1] = dense[j - 1][i - 1] = v;
                    Y.element(i, j) = v;
                }
            for (int64_t i = 1; i <= n; ++i) { // diagonally dominant, so positive definite
                dense[i - 1][i - 1] = 2.0 * (m + 1);
                Y.element(i, i) = 2.0 * (m + 1);
            }
            std::vector<double> b(static_cast<size_t>(n)), x(static_cast<size_t>(n));
            for (double& v : b)
                v = value(random) * 100;
            PivotFailure failure;
            ASSERT_TRUE(solveBand(Y, b, x, failure)) << n << " " << m;
            const std::vector<double> expected = denseSolve(dense, b);
            for (size_t i = 0; i < x.size(); ++i)
                EXPECT_NEAR(x[i], expected[i], 1e-9) << "n=" << n << " m=" << m << " i=" << i;
        }
    }
}

TEST(BandSolver, ReportsTheRowOfANonPositivePivot)
{
    // [[1, 2], [2, 1]] is symmetric but not positive definite: row 2 fails.
    std::vector<double> band(4, 0.0);
    const BandMatrix Y{band, 2, 1};
    Y.element(1, 1) = 1;
    Y.element(2, 2) = 1;
    Y.element(2, 1) = 2;
    std::vector<double> b{1, 1}, x(2);
    PivotFailure failure;
    EXPECT_FALSE(solveBand(Y, b, x, failure));
    EXPECT_EQ(failure.row, 2);
    EXPECT_EQ(failure.column, 2); // the diagonal's band column w = m + 1

    std::vector<double> zero(1, 0.0);
    const BandMatrix Z{zero, 1, 0};
    std::vector<double> b1{1}, x1(1);
    EXPECT_FALSE(solveBand(Z, b1, x1, failure));
    EXPECT_EQ(failure.row, 1);
}

TEST(BandSolver, RefusesAPivotOfRoundOffSizeAgainstItsRow)
{
    // Two nodes joined by a conductance of 1e6 and one of them tied to a
    // known head by a conductance of `tie`: the second pivot is `tie` less
    // the round-off of 1e6. Tied by 1e-10 or less (nothing, in a network's
    // terms) the matrix is singular and must be refused like a zero pivot;
    // tied by 1e-3 (1e-9 of the row) it is a sound system.
    struct Case {
        double tie;
        bool solvable;
    };
    for (const Case c : {Case{0.0, false}, Case{1e-10, false}, Case{1e-9, false}, Case{1e-3, true}, Case{1.0, true}}) {
        std::vector<double> band(4, 0.0);
        const BandMatrix Y{band, 2, 1};
        Y.element(1, 1) = 1e6;
        Y.element(2, 1) = -1e6;
        Y.element(2, 2) = 1e6 + c.tie;
        std::vector<double> b{0, 5 * c.tie}, x(2);
        PivotFailure failure;
        EXPECT_EQ(solveBand(Y, b, x, failure), c.solvable) << c.tie;
        if (c.solvable) {
            EXPECT_NEAR(x[0], 5, 1e-6) << c.tie;
            EXPECT_NEAR(x[1], 5, 1e-6) << c.tie;
        } else {
            EXPECT_EQ(failure.row, 2) << c.tie;
        }
    }
}

} // namespace
} // namespace netcalc
