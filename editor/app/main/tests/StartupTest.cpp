// The start-up: the command line joined into one scheme path, and the program directory.
#include "editor/app/main/program/Startup.h"

#include "editor/app/main/windows/NumberText.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/CommonState.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <filesystem>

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
    tevra::testing::TempDir tree;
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

// The build's product directory copied elsewhere with a copy of the program in it: the program
// runs on the copy, its catalogues included, and nothing of it names the build tree.
TEST(Startup, ACopiedProductDirectoryRunsOnItself)
{
    namespace fs = std::filesystem;
    // The settings the start reads go into the test's own program state.
    CommonState common;
    ProgramCommonState::Scope commonScope(common);
    tevra::testing::TempDir elsewhere;
    const fs::path copy = elsewhere.path() / "Тевра копия";
    fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", copy, fs::copy_options::recursive);
    fs::copy_file(fs::path(TEVRA_BINARY_DIR) / "bin" / "Tevraed", copy / "Tevraed");

    const fs::path programDir = EditorProgramDirectory(copy);
    EXPECT_EQ(programDir, copy);
    InitialiseEditorUnits(programDir);
    const std::string catalogues = GetTevraDir();
    SetProgramDir({});
    EXPECT_EQ(catalogues, copy.lexically_normal().string() + "/");
    EXPECT_EQ(catalogues.find(TEVRA_BINARY_DIR), std::string::npos) << catalogues;
    EXPECT_TRUE(fs::exists(fs::path(catalogues) / "config.dbf"));
    EXPECT_TRUE(fs::exists(fs::path(catalogues) / "objects.dbf"));
}

// Deliberately printed through the process locale: it shows which separator the C library
// would use at that moment.
std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(Startup, NumbersStayWithAPointUnderARussianLocale)
{
    // As a Russian desktop starts the program: the application object, when this test makes
    // it, takes the locale from the environment.
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "locale ru_RU.UTF-8 is missing";
    qputenv("LC_ALL", "ru_RU.UTF-8");
    tevra::testing::ensureApplication<QApplication>();
    EXPECT_EQ(printed(3.25), "3,25") << "the Russian locale writes a comma";
    // The editor's own number texts never take the locale's comma.
    EXPECT_EQ(MousePositionText(12.5, -0.25), "(12.5 м, -0.25 м)");
    RestoreNumericLocale();
    EXPECT_EQ(printed(3.25), "3.25");
    std::setlocale(LC_ALL, "C");
    qunsetenv("LC_ALL");
}

} // namespace
} // namespace tevra::app
