// Orifice sizing: the closed-form count against the stepping rule (add one
// orifice at a time until one is wider than the least diameter), the cases
// worked out by hand, the writes into a record (asterisks for a count too
// wide for its field), and integers written through fixed-point fields.
#include "engine/table_io/write/orifices.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace netcalc {
namespace {

using test::TestTable;

// The stepping rule as the orifice sizing states it, for small counts only.
OrificeSet stepOrifices(float G, float H1, float H2, float least)
{
    OrificeSet set;
    for (int n = 1; n < 20000000; ++n) {
        const float h = (H1 - H2) / static_cast<float>(n);
        if (h <= 0 || G <= 0)
            return set;
        const float d = 10.0f * std::sqrt(G / std::sqrt(h));
        if (d > least) {
            set.needed = true;
            set.count = n;
            set.diameter = d;
            set.loss = 10000.0f * G * G / (d * d * d * d);
            return set;
        }
    }
    ADD_FAILURE() << "stepping did not end";
    return set;
}

TEST(Orifices, HandCheckedCases)
{
    struct Case {
        float G, H1, H2, least;
        bool needed;
        double count;
        float diameter, loss;
    };
    const Case cases[] = {
        // 10 sqrt(10 / sqrt(6)) = 20.2 mm taking the whole 6 m
        {10, 8, 2, 5, true, 1, 20.205f, 6.0f},
        // one orifice 3.16 mm, two 3.76, six 4.95: seven of 5.14 mm, 14.29 m each
        {1, 100, 0, 5, true, 7, 5.1436f, 14.2857f},
        // an orifice of exactly the least diameter is refused: 10 sqrt(1 / sqrt(1)) = 10 mm
        {1, 1, 0, 10, true, 2, 11.892f, 0.5f},
        {10, 2, 2, 5, false, 0, 0, 0}, // no excess head
        {10, 1, 2, 5, false, 0, 0, 0}, // negative excess
        {0, 8, 2, 5, false, 0, 0, 0},  // no flow
        {-1, 8, 2, 5, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const OrificeSet set = sizeOrifices(c.G, c.H1, c.H2, c.least);
        EXPECT_EQ(set.needed, c.needed) << c.G << " " << c.H1;
        EXPECT_EQ(set.count, c.count) << c.G << " " << c.H1;
        EXPECT_NEAR(set.diameter, c.diameter, 1e-3f) << c.G << " " << c.H1;
        EXPECT_NEAR(set.loss, c.loss, 1e-3f) << c.G << " " << c.H1;
    }
}

TEST(Orifices, ClosedFormCountEqualsTheSteppingRule)
{
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> flow(0.01f, 50.0f), head(0.1f, 120.0f), least(0.0f, 20.0f);
    for (int k = 0; k < 3000; ++k) {
        const float G = flow(random), H1 = head(random), H2 = head(random) * 0.5f, Dmin = least(random);
        const OrificeSet expected = stepOrifices(G, H1, H2, Dmin);
        if (expected.count > 100000)
            continue;
        const OrificeSet set = sizeOrifices(G, H1, H2, Dmin);
        ASSERT_EQ(set.needed, expected.needed) << G << " " << H1 << " " << H2 << " " << Dmin;
        ASSERT_EQ(set.count, expected.count) << G << " " << H1 << " " << H2 << " " << Dmin;
        ASSERT_EQ(set.diameter, expected.diameter);
        ASSERT_NEAR(set.loss, expected.loss, 1e-5f * expected.loss);
    }
}

TEST(Orifices, TinyFlowWithALargeLeastDiameterEndsAtOnce)
{
    // n > 100 x 50^4 / (10^4 x 1e-12): about 6e16 orifices of just over 50 mm.
    const OrificeSet set = sizeOrifices(1e-6f, 100, 0, 50);
    EXPECT_TRUE(set.needed);
    EXPECT_GT(set.count, 6e16);
    EXPECT_NEAR(set.diameter, 50.0f, 0.01f);
    // A smaller case the stepping rule can still check: 100 x 20^4 / (10^4 x 0.01^2) = 1.6e7.
    const OrificeSet checked = sizeOrifices(0.01f, 100, 0, 20);
    const OrificeSet stepped = stepOrifices(0.01f, 100, 0, 20);
    EXPECT_EQ(checked.count, stepped.count);
    EXPECT_NEAR(checked.count, 16000001, 10);
    EXPECT_EQ(checked.diameter, stepped.diameter);
}

// The sizing as it stood before the search: the closed-form estimate, then
// one orifice at a time down while one fewer is still enough and up until
// enough. Exact, but it walks across every count of a rounding plateau.
double countByWalking(float G, float H1, float H2, float least)
{
    const float excess = H1 - H2;
    auto enough = [&](double n) {
        const float share = static_cast<float>(excess / n);
        return share > 0 && 10.0f * std::sqrt(G / std::sqrt(share)) > least;
    };
    const double bound = double{excess} * std::pow((least > 0 ? least : 0.0) / 10.0, 4.0) / (double{G} * double{G});
    double count = std::max(1.0, std::floor(bound) + 1.0);
    while (count > 1 && enough(count - 1))
        count -= 1;
    while (!enough(count))
        count += 1;
    return count;
}

// A least diameter for which the closed form expects about `count` orifices.
float leastDiameterFor(double count, float G, float excess)
{
    return static_cast<float>(10.0 * std::pow(count * double{G} * double{G} / double{excess}, 0.25));
}

TEST(Orifices, SearchedCountEqualsTheWalkOnRandomCases)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<double> exponent(0.0, 11.0);
    std::uniform_real_distribution<float> flowExponent(-4.0f, 1.7f), head(0.1f, 120.0f);
    int onPlateau = 0;
    for (int k = 0; k < 3000; ++k) {
        const float G = std::pow(10.0f, flowExponent(random)), H1 = head(random), H2 = head(random) * 0.5f;
        if (!(H1 - H2 > 0))
            continue;
        const float least = leastDiameterFor(std::pow(10.0, exponent(random)), G, H1 - H2);
        const double walked = countByWalking(G, H1, H2, least);
        const OrificeSet set = sizeOrifices(G, H1, H2, least);
        ASSERT_TRUE(set.needed);
        ASSERT_EQ(set.count, walked) << G << " " << H1 << " " << H2 << " " << least;
        const float share = static_cast<float>((H1 - H2) / walked);
        ASSERT_EQ(set.diameter, 10.0f * std::sqrt(G / std::sqrt(share)));
        const double bound = double{H1 - H2} * std::pow(least / 10.0, 4.0) / (double{G} * double{G});
        if (std::fabs(walked - (std::floor(bound) + 1)) > 10)
            ++onPlateau;
    }
    // Enough of the cases lie where the estimate misses the walked count.
    EXPECT_GT(onPlateau, 100);
}

TEST(Orifices, SearchedCountEqualsTheWalkAcrossWidePlateaus)
{
    // Counts of 10^12 to 10^13: the 32-bit share stays the same for tens of
    // thousands of counts, so the estimate and the walked count lie far apart.
    struct Case {
        float G, H1, H2;
        double expected;
    };
    const Case cases[] = {
        {0.02f, 40.0f, 3.0f, 1e12}, {0.5f, 60.0f, 12.0f, 3e12}, {0.004f, 17.5f, 0.0f, 7e12},
        {1.3f, 99.0f, 41.0f, 2e12}, {0.07f, 8.0f, 2.0f, 5e12},
    };
    for (const Case& c : cases) {
        const float least = leastDiameterFor(c.expected, c.G, c.H1 - c.H2);
        const double walked = countByWalking(c.G, c.H1, c.H2, least);
        const double bound = double{c.H1 - c.H2} * std::pow(least / 10.0, 4.0) / (double{c.G} * double{c.G});
        EXPECT_GT(std::fabs(walked - (std::floor(bound) + 1)), 1000) << "not on a plateau: " << c.G;
        EXPECT_EQ(sizeOrifices(c.G, c.H1, c.H2, least).count, walked) << c.G;
    }
}

struct ConsumerRecordFile {
    TestTable table{{{"DIAM_D_OT", 'N', 6, 1},
                     {"KOL_D_OT", 'N', 3, 0},
                     {"POT_D_OTOP", 'N', 7, 2},
                     {"NOM_ELEV", 'N', 4, 1},
                     {"STATE", 'N', 2, 0}}};
    TableContext context;
    std::unique_ptr<MemoryFile> file;
    TableHeader header;
    FLD_LOC diameter, count, loss, number, state;

