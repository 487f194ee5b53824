// The thermal band system: the nodes `OBREZ` leaves open lie on flow loops.
// They are numbered to a narrow band (the level numbering of the hydraulic
// stage), `GALLO` writes one heat balance per open node, `BANDET` solves it
// by band Gaussian elimination without pivoting, and `FORMT` writes the
// temperatures back. The coefficient rules `GALLO_COEF1` (a pipe into the
// return node of a central heating point with a marked draw) and
// `GALLO_COEF2` (a consumer branch at a marked node) compute every term from
// their own inputs. All values are 64-bit.
#pragma once

#include "engine/calc/thermal/thermal_propagation.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace netcalc {

// A pipe of flow F (t/h, any sign) with cooling factor c and surroundings
// t_s into the return node of a central heating point whose draw is marked.
BranchTerms GALLO_COEF1(const OpenDrawTerms& draw, float F, double c, double ts);

// A consumer branch whose return node carries the code `igos`. `delivered`
// is false where the rules give no terms of their own (a positive code with
// a mark other than 'N' and more water than the draw, or a generalised
// consumer): the branch then takes the terms of an unmarked consumer.
BranchTerms GALLO_COEF2(int16_t igos, const ConsumerThermalTerms& consumer, float T_NV, bool& delivered);

// The open nodes in the band numbering.
struct ThermalNumbering {
    int16_t n = 0, ml = 0, mu = 0;
    int16_t largestDegree = 0, startNode = 0; // for the numbering report
    std::vector<int16_t> nodeOf;              // band row → node
    std::vector<int16_t> rowOf;               // node → band row, 0 for a settled node
};

// Numbers the nodes that are not settled, over the branches `OBREZ` left
// unprocessed, from an open node of smallest degree.
ThermalNumbering numberOpenNodes(const ThermalGraph& graph, const ThermalNodes& nodes,
                                 std::span<const int16_t> processed);

// Band matrix of the thermal system: n rows, ml + mu + 1 columns stored
// column by column; the element of row i for node row k is column k - i + ml + 1.
struct ThermalBand {
    int64_t n = 0, ml = 0, mu = 0;
    std::vector<double> Y, b, x;
    ThermalBand(int64_t rows, int64_t lower, int64_t upper);
    int64_t columns() const { return ml + mu + 1; }
    // A column outside the band is a numbering error, never a write past the matrix.
    double& at(int64_t row, int64_t column)
    {
        if (row < 1 || row > n || column < 1 || column > columns())
            throw std::logic_error("thermal band element outside the band");
        return Y[static_cast<size_t>((column - 1) * n + (row - 1))];
    }
    double& element(int64_t row, int64_t k) { return at(row, k - row + ml + 1); }
};

// The work of `GALLO`.
void formBandBalances(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                      std::span<const ConsumerThermalTerms> consumers, const ThermalNodes& nodes,
                      std::span<const int16_t> processed, const ThermalNumbering& numbering, ThermalBand& band);

// Solves the band system into band.x; false with the failed row when a
// leading element is 0 (nothing is solved then).
// The work of `BANDET`.
bool solveBandSystem(ThermalBand& band, int64_t& failedRow);

// Writes the solution to the open nodes and marks them settled.
// The work of `FORMT`.
void writeBandSolution(const ThermalNumbering& numbering, const ThermalBand& band, ThermalNodes& nodes);

} // namespace netcalc
