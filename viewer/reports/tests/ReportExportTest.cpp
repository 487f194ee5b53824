// The ".prn" export: every line in its place, CR LF endings, character 237
// for a column without an alignment letter, and the proposed file names.
#include "ReportExport.h"

#include "platform/codepage/CodePage.h"
#include "tools/testsupport/FileSizeLimit.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// An export the disk refuses part-way (a file size limit below its size, as a full disk refuses it)
// fails and leaves the earlier export under the name byte for byte, with no piece of the new one
// beside it.
TEST(ReportExportTest, AFailedExportLeavesTheEarlierExportAsItWas)
{
    std::vector<std::string> objects;
    std::vector<std::string> heads;
    for (int i = 1; i <= 200; ++i) {
        objects.push_back("TK-" + std::to_string(i));
        heads.push_back(std::to_string(60 - i % 7));
    }
    const ReportBody first("(+!Object)(+!Head)", {objects, heads}, "<>", {}, {}, 1);
    heads.back() = "1";
    const ReportBody second("(+!Object)(+!Head)", {objects, heads}, "<>", {}, {}, 1);
    tevra::testing::TempDir dir;
    const auto path = dir.path() / "DEMOuch.prn";
    ASSERT_TRUE(WriteReportExport(path, first));
    const std::string before = tevra::testing::readWholeFile(path);
    {
        const tevra::testing::FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(WriteReportExport(path, second));
    }
    const std::string after = tevra::testing::readWholeFile(path);
    EXPECT_TRUE(after == before) << "the earlier export, " << before.size() << " bytes, is now " << after.size();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(ReportExportTest, ProposedNames)
{
    EXPECT_EQ(SchemeReportBaseName("/data/net/DEMO", "uch"), "/data/net/DEMOuch");
    EXPECT_EQ(WayReportBaseName("A", "B", "pot"), "A ... Bpot");
    EXPECT_EQ(WayReportBaseName("1234567890", "abcdefghij", "diam"), "1234567890 ... abcdefghijdiam");
    EXPECT_EQ(WayReportBaseName("1234567890", "abcdefghijk", "nas"), "1234567890 ... abcdefghijnas");
    EXPECT_EQ(WithExportExtension("/tmp/report"), "/tmp/report.prn");
    EXPECT_EQ(WithExportExtension("/tmp/report.txt"), "/tmp/report.txt");
}

} // namespace
} // namespace viewer
