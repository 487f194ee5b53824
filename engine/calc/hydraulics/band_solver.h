// The band square-root (Cholesky) solver of the hydraulic nodal system, in
// 64-bit arithmetic. The symmetric matrix is kept as its lower band: n rows
// and w = m + 1 columns, column w the diagonal and column w - d of row i the
// element (i, i - d); storage is row by row, so band element (i, j) of a
// 1-based row i and column j sits at index (i - 1) * w + (j - 1), and the
// elements (i, p) a row's products run over lie side by side.
#pragma once

#include <cstdint>
#include <span>

namespace netcalc {

struct BandMatrix {
    std::span<double> values; // n * (m + 1)
    int64_t n = 0;
    int64_t m = 0; // half band width
    int64_t width() const { return m + 1; }
    double& at(int64_t row, int64_t column) const
    {
        return values[static_cast<size_t>((row - 1) * width() + (column - 1))];
    }
    // Element (row, col) of the full matrix, row >= col and row - col <= m.
    double& element(int64_t row, int64_t col) const { return at(row, width() - (row - col)); }
};

struct PivotFailure {
    int64_t row = 0;
    int64_t column = 0; // band column of the failed diagonal
};

// Factorises the matrix in place (the diagonal becomes the reciprocals of the
// factor's diagonal) and solves for `solution` from `rightHandSide`.
// Returns false, with the row and band column of the failed pivot, when a
// diagonal value is zero, negative, or so small against the row's diagonal
// (in a nodal matrix its largest element) that it is only round-off (the
// matrix is singular).
bool solveBand(const BandMatrix& matrix, std::span<const double> rightHandSide, std::span<double> solution,
               PivotFailure& failure);

} // namespace netcalc
