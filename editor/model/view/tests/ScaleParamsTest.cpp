// The scale list, ComputeScaleRecord for a surface, the dialog's live limits and the repair of
// scale records read from files.
#include "editor/model/view/ScaleParams.h"
#include "editor/model/view/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tevra::model {
namespace {

TEST(ScaleList, TextsAndDenominators)
{
    EXPECT_EQ(ScaleNames[5], "1: 2000");
    EXPECT_EQ(ScaleNames[9], "1: 25000");
    // 1/0.00004 is 24999.999... in binary floating point: the denominator rounds to 25000.
    EXPECT_EQ(scaleDenominator(ScaleFactors[9]), 25000);
    EXPECT_EQ(scaleDenominator(ScaleFactors[0]), 1);
    EXPECT_EQ(scaleDenominator(ScaleFactors[11]), 1000000);
}

struct ComputeCase {
    const char* name;
    double zoom;
    bool grid;
    int32_t requestedX, requestedY; // -1: never set
    int32_t stepX, stepY;           // steps in effect before the computation
    // expected
    int32_t minX, maxX, effectiveX, effectiveY, requestedAfterX;
    bool gridShown;
};

class ComputeScaleRecordTest : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(ComputeScaleRecordTest, FillsTheRecordForA1024x768ScreenAt4PixelsPerMm)
{
    const ComputeCase& c = GetParam();
    DScaleParams r;
    r.Zoom = c.zoom;
    r.GridRequested = c.grid ? 1 : 0;
    r.RequestedStepX = c.requestedX;
    r.RequestedStepY = c.requestedY;
    r.StepX = c.stepX;
    r.StepY = c.stepY;
    r.ScaleIndex = 7;
    const DScaleParams& result = ComputeScaleRecord(r, 1024, 768, 4.0, 4.0);
    EXPECT_EQ(&result, &r);
    EXPECT_DOUBLE_EQ(r.PixelsPerUnitX, c.zoom * 4.0);
    EXPECT_EQ(r.MinStepX, c.minX) << c.name;
    EXPECT_EQ(r.MaxStepX, c.maxX) << c.name;
    EXPECT_EQ(r.StepX, c.effectiveX) << c.name;
    EXPECT_EQ(r.StepY, c.effectiveY) << c.name;
    EXPECT_EQ(r.RequestedStepX, c.requestedAfterX) << c.name;
    EXPECT_EQ(r.GridShown != 0, c.gridShown) << c.name;
    EXPECT_EQ(r.ScaleIndex, 7) << "the scale index is left alone";
}

// Hand calculation: pixels per unit = zoom x 4; max = trunc(512 / ppu) on x and trunc(384 / ppu)
// on y; min = round(L / ppu) when L > ppu else 1, L = 5 with the grid and 1 without.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeScaleRecordTest,
    ::testing::Values(
        // 1:1, grid requested, never set: min = round(5/4) = 1, max 128; steps := min.
        ComputeCase{"1to1_grid_first", 1.0, true, -1, -1, 0, 0, 1, 128, 1, 1, 1, true},
        // 1:1 without grid: 1 is not greater than 4, so min = 1.
        ComputeCase{"1to1_nogrid", 1.0, false, 10, 10, 10, 10, 1, 128, 1, 1, 1, false},
        // 1:1000 with grid: ppu 0.004, min = round(5/0.004) = 1250, max = 128000.
        ComputeCase{"1to1000_grid_first", 0.001, true, -1, -1, 0, 0, 1250, 128000, 1250, 1250, 1250, true},
        ComputeCase{"1to1000_grid_requested", 0.001, true, 5000, 4000, 0, 0, 1250, 128000, 5000, 4000, 5000, true},
        // 1:1000 without grid: min = round(1/0.004) = 250; the requested steps follow it.
        ComputeCase{"1to1000_nogrid", 0.001, false, 5000, 5000, 5000, 5000, 250, 128000, 250, 250, 250, false},
        // 1:25000 with grid: ppu 0.00016, min = round(5/0.00016) = 31250. The largest step is
        // trunc(512/0.00016) = 3199999: 0.00004 x 4 is a hair above 0.00016 in binary.
        ComputeCase{"1to25000_grid", 0.00004, true, 50000, 50000, 0, 0, 31250, 3199999, 50000, 50000, 50000, true},
        // 1:25000 without grid: min = round(1/0.00016) = 6250.
        ComputeCase{"1to25000_nogrid", 0.00004, false, 50000, 50000, 0, 0, 6250, 3199999, 6250, 6250, 6250, false},
        // A requested step larger than half the screen switches the grid off; 1-pixel cells
        // (1:1000: round(1/0.004) = 250) are used and the request is kept.
        ComputeCase{"1to1000_step_too_large", 0.001, true, 200000, 1000, 0, 0, 250, 128000, 250, 250, 200000, false},
        // A requested step below the 5-pixel cell switches the grid off as well.
        ComputeCase{"1to1000_step_too_small", 0.001, true, 100, 100, 0, 0, 250, 128000, 250, 250, 100, false}),
    [](const ::testing::TestParamInfo<ComputeCase>& info) { return std::string(info.param.name); });

