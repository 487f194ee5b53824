// The export command on a small scheme of the model's classes: the file name it writes, the
// message when it cannot write, and texts anchored at their top written downwards in order.
#include "editor/exchange/dxf/DxfExport.h"

#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/TextTestSupport.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "platform/bytes/NumberText.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/FileSizeLimit.h"
#include "tools/testsupport/ForeignLink.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra::dxf {
namespace {

using namespace tevra::model;
using namespace tevra::model::testing;

// The groups of a DXF text as (code, value) pairs.
std::vector<std::pair<int, std::string>> groups(const std::string& bytes)
{
    // Splits the bytes at each CRLF into lines and pairs them as code then value; std::stoi skips
    // the leading blanks the writer puts before a code, so "  0\r\nTEXT\r\n" gives the lines "  0"
    // and "TEXT" and the pair (0, "TEXT").
    std::vector<std::pair<int, std::string>> out;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    // Stepping two lines at a time with i + 1 < size drops a last code line that has no value line
    // after it.
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        out.push_back({std::stoi(lines[i]), lines[i + 1]});
    return out;
}

// Each test gets a fresh object scheme and a scripted UI, so the messages the export shows are
// recorded in ui_ and can be read back with shown().
class DxfExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services that were installed before are kept so that TearDown can put them back.
        previous_ = installUiServices(&ui_);
        shape_ = buildObjectScheme(host_);
    }
    void TearDown() override
    {
        // The shape is destroyed first, while ui_ is still installed. The earlier services come
        // back after that. The test entity classes are then registered again, because a test may
        // register more classes into the factory, such as the text classes.
        shape_.reset();
        installUiServices(previous_);
        registerTestEntities();
    }
    // A host with an 800 by 600 view.
    SymbolHost<> host_{800, 600};
    std::unique_ptr<DShape> shape_;
    ScriptedUiServices ui_;
    UiServices* previous_ = nullptr;
};

