// The engine's description of the network as the table readers build it:
// the objects with their names and levels, the running numbers of objects,
// nodes, branches, pump rows and regulator rows, the regular branches with
// their three characteristic values and element numbers, the pump rows, the
// regulator rows and the side slots of booster stations and regulators.
//
// The arrays belong to the driver (slices of its work pools); the readers
// receive them as spans. Every array is 1-based in meaning: row k is element
// k - 1. Numbering rules:
// - objects in the order pos, ctp, zdv, tk, pot, obp, nas, krd, each table in
//   `LIVE_LIST` order; an object takes the next node number n as its first
//   node, its pair is n (supply) and n + 1 (return), and booster stations and
//   regulators have a second pair n + 2, n + 3 (their outlet);
// - element numbers are fixed per table record (`ElementBases`), whether or
//   not a branch is made for the element.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netcalc {

// The running numbers, each the number the next item will take.
struct RunningNumbers {
    int16_t nextNode = 1;
    int16_t nextBranch = 1;
    int16_t nextPump = 1;
    int16_t nextRegulator = 1;
    int16_t nextObject = 1;
};

// Rows of the regular branches; the consumer branches follow behind the
// room of the regular ones in the two end arrays.
struct BranchRows {
    std::span<int16_t> begin;        // all branches
    std::span<int16_t> end;          // all branches
    std::span<float> C1;             // resistance S
    std::span<float> C2;             // heat-loss coefficient of a pipe, else 0
    std::span<float> C3;             // inner diameter of a pipe or jumper, else a fixed value
    std::span<int16_t> element;      // fixed element number
    std::span<int16_t> pumpRow;      // pump row of a pump-group branch, else 0
    std::span<int16_t> regulatorRow; // regulator row of a regulator branch, else 0
    std::span<int16_t> closed;       // 1 when a pipe's shut-off valve is closed
};

// One row per pump-group branch: the group's characteristic and its nodes.
struct PumpRows {
    std::span<float> S;
    std::span<float> H0;
    std::span<float> G1;
    std::span<float> G2;
    std::span<float> KAVIT;
    std::span<float> W_PRESS;
    std::span<int16_t> begin; // suction node
    std::span<int16_t> end;   // discharge node
    std::span<int16_t> workingPumps;
};

// One row per regulator branch.
struct RegulatorRows {
    std::span<float> setHead; // `PRESS_R_`x + `GEO_OTM`
    std::span<float> PR_MIN;
    std::span<float> PR_MAX;
    std::span<float> ZONA;
    std::span<float> MAX_PR;
    std::span<std::string> typeLetter; // first character of `TIP_R_`x, kept as a one-letter text
    std::span<int16_t> begin;
    std::span<int16_t> end;
};

// Side slots of the booster stations or the regulators. Slot 2i - 1 is the
// supply side of object i, slot 2i its return side; slot s holds the object's
// name (names[2s - 2]), the name of the object that side leads to
// (names[2s - 1]) and the side's last pump row or its regulator row (rows[s - 1];
// 0 and blank names when the side has no branch).
struct SideSlots {
    std::span<std::string> names; // two per slot
    std::span<int16_t> rows;      // one per slot
    size_t count() const { return rows.size(); }
    std::string& objectName(size_t s) { return names[2 * s - 2]; }
    std::string& sideName(size_t s) { return names[2 * s - 1]; }
    int16_t& row(size_t s) { return rows[s - 1]; }
};

// The inputs a pipe's results are worked out from (`p_DLINA`, `p_DIAF_RAS`,
// `p_DIAF_POT`, `p_D_DIAF`, `p_SUMSOPR`), as the section reader reads them.
struct PipeInputs {
    float length = 0;          // p_DLINA
    float orificeFlow = 0;     // p_DIAF_RAS
    float orificeLoss = 0;     // p_DIAF_POT
    float orificeDiameter = 0; // p_D_DIAF
    float localSum = 0;        // p_SUMSOPR
};

struct NetworkDescription {
    RunningNumbers numbers;
    std::span<std::string> romc; // object names, 10 characters
    std::span<float> levels;     // object levels `GEO_OTM`, m
    BranchRows branches;
    PumpRows pumps;
    RegulatorRows regulators;
    SideSlots boosterSlots;            // 2 nnas
    SideSlots regulatorSlots;          // 2 nkrd
    std::span<int16_t> regulatorLinks; // 2 nkrd: booster pump row joined to a regulator's return side
    int16_t regulatorRowCount = 0;     // rows made by the regulator reader
    int16_t closedSupplyPipes = 0;     // `O_KOL_Z_F`
    int16_t closedReturnPipes = 0;     // `O_KOL_Z_B`
    // When given, the section reader keeps here the pipe inputs of every
    // live section record (supply, then return), so that the section
    // writer need not read them from the table again.
    std::vector<PipeInputs>* pipeInputs = nullptr;
};

// The live counts that fix the element numbers.
struct ElementCounts {
    int npos = 0, nctp = 0, nzdv = 0, nnas = 0, nkrd = 0, nuch = 0;
};

// First element number minus one of each element family.
struct ElementBases {
    explicit ElementBases(const ElementCounts& c) : counts(c) {}
    ElementCounts counts;
    // g = 1..3 of source i
    int source(int i, int g) const { return 3 * (i - 1) + g; }
    // g = 1..3 of mixing station i
    int mixingStation(int i, int g) const { return 3 * counts.npos + 3 * (i - 1) + g; }
    int jumper(int i) const { return 3 * (counts.npos + counts.nctp) + i; }
    // g = 1..6 of booster station i (1-3 supply, 4-6 return)
    int booster(int i, int g) const { return 3 * (counts.npos + counts.nctp) + counts.nzdv + 6 * (i - 1) + g; }
    // side 1 supply, 2 return of regulator i
    int regulator(int i, int side) const
    {
        return 3 * (counts.npos + counts.nctp + 2 * counts.nnas) + counts.nzdv + 2 * (i - 1) + side;
    }
    int pipeBase() const { return 3 * (counts.npos + counts.nctp + 2 * counts.nnas) + counts.nzdv + 2 * counts.nkrd; }
    // side 1 supply, 2 return of section i
    int pipe(int i, int side) const { return pipeBase() + 2 * (i - 1) + side; }
    int closure() const { return pipeBase() + 2 * counts.nuch + 1; }
};

} // namespace netcalc
