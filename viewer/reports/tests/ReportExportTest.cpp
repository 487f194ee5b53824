// The ".prn" export: every line in its place, CR LF endings, character 237
// for a column without an alignment letter, and the proposed file names.
#include "ReportExport.h"

#include "platform/codepage/CodePage.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace viewer {
namespace {

std::string ExportAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

TEST(ReportExportTest, LinesInTheirOrder)
{
    const std::string description = ExportAnsi("(+!Объект)(+!Напор(+!под.)(+!обр.))");
    ReportBody body(description, {{ExportAnsi("ТК-1"), ExportAnsi("ТК-2")}, {" 60.0", " 58.5"}, {"20.0", ""}}, "<>",
                    {ExportAnsi("Участки"), ExportAnsi("Режим: ")}, {"", ExportAnsi("Расчетный")}, 1);
    const std::string expected = "OLDGBR\r\n2\r\n2\r\n3\r\n3\r\n1\r\n" + description + "\r\n" + "<>\xED\r\n" +
                                 ExportAnsi("Участки\r\nРежим: \r\n\r\nРасчетный\r\n") +
                                 ExportAnsi("ТК-1\r\n 60.0\r\n20.0\r\nТК-2\r\n 58.5\r\n\r\n");
    EXPECT_EQ(ReportExportText(body), expected);

    tevra::testing::TempDir dir;
    const auto path = dir.path() / "r.prn";
    ASSERT_TRUE(WriteReportExport(path, body));
    EXPECT_EQ(tevra::testing::readWholeFile(path), expected);
    EXPECT_FALSE(WriteReportExport(dir.path() / "missing" / "r.prn", body));
}

TEST(ReportExportTest, ProposedNames)
{
    EXPECT_EQ(SchemeReportExportName("/data/net/DEMO", "uch"), "/data/net/DEMOuch.prn");
    EXPECT_EQ(WayReportExportName("A", "B", "pot"), "A ... Bpot.prn");
    EXPECT_EQ(WayReportExportName("1234567890", "abcdefghij", "diam"), "1234567890 ... abcdefghijdiam.prn");
    EXPECT_EQ(WayReportExportName("1234567890", "abcdefghijk", "nas"), "1234567890 ... abcdefghijnas.prn");
    EXPECT_EQ(WithExportExtension("/tmp/report"), "/tmp/report.prn");
    EXPECT_EQ(WithExportExtension("/tmp/report.txt"), "/tmp/report.txt");
}

} // namespace
} // namespace viewer
