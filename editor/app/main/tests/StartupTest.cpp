// The start-up: the command line joined into one scheme path, and the program directory.
#include "editor/app/main/Startup.h"

#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

TEST(Startup, CommandLineBecomesOneSchemePath)
{
    const std::string exe = "/opt/tevra/";
    struct Case {
        std::vector<std::string> arguments;
        std::string path;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/data/Net.wgrf"}, "/data/Net.wgrf"},
        // A path with a blank in a folder name arrives split at the blank.
        {{"/data/Сети", "города/Net"}, "/data/Сети города/Net"},
        {{"Project/00001/00001"}, "/opt/tevra/Project/00001/00001"},
        {{"Net", "2"}, "/opt/tevra/Net 2"},
        {{"  /data/x"}, "  /data/x"},
        {{"C:\\data\\Net"}, "C:\\data\\Net"},
        {{"\\\\server\\share\\Net"}, "\\\\server\\share\\Net"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SchemePathFromArguments(c.arguments, exe), c.path);
    }
}

TEST(Startup, ProgramDirectoryIsWhereTheSettingsAre)
{
    testing::TempDir tree;
    const auto bin = tree.path() / "bin";
    const auto product = tree.path() / "product";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(product);
    // Without settings anywhere the program's own directory stays.
    EXPECT_EQ(EditorProgramDirectory(bin), bin);
    // In the build tree the product directory beside bin/ holds them.
    tree.write("product/Lumisol.ini", "[Common]\n");
    EXPECT_EQ(EditorProgramDirectory(bin), product);
    // Settings beside the program win.
    tree.write("bin/Lumisol.ini", "[Common]\n");
    EXPECT_EQ(EditorProgramDirectory(bin), bin);
}

} // namespace
} // namespace tevra::app
