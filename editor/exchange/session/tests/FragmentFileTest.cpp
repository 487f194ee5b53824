// Checking a scheme file before it goes into an open scheme as a fragment, on real files.
#include "DbfreadColumns.h"
#include "SessionFixture.h"

#include "editor/exchange/session/FragmentFile.h"
#include "editor/model/fragments/InsertedFragment.h"

#include <fstream>
#include <set>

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

namespace tevra::exchange {
namespace {

constexpr int kKeyEnter = 13;

// A scheme with a chamber "ТК-1" in a/, and a fragment file b/frag.wgrf (a chamber "ТК-1", a
// house "Дом-1" and the section between them) with its tables beside it.
class FragmentInsertTest : public testing::SessionTestBase {
protected:
    void SetUp() override
    {
        SessionTestBase::SetUp();
        {
            auto fragment = scheme(in("b", "frag.wgrf"));
            fragment->createNew();
            auto& chamber = fragment->place(4, {0, 0}, "ТК-1");
            auto& house = fragment->place(7, {60000, 0}, "Дом-1");
            ASSERT_NE(model::testing::drawSection(*fragment->shape, chamber, {}, house), nullptr);
            ASSERT_EQ(fragment->session.SaveScheme(in("b", "frag.wgrf"), fragment->window), SaveOutcome::Saved);
        }
        target = scheme(in("a", "net.wgrf"));
        target->createNew();
        target->place(4, {0, 0}, "ТК-1");
        ASSERT_EQ(target->session.SaveScheme(in("a", "net.wgrf"), target->window), SaveOutcome::Saved);
    }

    model::DInsertedFragment* insert()
    {
        return InsertFragmentFile(*target->shape, target->session.GetLibraryName(), in("b", "frag.wgrf"), program());
    }

    std::string drawing() const
    {
        DEdMainSvParams head;
        head.libraryName = "HEAT.CML";
        return SchemeFileBytes(head, *target->shape);
    }

    std::unique_ptr<testing::TestScheme> target;
};

TEST_F(FragmentInsertTest, InsertingTheSameFileTwiceGivesUniqueIdentifiersAndNames)
{
    for (int32_t x : {200000, 400000}) {
        model::DInsertedFragment* fragment = insert();
        ASSERT_NE(fragment, nullptr);
        const model::PixelPoint screen = target->shape->WorldToScreen({x, 0});
        fragment->createMouseMove(*target->shape, 0, screen.x, screen.y);
        fragment->createKeyDown(*target->shape, kKeyEnter, 0);
        fragment->editKeyDown(*target->shape, kKeyEnter, 0);
    }
    EXPECT_TRUE(ui_.shown().empty());

    std::set<int64_t> drawnIds;
    int objects = 0;
    for (int layer : {model::kLayerObjects, model::kLayerPipes})
        for (const model::DEntity* entity : target->shape->layer(layer).entities())
            if (entity != nullptr && !entity->testState(model::kStateRemoved)) {
                EXPECT_TRUE(drawnIds.insert(entity->entityId()).second) << entity->entityId();
                objects += layer == model::kLayerObjects ? 1 : 0;
            }
    EXPECT_EQ(objects, 5) << "the scheme's chamber and two of each insertion";
    EXPECT_EQ(drawnIds.size(), 7u);

    // The tables as an outside reader sees them: one live record per drawn entity, each under its
    // own identifier, and the object names unique.
    EXPECT_EQ(target->table("tk").record_count() + target->table("pot").record_count() + target->table("uch").record_count(), 7);
    std::set<std::string> tableIds;
    std::set<std::string> names;
    for (const char* table : {"nettk.dbf", "netpot.dbf", "netuch.dbf"}) {
        for (const std::string& row : testing::dbfreadColumns(in("a", table), "ENTITYID")) {
            EXPECT_TRUE(tableIds.insert(row).second) << table << " " << row;
            EXPECT_EQ(drawnIds.count(std::stoll(row)), 1u) << table << " " << row;
        }
    }
    EXPECT_EQ(tableIds.size(), 7u);
    for (const char* table : {"nettk.dbf", "netpot.dbf"})
        for (const std::string& name : testing::dbfreadColumns(in("a", table), "NAIM"))
            EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(FragmentInsertTest, ACancelledInsertionLeavesDrawingAndTablesUntouched)
{
    const std::string drawn = drawing();
    const auto tables = snapshot(dir_.path() / "a");
    model::DInsertedFragment* fragment = insert();
    ASSERT_NE(fragment, nullptr);
    const model::PixelPoint screen = target->shape->WorldToScreen({200000, 0});
    fragment->createMouseMove(*target->shape, 0, screen.x, screen.y);
    fragment->createMouseDown(*target->shape, model::kButtonRight, 0, screen.x, screen.y);
    EXPECT_EQ(target->shape->creationEntity(), nullptr);
    EXPECT_EQ(drawing(), drawn);
    EXPECT_EQ(snapshot(dir_.path() / "a"), tables);
}

} // namespace
} // namespace tevra::exchange
