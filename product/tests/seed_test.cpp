// The seed reader: both formats, comments, trimming, and faults by line.
#include "seedlib/seed.h"

#include <gtest/gtest.h>

using namespace tevra::seed;

// The header row follows a comment line, and a blank line follows the header. Column names come
// back uppercased ("naim_gr" becomes "NAIM_GR"). Cells come back trimmed ("150-70  " becomes
// "150-70").
TEST(SeedReader, ReadsRowsWithHeader)
{
    Seed seed = parse_rows("# charts\n"
                           "naim_gr | T_RAS_OT | T_POD_RAS\n"
                           "\n"
                           "150-70  | -26      | 150.0\n"
                           "95-70   |          | 95\n",
                           "graphic_.rows");
    ASSERT_EQ(seed.records.size(), 2u);
    EXPECT_EQ(seed.records[0].line, 4);
    ASSERT_EQ(seed.records[0].values.size(), 3u);
    EXPECT_EQ(seed.records[0].values[0].first, "NAIM_GR");
    EXPECT_EQ(seed.records[0].values[0].second, "150-70");
    EXPECT_EQ(seed.records[0].values[1].second, "-26");
    // An empty cell stays as an empty string, so each record keeps one value per header column.
    EXPECT_EQ(seed.records[1].values[1].second, "");
    EXPECT_EQ(seed.records[1].values[2].second, "95");
}

TEST(SeedReader, ReadsOneRecord)
{
    // Names are uppercased ("mode_r_f" becomes "MODE_R_F"), the spaces around '=' are optional,
    // and non-ASCII values stay byte for byte.
    Seed seed = parse_record("# oid\nREZIM = Расчетный\nmode_r_f=Не устан.\nEMPTY =\n", "oid.record");
    ASSERT_EQ(seed.records.size(), 1u);
    const auto& values = seed.records[0].values;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>("REZIM", "Расчетный")));
    EXPECT_EQ(values[1], (std::pair<std::string, std::string>("MODE_R_F", "Не устан.")));
    EXPECT_EQ(values[2].second, "");
    // A record text with only comments still yields one record, which has no values.
    EXPECT_EQ(parse_record("# nothing\n", "tk.record").records.at(0).values.size(), 0u);
}

TEST(SeedReader, RefusesFaultsWithTheirLine)
{
    // A row with more cells than the header has.
    EXPECT_THROW(parse_rows("A | B\n1 | 2 | 3\n", "x.rows"), SeedError);
    // An empty column name.
    EXPECT_THROW(parse_rows("A | | B\n", "x.rows"), SeedError);
    // A line without '='.
    EXPECT_THROW(parse_record("A = 1\nB\n", "x.record"), SeedError);
    // A name repeated in another case, since "a" uppercases to "A".
    EXPECT_THROW(parse_record("A = 1\na = 2\n", "x.record"), SeedError);
    try {
        parse_rows("A\n1 | 2\n", "x.rows");
        FAIL();
    } catch (const SeedError& error) {
        EXPECT_NE(std::string(error.what()).find("x.rows:2:"), std::string::npos);
    }
    EXPECT_THROW(read_seed_file("/nonexistent/x.rows"), SeedError);
}
