// The demo opened through a settings file whose catalogue folder (`TEVRADir`) has a Russian name
// with a blank: written on a Russian Windows (code page 1251) or by a Linux editor (UTF-8), both
// lead to the same folder, and the scheme opens with its catalogue and without a box. The
// catalogues are moved out of the program directory, so only that folder can supply them.
#include "AppTestSupport.h"

#include "editor/common/Settings.h"
#include "editor/exchange/session/SchemeSession.h"

namespace tevra::app {
namespace {

namespace fs = std::filesystem;

class CatalogueFolderTest : public testing::MainWindowFixture,
                            public ::testing::WithParamInterface<std::pair<const char*, std::string>> {};

TEST_P(CatalogueFolderTest, TheDemoFindsItsCatalogue)
{
    copyProductIntoProgramDir();
    const fs::path catalogues = dir.path() / "Папка схем";
    fs::create_directory(catalogues);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".dbf" || extension == ".cdx"))
            fs::rename(entry.path(), catalogues / entry.path().filename());
    }
    ASSERT_TRUE(fs::exists(catalogues / "config.dbf"));
    ASSERT_FALSE(fs::exists(dir.path() / "config.dbf"));
    dir.write("Lumisol.ini", "[Common]\r\nTEVRADir=" + GetParam().second + "\r\n");
    LoadSettings(dir.path());

    window->show();
    window->OpenSchemePath((dir.path() / "Project" / "DEMO" / "DEMO").string());
    for (const auto& shown : ui.shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Session().GetCatalogueDir(), catalogues.lexically_normal().string() + "/");
}

INSTANTIATE_TEST_SUITE_P(SettingsEncodings, CatalogueFolderTest,
                         ::testing::Values(std::pair<const char*, std::string>{"ansi", ".\\\xCF\xE0\xEF\xEA\xE0 "
                                                                                       "\xF1\xF5\xE5\xEC\\"},
                                           std::pair<const char*, std::string>{"utf8", ".\\Папка схем\\"}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
} // namespace tevra::app
