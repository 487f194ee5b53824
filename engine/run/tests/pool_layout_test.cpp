// The pool layout against the sums of the ten check points, the exact
// accept or refuse decision at the pool sizes, and the check messages.
#include "engine/run/pool_checks.h"
#include "engine/run/pool_layout.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace netcalc {
namespace {

// The sizes each later stage passes to its layout call, in the order laidPositions uses them: N0,
// then T0, T1 and R1, T2 and R2, D, N1, n and m, and nt, ml and mu.
struct Stage {
    int64_t N0, T0, T1, R1, T2, R2, D, N1, n, m, nt, ml, mu;
};

// The next free positions at every check, written straight from the sums.
std::array<PoolPositions, 10> expectedPositions(const TableCounts& c, const Stage& s)
{
    // Restates every check's next free positions as closed sums over the table counts and derived
    // sizes, with each stage starting from the previous one's positions; the checks 9 and 10 both
    // start their ROM2 sums from W8, so the two matrices are laid over the same space. For
    // example, N1 = 3, n = 2, m = 1 gives W8 = 7 and check 9's ROM2 = 7 + 2 x 2 + 2 = 13.
    const DerivedSizes z = deriveSizes(c);
    const int64_t I1 =
        1 + c.recordsTotal + 9 * z.NN2 + 3 * z.NPUMP + 3 * z.NBALL + 5 * z.NB + 8 * c.nkrd + 2 * c.nnas + 6;
    const int64_t R1p = 61 + 5 * z.NN2 + 3 * (c.npot + c.nobp) + 3 * z.NB + 6 * z.NPUMP + 12 * c.nkrd;
    const int64_t I3 = I1 + s.N0 + s.N0 / 2 + 1;
    const int64_t I4 = I3 + 2 * s.T0 + 3 * z.NB + 2 * z.NPUMP + 4 * c.nkrd;
    // The master copy's real positions start NN2 below the table data's end.
    const int64_t R4 = R1p - z.NN2 + s.N0 + 3 * z.NB;
    const int64_t I5 = I4 + 2 * s.T1 + 3 * s.R1 + 2 * z.NPUMP + 4 * c.nkrd;
    const int64_t R5 = R4 + 3 * s.R1;
    const int64_t I6 = I5 + 2 * s.T2;
    const int64_t R6 = R5 + 4 * s.N0 + 2 * s.R2 + 2 * c.nkrd;
    const int64_t I7 = I6 + 2 * s.N0;
    const int64_t I8 = I7 + 6 * s.N0 + 2 * s.D + 4 + s.N1;
    const int64_t W8 = 2 * s.N1 + 1;
    return {{{I1, R1p, 0},
             {I1, R1p, 0},
             {I3, R1p, 0},
             {I4, R4, 0},
             {I5, R5, 0},
             {I6, R6, 0},
             {I7, R6, 0},
             {I8, R6, W8},
             {I8, R6, W8 + (s.m + 1) * s.n + s.n},
             {I8, R6, W8 + (s.ml + s.mu + 1) * s.nt + 2 * s.nt + s.ml}}};
}

std::array<PoolPositions, 10> laidPositions(const TableCounts& c, const Stage& s)
{
    // One layout for all ten calls, made in the driver's order, since each call continues from
    // where the earlier ones stopped.
    PoolLayout layout;
    const DerivedSizes z = deriveSizes(c);
    std::array<PoolPositions, 10> p;
    p[0] = layout.layTableData(c, z);
    // The second check has no layout call of its own and sees the first one's positions.
    p[1] = p[0];
    p[2] = layout.layAfterReading(s.N0);
    p[3] = layout.layMasterCopy(s.T0, c, z);
    p[4] = layout.laySubscheme(s.T1, s.R1, c, z);
    p[5] = layout.layPass(s.T2, s.R2, s.N0, c);
    p[6] = layout.layIncidence(s.N0);
    p[7] = layout.layNumbering(s.N0, s.D, s.N1);
    p[8] = layout.layHydraulicMatrix(s.n, s.m);
    p[9] = layout.layThermalMatrix(s.nt, s.ml, s.mu);
    return p;
}

TEST(PoolLayout, EveryCheckSeesTheSumsOfItsStage)
{
    // A fixed seed keeps every trial the same from run to run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int64_t> count(0, 40);
    for (int trial = 0; trial < 200; ++trial) {
        TableCounts c{count(random), count(random), count(random), count(random), count(random),
                      count(random), count(random), count(random), count(random), 0};
        // recordsTotal is never less than the nine counts' sum.
        c.recordsTotal = c.npos + c.nctp + c.nzdv + c.ntk + c.npot + c.nobp + c.nnas + c.nkrd + c.nuch + count(random);
        const DerivedSizes z = deriveSizes(c);
        // Clamps at zero, so small tables never give a negative stage size.
        const auto fewer = [](int64_t value, int64_t less) { return std::max<int64_t>(value - less, 0); };
        // N0 lies from 0 up to 80 below NN2.
        const int64_t N0 = fewer(z.NN2, 2 * count(random));
        const Stage s{
            N0,     z.NBALL, fewer(z.NBALL, 3), fewer(z.NB, 2), fewer(z.NBALL, 5), fewer(z.NB, 4), count(random),
            N0 / 2, N0 / 3,  count(random),     N0 / 4,         count(random),     count(random)};
        const auto laid = laidPositions(c, s);
        const auto expected = expectedPositions(c, s);
        for (size_t k = 0; k < laid.size(); ++k) {
            EXPECT_EQ(laid[k].IROM, expected[k].IROM) << "check " << k + 1 << " trial " << trial;
            EXPECT_EQ(laid[k].ROM, expected[k].ROM) << "check " << k + 1 << " trial " << trial;
            EXPECT_EQ(laid[k].ROM2, expected[k].ROM2) << "check " << k + 1 << " trial " << trial;
        }
    }
}

TEST(PoolLayout, SumsOfHugeTablesDoNotWrap)
{
    // 16-bit sums of these counts would wrap to small, accepted positions.
    TableCounts c{0, 0, 0, 30000, 0, 0, 0, 0, 0, 30000};
    PoolLayout layout;
    const PoolPositions p = layout.layTableData(c, deriveSizes(c));
    EXPECT_EQ(p.IROM, 1 + 30000 + 9 * 60000 + 3 + 5 + 6);
    TableContext context;
    EXPECT_EQ(CHK_POOLS(context, p), 1);
    EXPECT_EQ(context.IERR, error_code::kPoolsTooSmall);
}

struct Decision {
    PoolPositions next;
    int refused;
};

TEST(PoolChecks, RefuseExactlyFromThePoolSizeOn)
{
    // The cases put each position one below its limit (3200, 1700, 1000) or at it: reaching any
    // one limit refuses, staying one below all three accepts.
    const Decision cases[] = {
        {{3199, 1699, 999}, 0}, {{3200, 1, 0}, 1}, {{1, 1700, 0}, 1}, {{1, 1, 1000}, 1}, {{3199, 1699, 0}, 0},
    };
    for (const auto& c : cases) {
        TableContext context;
        EXPECT_EQ(CHK_POOLS(context, c.next), c.refused) << c.next.IROM << ' ' << c.next.ROM << ' ' << c.next.ROM2;
        EXPECT_EQ(context.IERR, c.refused ? error_code::kPoolsTooSmall : 0);
    }
}

TEST(PoolChecks, LogTheThreePositions)
{
    TableContext context;
    CHK_POOLS(context, {3200, 1500, 0});
    // Each position is right-aligned in six characters, zero included.
    const std::string expected = " " + std::string(text::kPoolsExceeded.view()) + "\n " +
                                 std::string(text::kPoolLengthIrom.view()) + "  3200\n " +
                                 std::string(text::kPoolLengthRom.view()) + "  1500\n " +
                                 std::string(text::kPoolLengthRom2.view()) + "     0\n";
    EXPECT_EQ(context.log.written(), expected);
}

TEST(AllocationChecks, NameTheArrayAndItsLength)
{
    TableContext context;
    bool allocated = false;
    // A nonzero second argument stands for a failed allocation: the check returns 1, leaves
    // allocated false and logs the array name and its length in six characters.
    EXPECT_EQ(CHK_ALLOC(context, 0, "pab", 12, allocated), 0);
    EXPECT_TRUE(allocated);
    allocated = false;
    EXPECT_EQ(CHK_ALLOC(context, 1, "pab", 12, allocated), 1);
    EXPECT_FALSE(allocated);
    EXPECT_EQ(context.IERR, error_code::kPoolsTooSmall);
    EXPECT_EQ(context.log.written(), " " + std::string(text::kAllocationFailed.view()) + "pab" +
                                         std::string(text::kAllocationLength.view()) + "    12\n");
}

TEST(AllocationChecks, ArraysWithoutConsumersStillGetOneRecord)
{
    TableContext context;
    RunArray<ConsumerRecord> pab;
    // With zero consumers the array still gets one record, so the one-based pab(1) can be used.
    ASSERT_EQ(allocateArray(context, pab, "pab", 0, 1), 0);
    EXPECT_TRUE(pab.allocated);
    ASSERT_EQ(pab.records.size(), 1u);
    pab(1).name = "X";
    // INIT_PAB resets a record to a blank ten-character name and a blank three-character type,
    // with sequentialScheme set to false.
    INIT_PAB(pab);
    EXPECT_EQ(pab(1).name, std::string(10, ' '));
    EXPECT_EQ(pab(1).type, std::string(3, ' '));
    EXPECT_FALSE(pab(1).sequentialScheme);
}

} // namespace
} // namespace netcalc