// A scheme name ending in .wgrf leads to a .dxf with the same stem in the same folder. A
// successful export shows no message.
TEST_F(DxfExportTest, WritesTheDxfBesideTheGivenName)
{
    // The process id in the folder name keeps runs of the test at the same time from sharing a
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("dxf_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ExportDxf(*shape_, (dir / "Net.wgrf").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "Net.dxf"));
    EXPECT_TRUE(ui_.shown().empty());
    std::filesystem::remove_all(dir);
}

TEST_F(DxfExportTest, FailureNamesThePathAsGiven)
{
    // The folder does not exist, so the output file cannot be created.
    const std::string path = "/nonexistent-directory/Net.wgrf";
    EXPECT_FALSE(ExportDxf(*shape_, path));
    ASSERT_EQ(ui_.shown().size(), 1u);
    // The message ends with the scheme path exactly as it was passed in (the .wgrf name), not with
    // the .dxf name.
    EXPECT_EQ(ui_.shown()[0].text, "Произошла ошибка в процессе экспорта схемы в файл " + path);
    EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
}

// In a folder like /tmp (sticky, every user may write to it) another user's link named as the
// export, pointing at a drawing of ours: the export does not follow it, says why, and our drawing
// keeps its bytes. (Only root can make a link another user's.)
TEST_F(DxfExportTest, AnotherUsersLinkInASharedFolderIsRefusedAndSaid)
{
    // Giving a link to another user needs an effective uid of 0, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link another user's";
    tevra::testing::TempDir dir;
    const std::filesystem::path ours = dir.path() / "ours.dxf";
    // The target gets known contents so the test can compare them after the export.
    std::ofstream(ours, std::ios::binary) << "our drawing";
    const std::filesystem::path shared = dir.path() / "shared";
    std::string error;
    // On failure the helper returns an empty path and puts its reason in error, which the
    // assertion then prints.
    const std::filesystem::path link = tevra::testing::plantForeignLinkInSharedFolder(shared, "out.dxf", ours, error);
    ASSERT_FALSE(link.empty()) << error;

    // The export of out.wgrf would write out.dxf, and out.dxf is the planted link.
    EXPECT_FALSE(ExportDxf(*shape_, (shared / "out.wgrf").string()));
    ASSERT_EQ(ui_.shown().size(), 1u);
    // The message is the general failure line, a newline, and then the reason, which names the
    // link path and not the scheme path.
    EXPECT_EQ(ui_.shown()[0].text, "Произошла ошибка в процессе экспорта схемы в файл " +
                                       (shared / "out.wgrf").string() + "\nФайл " + link.string() +
                                       " - символическая ссылка другого пользователя в общей папке: файл, на который "
                                       "она указывает, не заменяется.");
    EXPECT_EQ(tevra::testing::readWholeFile(ours), "our drawing");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// An export that the disk refuses part-way (a file size limit below the drawing's size, as a full
// disk refuses it) says so and leaves the earlier export under the name byte for byte, with no
// piece of the new one beside it.
TEST_F(DxfExportTest, AFailedExportLeavesTheEarlierExportAsItWas)
{
    tevra::testing::TempDir dir;
    const std::string scheme = (dir.path() / "DEMO.wgrf").string();
    // The first export succeeds and its file is the earlier drawing that must survive.
    ASSERT_TRUE(ExportDxf(*shape_, scheme));
    const std::filesystem::path drawing = dir.path() / "DEMO.dxf";
    const std::string before = tevra::testing::readWholeFile(drawing);
    // The drawing is over 2048 bytes, so the limit of half its size is over a kilobyte. The new,
    // larger drawing cannot fit under that limit.
    ASSERT_GT(before.size(), 2048u);

    // One more object makes the new drawing differ from the old one, so a rewritten file would
    // show up in the comparison.
    shape_->addEntity(makeObject(*shape_, 1, {5000, 5000}));
    {
        // The limit holds only inside this block. It is lifted before the files are read back.
        // active() reports whether it could be set at all.
        const tevra::testing::FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(ExportDxf(*shape_, scheme));
    }
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Произошла ошибка в процессе экспорта схемы в файл " + scheme);
    const std::string after = tevra::testing::readWholeFile(drawing);
    EXPECT_TRUE(after == before) << "the earlier drawing, " << before.size() << " bytes, is now " << after.size();
    // Exactly one entry is left in the folder: the earlier drawing, with no partial or temporary
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(DxfExportTest, TopAnchoredTextGoesDownInOrderAndTurnedTextHasItsAngle)
{
    // This adds the text classes to the factory. TearDown registers the test entities again
    // afterwards.
    RegisterTextClasses(StandardEntityFactory());
    shape_->addEntity(makeText(*shape_, {1000, 2000}, textParams(*shape_, {"one", "two", "three"}, 16, 0)));
    // 455 is in tenths of a degree, which is 45.5 degrees. The export writes 46, the even
    // neighbour.
    shape_->addEntity(makeText(*shape_, {0, 0}, textParams(*shape_, {"turned"}, 16, 4, 455)));
    const auto all = groups(DxfFileBytes(*shape_));
    struct Line {
        std::string text;
        double y = 0;
        int angle = 0;
        // -1 marks a justification group that the TEXT did not carry.
        int h = -1, v = -1;
    };
    std::vector<Line> lines;
    // For each "0 TEXT" pair, the groups after it are read up to the next code 0, where the next
    // entity begins.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != std::pair<int, std::string>{0, "TEXT"})
            continue;
        Line line;
        for (size_t j = i + 1; j < all.size() && all[j].first != 0; ++j) {
            const auto& [code, value] = all[j];
            // These are the DXF text groups: 1 is the string, 20 the y of the insertion point, 50
            // the rotation, 72 the horizontal justification and 73 the vertical alignment.
            if (code == 1)
                line.text = value;
            else if (code == 20)
                ASSERT_TRUE(parseDecimalNumber(value, DecimalSeparator::Dot, line.y)) << value;
            else if (code == 50)
                line.angle = std::stoi(value);
            else if (code == 72)
                line.h = std::stoi(value);
            else if (code == 73)
                line.v = std::stoi(value);
        }
        lines.push_back(line);
    }
    // There are four TEXT entities: one for each of the three lines of the first text, then the
    // turned text.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "one");
    // The first line sits at the anchor's own y. Each following line is written lower.
    EXPECT_EQ(lines[0].y, 2000);
    EXPECT_EQ(lines[1].text, "two");
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_LT(lines[1].y, lines[0].y);
    EXPECT_LT(lines[2].y, lines[1].y);
    // 72 = 0 and 73 = 3 are left and top in DXF. The turned text uses 1 and 2, which are centre
    // and middle.
    EXPECT_EQ(lines[0].h, 0);
    EXPECT_EQ(lines[0].v, 3);
    EXPECT_EQ(lines[3].text, "turned");
    EXPECT_EQ(lines[3].angle, 46) << "45.5 degrees rounded to even";
    EXPECT_EQ(lines[3].h, 1);
    EXPECT_EQ(lines[3].v, 2);
}

TEST_F(DxfExportTest, InsertionLayerAndRemovedEntitiesAreNotWritten)
{
    auto inserted = makeObject(*shape_, 1, {5000, 5000});
    inserted->params().layer = kLayerInsertions;
    shape_->addEntity(std::move(inserted));
    auto removed = makeObject(*shape_, 1, {6000, 6000});
    removed->setState(kStateRemoved, true);
    shape_->addEntity(std::move(removed));
    int listed = 0;
    // The expected count is the entities on the two object layers that are not marked removed. An
    // object on the insertions layer and a removed one are added above and must not be in it.
    for (int layer : {kLayerInLineObjects, kLayerObjects})
        for (DEntity* e : shape_->layer(layer).entities())
            listed += e != nullptr && !e->testState(kStateRemoved) ? 1 : 0;
    int inserts = 0;
    // Every listed object has to appear as exactly one INSERT.
    for (const auto& [code, value] : groups(DxfFileBytes(*shape_)))
        if (code == 0 && value == "INSERT")
            ++inserts;
    // At least two objects are listed, so the equality below cannot hold just because both counts
    // are zero.
    EXPECT_GE(listed, 2);
    EXPECT_EQ(inserts, listed) << "the objects listed on the object layers, nothing else";
}

} // namespace
} // namespace tevra::dxf
