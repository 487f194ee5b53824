// readWholeFile hands back a file's bytes unchanged (zero bytes, CR LF, bytes above 0x7F, an
// empty file, a file larger than any stream buffer) and refuses, naming the path, what it cannot
// read instead of handing back "" as if the file were empty.
#include "tools/testsupport/AsNobody.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace tevra::testing {
namespace {

struct ContentCase {
    const char* name;
    std::string bytes;
};

// Test logs name the case instead of dumping its bytes.
void PrintTo(const ContentCase& content, std::ostream* out)
{
    *out << content.name << " (" << content.bytes.size() << " bytes)";
}

std::string largeContent()
{
    std::string bytes;
    for (uint32_t i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>((i * 7919u) % 256u));
    return bytes;
}

class ReadWholeFileContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ReadWholeFileContent, GivesTheBytesAsWritten)
{
    TempDir dir;
    dir.write("file.bin", GetParam().bytes);
    EXPECT_EQ(readWholeFile(dir.path() / "file.bin"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadWholeFileContent,
    ::testing::Values(ContentCase{"Empty", ""}, ContentCase{"OneByte", "x"},
                      ContentCase{"ZeroBytesAndLineEnds", std::string("a\0b\r\nc\n\r\0", 9)},
                      ContentCase{"Cp866AndEndOfFileMark", "\x8A\xAE\xE2\xA5\xAB\xEC\xAD\xA0\x1A\xFF"},
                      ContentCase{"Large", largeContent()}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

// The message names the path, so a failing test says which file it missed.
void expectRefused(const std::filesystem::path& path)
{
    try {
        readWholeFile(path);
        ADD_FAILURE() << "read " << path;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

TEST(ReadWholeFile, RefusesAMissingFile)
{
    TempDir dir;
    expectRefused(dir.path() / "missing.dbf");
}

TEST(ReadWholeFile, RefusesADirectory)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    expectRefused(dir.path() / "folder");
}

TEST(ReadWholeFile, RefusesAFileItMayNotRead)
{
    if (permissionsAreIgnored()) {
        expectThisTestPassesAsNobody();
        return;
    }
    TempDir dir;
    dir.write("locked.bin", "secret");
    std::filesystem::permissions(dir.path() / "locked.bin", std::filesystem::perms::none);
    expectRefused(dir.path() / "locked.bin");
}

} // namespace
} // namespace tevra::testing
