// Checking a scheme file before it goes into an open scheme as a fragment, on real files.
#include "SessionFixture.h"

#include "editor/exchange/session/FragmentFile.h"

#include <fstream>

namespace tevra::exchange {
namespace {

using testing::SessionTestBase;

class FragmentFileTest : public SessionTestBase {
protected:
    // A scheme file of one drawn object whose head names `libraryName`.
    std::string writeFragment(const char* name, const std::string& libraryName)
    {
        auto s = scheme(in("a", "net.wgrf"));
        s->createNew();
        s->place(4, {0, 0}, "ТК-1");
        DEdMainSvParams head;
        head.libraryName = libraryName;
        const std::string path = in("b", name);
        EXPECT_TRUE(WriteSchemeFile(path, SchemeFileBytes(head, *s->shape)));
        return path;
    }
};

TEST_F(FragmentFileTest, AFileOfTheWindowsLibraryPassesWithItsHead)
{
    const std::string path = writeFragment("f.wgrf", "HEAT.CML");
    const std::optional<SchemeFileRead> file = CheckFragmentHeader(" HEAT.CML ", path, program());
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(file->head.libraryName, "HEAT.CML");
    EXPECT_GT(file->bodyStart, 0u);
}

TEST_F(FragmentFileTest, RefusedFilesSayWhy)
{
    const std::string other = writeFragment("other.wgrf", "HEAT.CML");
    const std::string missing = writeFragment("missing.wgrf", "NOPE.CML");
    const std::string garbage = in("b", "garbage.wgrf");
    std::ofstream(garbage, std::ios::binary) << "not a scheme at all";
    struct Case {
        std::string window;
        std::string path;
        std::string caption;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"OTHER.CML", other, "Вставить фрагмент",
         "Вставка невозможна.\r\nСхемы <" + other + "> и <текущая> используют разные граф. библиотеки"},
        {"NOPE.CML", missing, "Открыть схему", "Библиотека " + (program() / "NOPE.CML").string() + " отсутствует"},
        {"HEAT.CML", garbage, "Открыть схему", "Данный формат не поддеживается программой"},
        {"HEAT.CML", in("b", "absent.wgrf"), "Открыть схему", "Данный формат не поддеживается программой"},
    };
    for (const Case& c : cases) {
        const size_t before = ui_.shown().size();
        EXPECT_FALSE(CheckFragmentHeader(c.window, c.path, program()).has_value()) << c.path;
        ASSERT_EQ(ui_.shown().size(), before + 1) << c.path;
        EXPECT_EQ(ui_.shown().back().kind, MessageKind::Error) << c.path;
        EXPECT_EQ(ui_.shown().back().caption, c.caption) << c.path;
        EXPECT_EQ(ui_.shown().back().text, c.text) << c.path;
    }
}

} // namespace
} // namespace tevra::exchange
