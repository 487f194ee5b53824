// The subscheme loop's control flow with the calculation modules not built
// yet: which sources make subschemes, how many passes run, when the
// resistance step and the flow correction run, and what is written.
#include "engine/run/driver.h"
#include "engine/run/pool_checks.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

// One source, one section: the closure branch and the two pipes.
void prepare(RunContext& c, int16_t modeCode, int8_t flowCorrection, char sourceKind)
{
    c.wideCounts = TableCounts{1, 0, 0, 0, 0, 0, 0, 0, 1, 2};
    c.wideSizes = deriveSizes(c.wideCounts);
    c.counts.npos = 1;
    c.counts.nuch = 1;
    c.layout.layTableData(c.wideCounts, c.wideSizes);
    c.nodeCount = 2;
    c.regularBranches = 3;
    c.totalBranches = 3;
    c.layout.layAfterReading(c.nodeCount);
    c.layout.layMasterCopy(c.totalBranches, c.wideCounts, c.wideSizes);
    ASSERT_EQ(allocateArray(c.tables, c.arrays.ist, "ist", 1), 0);
    c.arrays.ist(1).kind[0] = sourceKind;
    c.common.modeCode = modeCode;
    c.common.flowCorrection = flowCorrection;
}

size_t occurrences(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

std::string moduleLineText(const char* name)
{
    return " " + std::string(text::kModule.view()) + name + "\n";
}

struct FlowCase {
    int16_t mode;
    int8_t correction;
    size_t resistanceSteps; // CHECK_SOPR1 calls over the three passes
    size_t corrections;     // G_correct calls
};

TEST(DriverFlow, ThreePassesWithTheStepsTheModeAsksFor)
{
    const FlowCase cases[] = {
        {kModeDesign, 0, 0, 0},
        {kModeDesign, 1, 0, 1},    // correction after pass 2; settled at once
        {kModeOperation, 1, 3, 0}, // correction only in the design mode
        {kModeOther, 0, 3, 0},
    };
    for (const auto& c : cases) {
        RunContext context;
        prepare(context, c.mode, c.correction, ' ');
        ASSERT_EQ(runSubschemes(context), 0);
        const std::string& log = context.log().written();
        EXPECT_EQ(occurrences(log, moduleLineText("ZADVIG")), 1u);
        EXPECT_EQ(occurrences(log, moduleLineText("rash_ab")), 3u) << "mode " << c.mode;
        EXPECT_EQ(occurrences(log, moduleLineText("RASKRU")), 3u);
        EXPECT_EQ(occurrences(log, moduleLineText("INFO_AB_ALL")), 3u);
        EXPECT_EQ(occurrences(log, moduleLineText("CHECK_SOPR1")), c.resistanceSteps) << "mode " << c.mode;
        EXPECT_EQ(occurrences(log, std::string(text::kFlowCorrection.view())), c.corrections) << "mode " << c.mode;
        EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view()) + "POS.DBF"), 1u);
        EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view()) + "UCH.DBF"), 1u);
        EXPECT_EQ(context.IERR(), 0);
    }
}

TEST(DriverFlow, AdditionalSourcesMakeNoSubscheme)
{
    RunContext context;
    prepare(context, kModeDesign, 0, text_code::kAdditionalSource.view()[0]);
    ASSERT_EQ(runSubschemes(context), 0);
    EXPECT_EQ(context.log().written(), "");
}

TEST(DriverFlow, ASubschemeLeftWithTheClosureBranchOnlyIsDropped)
{
    RunContext context;
    prepare(context, kModeDesign, 0, ' ');
    context.regularBranches = 1;
    context.totalBranches = 1;
    ASSERT_EQ(runSubschemes(context), 0);
    const std::string& log = context.log().written();
    EXPECT_EQ(occurrences(log, moduleLineText("TUPIC")), 1u);
    EXPECT_EQ(occurrences(log, moduleLineText("INDZER")), 0u);
    EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view())), 0u);
}

} // namespace
} // namespace netcalc