TEST(ComputeScaleRecord, NewDocumentAt1to2000HasTheSmallestSteps)
{
    DScaleParams r;
    r.Zoom = ScaleFactors[5];
    ComputeScaleRecord(r, 1024, 768, 4.0, 4.0);
    // ppu = 0.002; without the grid min = round(1/0.002) = 500.
    EXPECT_EQ(r.StepX, 500);
    EXPECT_EQ(r.StepY, 500);
    EXPECT_EQ(r.StepX, r.MinStepX);
    EXPECT_EQ(r.GridShown, 0);
}

TEST(RecalcScaleLimits, ClampsTheStepsToTheNewBoundsOnlyWithTheGrid)
{
    DScaleParams r;
    r.Zoom = 0.001;
    r.GridShown = 1;
    r.StepX = 100;    // below the smallest 1250
    r.StepY = 900000; // above the largest 96000
    RecalcScaleLimits(r, 1024, 768, 4.0, 4.0);
    EXPECT_EQ(r.StepX, 1250);
    EXPECT_EQ(r.StepY, 96000);
    r.GridShown = 0;
    RecalcScaleLimits(r, 1024, 768, 4.0, 4.0);
    EXPECT_EQ(r.StepX, 250);
    EXPECT_EQ(r.StepY, 250);
}

struct RepairCase {
    const char* name;
    double zoom;
    int32_t stepX;
    double pixelsPerUnit;
    int32_t scaleIndex;
    bool usable;      // expected answer
    double zoomAfter; // expected zoom when usable
};

class RepairScaleRecordTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairScaleRecordTest, ValidatesRecordsReadFromFiles)
{
    const RepairCase& c = GetParam();
    DScaleParams r;
    r.Zoom = 0.0005;
    r.ScaleIndex = 5;
    ComputeScaleRecord(r, 1024, 768, 4.0, 4.0);
    r.Zoom = c.zoom;
    r.StepX = c.stepX;
    r.PixelsPerUnitX = c.pixelsPerUnit;
    r.ScaleIndex = c.scaleIndex;
    EXPECT_EQ(RepairScaleRecord(r, 1024, 768, 4.0, 4.0), c.usable) << c.name;
    if (c.usable) {
        EXPECT_TRUE(isUsableScaleRecord(r)) << c.name;
        EXPECT_DOUBLE_EQ(r.Zoom, c.zoomAfter) << c.name;
        EXPECT_GT(r.StepX, 0) << c.name;
        EXPECT_GT(r.PixelsPerUnitX, 0.0) << c.name;
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairScaleRecordTest,
    ::testing::Values(RepairCase{"sound", 0.0005, 500, 0.002, 5, true, 0.0005},
                      RepairCase{"zero_step", 0.0005, 0, 0.002, 5, true, 0.0005},
                      RepairCase{"zero_pixels_per_unit", 0.0005, 500, 0.0, 5, true, 0.0005},
                      RepairCase{"nan_pixels_per_unit", 0.0005, 500, kNaN, 5, true, 0.0005},
                      RepairCase{"zero_zoom_takes_the_index_factor", 0.0, 500, 0.002, 4, true, 0.001},
                      RepairCase{"nan_zoom_takes_the_index_factor", kNaN, 500, 0.002, 9, true, 0.00004},
                      RepairCase{"zoom_above_one", 2.0, 500, 0.002, 0, true, 1.0},
                      RepairCase{"zoom_below_smallest", 1e-7, 500, 0.002, 11, true, 0.000001},
                      RepairCase{"bad_zoom_and_bad_index", 0.0, 500, 0.002, 12, false, 0.0},
                      RepairCase{"bad_zoom_and_negative_index", kNaN, 0, 0.0, -1, false, 0.0}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST(ScreenMetrics, PixelsPerMillimetreNeverDividesByZero)
{
    EXPECT_EQ(pixelsPerMillimetre(1920, 508.0), 4.0); // 3.78 rounds to 4
    EXPECT_EQ(pixelsPerMillimetre(1024, 256.0), 4.0);
    EXPECT_EQ(pixelsPerMillimetre(1920, 0.0), 4.0); // headless: 96 dpi
    EXPECT_EQ(pixelsPerMillimetre(1920, kNaN), 4.0);
    EXPECT_EQ(pixelsPerMillimetre(0, 0.0), 4.0);
    EXPECT_EQ(pixelsPerMillimetre(100, 1000.0), 1.0); // never below 1
}

} // namespace
} // namespace tevra::model