    ConsumerRecordFile()
    {
        table.add({"N", "N", "N", "N", "N"});
        file = std::make_unique<MemoryFile>("pot.dbf", table.bytes());
        header = readTableHeader(*file);
        EXPECT_EQ(DBF_LOCOUT(context, "DIAM_D_OT", FieldKind::R, header, diameter), 0);
        EXPECT_EQ(DBF_LOCOUT(context, "KOL_D_OT", FieldKind::I, header, count), 0);
        EXPECT_EQ(DBF_LOCOUT(context, "POT_D_OTOP", FieldKind::R, header, loss), 0);
        EXPECT_EQ(DBF_LOCOUT(context, "NOM_ELEV", FieldKind::R, header, number), 0);
        EXPECT_EQ(DBF_LOCOUT(context, "STATE", FieldKind::R, header, state), 0);
    }
    std::string text(const FLD_LOC& field) { return std::string(DBF_GETC(*file, header.recordPosition(1), field)); }
};

TEST(Orifices, DrosselWritesDiameterCountAndLoss)
{
    ConsumerRecordFile pot;
    const int64_t position = pot.header.recordPosition(1);
    DROSSEL(*pot.file, position, 1, 100, 0, {pot.diameter, pot.count, pot.loss}, 5);
    EXPECT_EQ(pot.text(pot.diameter), "   5.1");
    EXPECT_EQ(pot.text(pot.count), "  7");
    EXPECT_EQ(pot.text(pot.loss), "  14.29");

    // Nothing to throttle: the fields keep what they hold.
    ConsumerRecordFile untouched;
    const std::string before = untouched.file->bytes();
    DROSSEL(*untouched.file, position, 10, 2, 3, {untouched.diameter, untouched.count, untouched.loss}, 5);
    EXPECT_EQ(untouched.file->bytes(), before);

    // A count too wide for its 3 characters: asterisks.
    ConsumerRecordFile wide;
    DROSSEL(*wide.file, position, 0.01f, 100, 0, {wide.diameter, wide.count, wide.loss}, 20);
    EXPECT_EQ(wide.text(wide.count), "***");
    DROSSEL(*wide.file, position, 1e-6f, 100, 0, {wide.diameter, wide.count, wide.loss}, 50);
    EXPECT_EQ(wide.text(wide.count), "***");
    EXPECT_EQ(wide.text(wide.diameter), "  50.0");
}

TEST(FixedPointFields, IntegersAreWrittenWithTheFieldsDecimals)
{
    ConsumerRecordFile pot;
    const int64_t position = pot.header.recordPosition(1);
    DBF_PUTI(*pot.file, 3, position, pot.number); // N(4,1)
    EXPECT_EQ(pot.text(pot.number), " 3.0");
    FLD_LOC input;
    ASSERT_EQ(DBF_LOCIN(pot.context, "NOM_ELEV", FieldKind::R, pot.header, input), 0);
    EXPECT_EQ(DBF_GETR(*pot.file, position, input), 3.0f);
    DBF_PUTI(*pot.file, 123, position, pot.number);
    EXPECT_EQ(pot.text(pot.number), "****");
    DBF_PUTI(*pot.file, -1, position, pot.number);
    EXPECT_EQ(pot.text(pot.number), "-1.0");
    // Through a field without decimals an integer stays an integer.
    DBF_PUTI(*pot.file, 7, position, pot.state);
    EXPECT_EQ(pot.text(pot.state), " 7");
}

} // namespace
} // namespace netcalc
