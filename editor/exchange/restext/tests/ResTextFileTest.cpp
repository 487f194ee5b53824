// The result-text file: its layout checked byte by byte against hand-made expectations, a round
// trip to identical bytes, every truncation and a table of lying files refused with what was
// read kept, the reader's messages, and a write that cannot complete leaving the old file.
#include "editor/exchange/restext/ResTextFile.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/FileSizeLimit.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tevra::exchange {
namespace {

namespace fs = std::filesystem;

// Builds the same little-endian bytes as putInt but independently, so the expected bytes do not
// rely on the writer.
std::string le(int32_t value)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    return out;
}

ResTextDescriptions heat()
{
    ResTextDescriptions descriptions;
    // Twelve object names and three construction names give descriptions for objects 0 to 7 and
    // constructions 0 and 1 only. The lying-index cases below rely on this.
    BuildHeatDescriptions(descriptions, std::vector<std::string>(12, "s"), {"ТК", "СК", "П"});
    return descriptions;
}

std::string fileBytes(const fs::path& path)
{
    return tevra::testing::readWholeFile(path);
}

TEST(ResTextFile, WritesOnlyTheSymbolsWithTextsInIndexOrder)
{
    // Three object symbols of which only the second has texts.
    ResTextDescriptions descriptions;
    // Indexes 0 and 2 stay null, so the writer skips them.
    descriptions.ObjectTextDescriptions.resize(3);
    descriptions.ObjectTextDescriptions[1] = std::make_unique<model::DResTextDescription>();
    descriptions.ObjectTextDescriptions[1]->expressions = {"NAIM", "STR(GEO_OTM,6,1)"};
    descriptions.SectionTextDescription = std::make_unique<model::DResTextDescription>();
    descriptions.BuildingTextDescription = std::make_unique<model::DResTextDescription>();
    descriptions.BuildingTextDescription->expressions = {"NAIM"};
    // The objects part is count 1, index 1, then two expressions of lengths 4 and 16. The section
    // exists but has no expressions, so it writes only a zero count.
    const std::string expected = le(1) + le(1) + le(2) + le(4) + "NAIM" + le(16) + "STR(GEO_OTM,6,1)" + // objects
                                 le(0) +                  // sections: empty
                                 le(1) + le(4) + "NAIM" + // buildings
                                 le(0);                   // no constructions
    EXPECT_EQ(EncodeResTextFile(descriptions), expected);
}

TEST(ResTextFile, TheDefaultsGoRoundToIdenticalBytes)
{
    ResTextDescriptions written = heat();
    SetDefaultExpressions(written);
    const std::string bytes = EncodeResTextFile(written);
    ResTextDescriptions read = heat();
    ASSERT_TRUE(DecodeResTextFile(bytes, read));
    EXPECT_EQ(EncodeResTextFile(read), bytes);
    // Compares the five default lines of symbol 7, including their OEM-encoded Cyrillic bytes.
    EXPECT_EQ(read.ObjectTextDescriptions[7]->expressions, written.ObjectTextDescriptions[7]->expressions);
    EXPECT_EQ(read.SectionTextDescription->expressions.size(), 2u);
}

TEST(ResTextFile, EveryTruncationIsRefusedAndKeepsWhatWasRead)
{
    ResTextDescriptions written = heat();
    SetDefaultExpressions(written);
    written.SectionTextDescription->expressions = {"F_NAIM_D"};
    const std::string bytes = EncodeResTextFile(written);
    // Every proper prefix, from empty up to one byte short, must fail, because all four parts are
    // required.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ResTextDescriptions read = heat();
        EXPECT_FALSE(DecodeResTextFile(std::string_view(bytes).substr(0, length), read)) << length;
    }
    // Cut in the building description: objects and sections are read, the building keeps its own.
    ResTextDescriptions read = heat();
    read.BuildingTextDescription->expressions = {"OLD"};
    // The last 48 bytes are the building part (12: count, length and "NAIM") and the constructions
    // (36: a count plus two entries of index, count, length and "NAIM"). Cutting 40 bytes keeps
    // the building's count and length but not its text.
    ASSERT_FALSE(DecodeResTextFile(std::string_view(bytes).substr(0, bytes.size() - 40), read));
    EXPECT_EQ(read.SectionTextDescription->expressions, std::vector<std::string>{"F_NAIM_D"});
    EXPECT_EQ(read.ObjectTextDescriptions[5]->expressions.size(), 4u);
    // The building keeps its old lines because readDescription assigns only after every expression
    // has been read.
    EXPECT_EQ(read.BuildingTextDescription->expressions, std::vector<std::string>{"OLD"});
}

