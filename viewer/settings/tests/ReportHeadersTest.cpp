// The nine built-in report headers parse cleanly and give the columns of
// their reports; their alignment strings cover those columns.
#include "viewer/reportdata/ReportTables.h"
#include "viewer/reports/ReportHeader.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(ReportHeaders, BuiltInHeadersGiveTheirReportColumns)
{
    // Kind 4 fills 22 column lists, of which its header shows 20.
    const int leaves[kReportKindCount] = {15, 16, 9, 10, 20, 25, 21, 26, 16};
    const ReportLayouts layouts = DefaultReportLayouts();
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        TMainHeader header(nullptr, layouts[kind].header);
        EXPECT_EQ(header.errorMessage, "") << kind;
        EXPECT_EQ(header.columnCount, leaves[kind]) << kind;
        EXPECT_GE(ReportColumnCount(kind), leaves[kind]) << kind;
        EXPECT_GE(static_cast<int>(layouts[kind].alignment.size()), ReportColumnCount(kind)) << kind;
    }
    EXPECT_EQ(ReportColumnCount(9), 26);
    EXPECT_EQ(ReportColumnCount(10), 16);
    EXPECT_EQ(layouts[6].alignment, layouts[7].alignment);
    EXPECT_EQ(layouts[6].alignment.size(), 28u);
    EXPECT_EQ(layouts[7].fixedColumns, 2);
    EXPECT_EQ(layouts[8].fixedColumns, 2);
    EXPECT_EQ(layouts[0].fixedColumns, 1);
}

TEST(ReportHeaders, BuiltInHeadersAreHeldInCodePage1251)
{
    const ReportLayouts layouts = DefaultReportLayouts();
    // "(+!Объект)" in code page 1251.
    EXPECT_EQ(layouts[0].header.substr(0, 10), "(+!\xCE\xE1\xFA\xE5\xEA\xF2)");
    // The escaped brackets of kind 2 end up in one leaf: "м/(т/ч)2".
    TMainHeader header(nullptr, layouts[2].header);
    EXPECT_EQ(header.columns[6]->leaf->lines[0], "\xEC/(\xF2/\xF7)2");
}

} // namespace
} // namespace viewer