TEST(ResTextFile, LyingCountsAndIndexesAreRefused)
{
    const std::string tail = le(0) + le(0) + le(0); // empty sections, buildings, no constructions
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"object count beyond the bytes", le(0x7fffffff) + tail},
        {"negative object count", le(-1) + tail},
        {"index beyond the symbols", le(1) + le(12) + le(0) + tail},
        {"negative index", le(1) + le(-3) + le(0) + tail},
        {"index of a symbol without texts", le(1) + le(9) + le(0) + tail},
        {"expression count beyond the bytes", le(1) + le(0) + le(1000000) + tail},
        {"expression length beyond the bytes", le(1) + le(0) + le(1) + le(0x40000000) + "NAIM" + tail},
        {"negative expression length", le(1) + le(0) + le(1) + le(-4) + "NAIM" + tail},
        {"construction index of none", le(0) + le(0) + le(0) + le(1) + le(2) + le(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResTextDescriptions read = heat();
        EXPECT_FALSE(DecodeResTextFile(c.bytes, read));
    }
    // Bytes after the end are ignored, as the file's reader never looked past its parts.
    ResTextDescriptions read = heat();
    // Four zero counts make a complete empty file. The two extra bytes after it are never read.
    EXPECT_TRUE(DecodeResTextFile(le(0) + tail + "xx", read));
}

class ResTextFileOnDisk : public ::testing::Test {
protected:
    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    // Installs the scripted UI services for each test's lifetime, so the messages shown can be
    // inspected.
    ScopedUiServices scope_{ui_};
};

TEST_F(ResTextFileOnDisk, TheReaderReportsAMissingOrShortFile)
{
    ResTextDescriptions descriptions = heat();
    const std::string missing = (dir_.path() / "none.rst").string();
    // A missing file returns false and shows exactly one no-access message.
    EXPECT_FALSE(ReadResTextFile(descriptions, "HEAT.CML", missing));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Нет доступа к файлу " + missing);

    ui_.clear();
    const fs::path shortFile = dir_.path() / "short.rst";
    // The file holds an object count of 1 and index 0, then ends where the expression count should
    // start.
    std::ofstream(shortFile, std::ios::binary) << le(1) + le(0);
    // Decoding fails, yet the call returns true and shows the read-error message instead.
    EXPECT_TRUE(ReadResTextFile(descriptions, "HEAT.CML", shortFile.string()));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка чтения информации из файла " + shortFile.string());

    // Another library reads nothing and says nothing.
    ui_.clear();
    // The path is the missing file, yet nothing is shown, because another library never opens it.
    EXPECT_TRUE(ReadResTextFile(descriptions, "OTHER.CML", missing));
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(ResTextFileOnDisk, AWriteThatCannotCompleteLeavesTheOldFile)
{
    ResTextDescriptions descriptions = heat();
    SetDefaultExpressions(descriptions);
    const fs::path base = dir_.path() / "SCHEME";
    ASSERT_TRUE(WriteResTextFile(descriptions, base.string()));
    const std::string before = fileBytes(base.string() + ".rst");
    EXPECT_EQ(before, EncodeResTextFile(descriptions));
    const auto entries = [&] { return std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()); };
    // Only the written .rst file is in the directory.
    EXPECT_EQ(entries(), 1) << "no temporary left beside it";

    // The write is refused part-way (a file size limit, as a full disk refuses it).
    descriptions.SectionTextDescription->expressions = {"NAIM1"};
    {
        // The 8-byte limit is far below the encoded size, so the write fails after writing has
        // started.
        const tevra::testing::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(WriteResTextFile(descriptions, base.string()));
    }
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Нет доступа к файлу " + base.string() + ".rst");
    // The earlier file's bytes are unchanged after the failed write.
    EXPECT_EQ(fileBytes(base.string() + ".rst"), before);
    EXPECT_EQ(entries(), 1) << "no temporary left beside it";

    // A directory that does not exist.
    ui_.clear();
    // The parent directory is missing, so the write fails and reports once.
    EXPECT_FALSE(WriteResTextFile(descriptions, (dir_.path() / "no" / "SCHEME").string()));
    EXPECT_EQ(ui_.shown().size(), 1u);
}

TEST_F(ResTextFileOnDisk, AnIndependentDecoderReadsTheFile)
{
    ResTextDescriptions descriptions = heat();
    SetDefaultExpressions(descriptions);
    const fs::path base = dir_.path() / "SCHEME";
    ASSERT_TRUE(WriteResTextFile(descriptions, base.string()));
    // Needs python3 at /usr/bin and the decoder script in the source tree. The file path is
    // single-quoted for the shell.
    const std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                "/editor/exchange/restext/tests/decode_rst.py '" + base.string() + ".rst'";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // The decoder script must exit with status 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(output.find("object 0: NAIM\n"), std::string::npos) << output;
    EXPECT_NE(output.find("object 5: NAIM | IIF(PRIZN_F<=0,\"Hп=\"+STR(PRESS_F-GEO_OTM,6,1),\"  \")"),
              std::string::npos)
        << output;
    EXPECT_NE(
        output.find("sections: STR(F_DLINA,4,0)+\"/\"+STR(F_DIAM,4,0) | STR(B_DLINA,4,0)+\"/\"+STR(B_DIAM,4,0)\n"),
        std::string::npos);
    EXPECT_NE(output.find("construction 1: NAIM\n"), std::string::npos);
    // No line for object 8 appears, because symbols past 7 have no description and are never
    // written.
    EXPECT_EQ(output.find("object 8"), std::string::npos);
}

} // namespace
} // namespace tevra::exchange
