// Saving the selection as a fragment file on real files: the fragment's file and tables hold new
// identifiers that agree with each other (tables read with python3-dbfread), the scheme's own
// file, tables and identifiers stay as they were, and refused or failed saves write nothing.
#include "DbfreadColumns.h"
#include "SessionFixture.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/exchange/session/FragmentFile.h"

#include <set>

namespace tevra::exchange::testing {
namespace {

using model::WorldPoint;

// Every entity of a document by layer, with its identifier, in list order.
std::vector<std::pair<int, int64_t>> Identifiers(const model::DShape& shape)
{
    std::vector<std::pair<int, int64_t>> ids;
    for (int number = 0; number < model::kLayerCount; ++number)
        for (const model::DEntity* entity : shape.layer(number).entities())
            if (entity != nullptr)
                ids.push_back({number, entity->entityId()});
    return ids;
}

const model::DEntity* OnlyEntity(const model::DShape& shape, int layer, int kind, int subtype = 0)
{
    const model::DEntity* found = nullptr;
    for (const model::DEntity* entity : shape.layer(layer).entities())
        if (entity != nullptr && entity->kind() == kind &&
            (kind != model::kKindObject || entity->Subtype() == subtype)) {
            EXPECT_EQ(found, nullptr) << "more than one entity of kind " << kind;
            found = entity;
        }
    return found;
}

// A saved scheme a/net.wgrf: a chamber "ТК-1" and a house "Дом-1" joined by a section, and a
// chamber "ТК-2" apart; the section is selected (which brings both its ends into a fragment).
class FragmentSaveTest : public SessionTestBase {
protected:
    void SetUp() override
    {
        SessionTestBase::SetUp();
        net = scheme(in("a", "net.wgrf"));
        net->createNew();
        auto& chamber = net->place(4, {0, 0}, "ТК-1");
        auto& house = net->place(7, {60000, 0}, "Дом-1");
        net->place(4, {0, 80000}, "ТК-2");
        section = model::testing::drawSection(*net->shape, chamber, {}, house);
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(net->session.SaveScheme(in("a", "net.wgrf"), net->window), SaveOutcome::Saved);
        section->SetSelected(*net->shape, true);
    }

    // The fragment file's body read back as a document (no tables opened).
    std::unique_ptr<model::DShape> readFragment(TestScheme& reader, const std::string& path)
    {
        const SchemeFileRead file = ReadSchemeFileHead(path);
        return ReadSchemeFileBody(file, path, reader.host, model::testing::testScreen(), model::builtInShapeColors(0));
    }

    std::unique_ptr<TestScheme> net;
    model::DPipe* section = nullptr;
};

TEST_F(FragmentSaveTest, TheFragmentsFileAndTablesHoldNewIdentifiersThatAgree)
{
    const auto schemeFiles = snapshot(dir_.path() / "a");
    const auto schemeIds = Identifiers(*net->shape);
    std::set<int64_t> schemeIdSet;
    for (const auto& [layer, id] : schemeIds)
        schemeIdSet.insert(id);

    EXPECT_EQ(net->session.SaveFragment(in("b", "frag"), net->window), FragmentSaveOutcome::Saved);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(snapshot(dir_.path() / "a"), schemeFiles) << "the scheme's file and tables are not touched";
    EXPECT_EQ(Identifiers(*net->shape), schemeIds) << "the scheme's entities keep their identifiers";

    // What an outside reader finds in the fragment's tables, read before anything of ours opens them.
    const auto chambers = dbfreadColumns(in("b", "fragtk.dbf"), "ENTITYID,SHAPEID,STATUS,NAIM");
    const auto houses = dbfreadColumns(in("b", "fragpot.dbf"), "ENTITYID,SHAPEID,STATUS,NAIM");
    const auto sections = dbfreadColumns(in("b", "fraguch.dbf"), "ENTITYID,SHAPEID,STATUS,NOMER1,NAIM1,NOMER2,NAIM2");
    const auto entityRows = dbfreadColumns(in("b", "frag.dbf"), "ENTITYID,STATUS,ADD1");
    const auto common = dbfreadColumns(in("b", "fragoid.dbf"), "SHAPEID");

    auto reader = scheme(in("b", "frag.wgrf"));
    std::unique_ptr<model::DShape> fragment = readFragment(*reader, in("b", "frag.wgrf"));
    const model::DEntity* chamber = OnlyEntity(*fragment, model::kLayerObjects, model::kKindObject, 4);
    const model::DEntity* house = OnlyEntity(*fragment, model::kLayerObjects, model::kKindObject, 7);
    const model::DEntity* pipe = OnlyEntity(*fragment, model::kLayerPipes, model::kKindPipe);
    ASSERT_TRUE(chamber && house && pipe);
    EXPECT_EQ(fragment->layer(model::kLayerObjects).entities().size(), 2u) << "ТК-2 was not selected";

    // Every identifier of the fragment's file is new and its own.
    std::set<int64_t> fragmentIds;
    for (const auto& [layer, id] : Identifiers(*fragment)) {
        EXPECT_EQ(schemeIdSet.count(id), 0u) << "layer " << layer << " keeps the scheme's identifier " << id;
        EXPECT_TRUE(fragmentIds.insert(id).second) << id;
    }
    const std::string shapeId = std::to_string(fragment->GetShapeID());
    EXPECT_NE(fragment->GetShapeID(), net->shape->GetShapeID());

    // The tables speak of the file's entities, under the fragment's ShapeID, as saved records.
    const std::string c = std::to_string(chamber->entityId());
    const std::string h = std::to_string(house->entityId());
    const std::string p = std::to_string(pipe->entityId());
    EXPECT_EQ(chambers, std::vector<std::string>({c + "|" + shapeId + "|0|ТК-1"}));
    EXPECT_EQ(houses, std::vector<std::string>({h + "|" + shapeId + "|0|Дом-1"}));
    EXPECT_EQ(sections, std::vector<std::string>({p + "|" + shapeId + "|0|" + c + "|ТК-1|" + h + "|Дом-1"}));
    EXPECT_EQ(std::multiset<std::string>(entityRows.begin(), entityRows.end()),
              std::multiset<std::string>({c + "|0|ТК-1", h + "|0|Дом-1"}));
    EXPECT_EQ(common, std::vector<std::string>({shapeId}));
}

TEST_F(FragmentSaveTest, AFragmentSavedHereInsertsIntoAnotherScheme)
{
    ASSERT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Saved);
    auto target = scheme(in("b", "other.wgrf"));
    target->createNew();
    ASSERT_EQ(target->session.SaveScheme(in("b", "other.wgrf"), target->window), SaveOutcome::Saved);
    model::DInsertedFragment* inserted =
        InsertFragmentFile(*target->shape, target->session.GetLibraryName(), in("b", "frag.wgrf"), program());
    ASSERT_NE(inserted, nullptr);
    const model::PixelPoint screen = target->shape->WorldToScreen({100000, 0});
    inserted->createMouseMove(*target->shape, 0, screen.x, screen.y);
    inserted->createKeyDown(*target->shape, 13, 0);
    inserted->editKeyDown(*target->shape, 13, 0);
    EXPECT_TRUE(ui_.shown().empty());
    // The merge found the fragment's records beside its file: both objects with their names.
    std::multiset<std::string> names;
    for (const char* table : {"othertk.dbf", "otherpot.dbf"})
        for (const std::string& name : dbfreadColumns(in("b", table), "NAIM"))
            names.insert(name);
    EXPECT_EQ(names, std::multiset<std::string>({"ТК-1", "Дом-1"}));
}

TEST_F(FragmentSaveTest, RefusedPathsWriteNothing)
{
    struct Case {
        std::string path;
        const char* why;
    };
    const std::vector<Case> cases = {
        {in("a", "net.wgrf"), "the scheme's own file"},
        {in("a", "NET"), "the scheme's own file in other letters"},
        {in("a", "netpos.wgrf"), "its entity table would be the scheme's table of sources"},
    };
    const auto schemeFiles = snapshot(dir_.path() / "a");
    for (const Case& c : cases) {
        const size_t before = ui_.shown().size();
        EXPECT_EQ(net->session.SaveFragment(c.path, net->window), FragmentSaveOutcome::Refused) << c.why;
        ASSERT_EQ(ui_.shown().size(), before + 1) << c.why;
        EXPECT_EQ(ui_.shown().back().kind, MessageKind::Error);
        EXPECT_EQ(ui_.shown().back().caption, "Сохранить фрагмент");
        EXPECT_EQ(ui_.shown().back().text,
                  "Сохранение фрагмента невозможно.\r\nСовпадение имени файла и кода текущей схемы.");
        EXPECT_EQ(snapshot(dir_.path() / "a"), schemeFiles) << c.why;
    }
}

TEST_F(FragmentSaveTest, AFragmentThatCannotBeWrittenChangesNothing)
{
    const auto schemeFiles = snapshot(dir_.path() / "a");
    const auto schemeIds = Identifiers(*net->shape);
    for (bool refuseCreate : {false, true}) {
        FullDiskStorage disk;
        disk.room = 40;
        disk.refuseCreate = refuseCreate;
        net->session.SetFileStorage(disk);
        EXPECT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Failed);
        net->session.SetFileStorage(dbf::disk_storage());
        EXPECT_TRUE(snapshot(dir_.path() / "b").empty()) << "no file and no table is left";
        EXPECT_EQ(snapshot(dir_.path() / "a"), schemeFiles);
        EXPECT_EQ(Identifiers(*net->shape), schemeIds);
    }
}

// A fragment saved over another fragment that the disk cannot take whole: the new file is made but
// not every table copy fits. Nothing takes its name: the old fragment's file and tables stay byte
// for byte, no staging file or journal is left, and the scheme keeps its identifiers.
TEST_F(FragmentSaveTest, AFragmentOverAnotherThatCannotBeWrittenWholeLeavesTheOldOne)
{
    ASSERT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Saved);
    const auto oldFragment = snapshot(dir_.path() / "b");
    const auto schemeIds = Identifiers(*net->shape);
    for (size_t free : {size_t(300), size_t(6000), size_t(20000)}) {
        SCOPED_TRACE("bytes free: " + std::to_string(free));
        FullDiskStorage disk;
        disk.free = free;
        net->session.SetFileStorage(disk);
        EXPECT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Failed);
        net->session.SetFileStorage(dbf::disk_storage());
        EXPECT_EQ(snapshot(dir_.path() / "b"), oldFragment);
        EXPECT_EQ(Identifiers(*net->shape), schemeIds);
    }
}

// A record the fragment's tables refuse while it is copied (the disk full under the open-table
// cache, through which the records go into the staged tables), into a directory of its own or over
// an older fragment: the save stops with one box that names the fragment's table the write was
// refused by, as it is named once saved, not its staged copy; nothing of the save is left, and with
// room again the same save goes through.
TEST_F(FragmentSaveTest, ARecordTheTablesRefuseStopsTheSaveAndNamesTheFragmentsTable)
{
    const auto schemeFiles = snapshot(dir_.path() / "a");
    const auto schemeIds = Identifiers(*net->shape);
    for (bool overOlder : {false, true}) {
        SCOPED_TRACE(overOlder ? "over an older fragment" : "into an empty directory");
        fs::remove_all(dir_.path() / "b");
        fs::create_directories(dir_.path() / "b");
        if (overOlder) {
            ASSERT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Saved);
        }
        const auto before = snapshot(dir_.path() / "b");
        const size_t chambersBefore = overOlder ? dbfreadColumns(in("b", "fragtk.dbf"), "NAIM").size() : 0;

        FullDiskStorage disk;
        disk.free = 0;
        dbf::Storage& ownStorage = cache_.UseStorage(disk);
        ui_.clear();
        const FragmentSaveOutcome outcome = net->session.SaveFragment(in("b", "frag.wgrf"), net->window);
        cache_.UseStorage(ownStorage);
        EXPECT_EQ(outcome, FragmentSaveOutcome::Failed);
        ASSERT_FALSE(ui_.shown().empty());
        const ShownMessage& told = ui_.shown()[0];
        EXPECT_EQ(told.caption, "Ошибка");
        const std::string lead = "Ошибка записи в базу данных " + in("b", "");
        ASSERT_TRUE(told.text.starts_with(lead)) << told.text;
        const std::string named = told.text.substr(lead.size(), told.text.find(' ', lead.size()) - lead.size());
        EXPECT_TRUE(named.starts_with("frag") && named.ends_with(".dbf")) << told.text;
        EXPECT_EQ(ui_.shown().size(), 1u) << "one box for the save, not one per record";
        EXPECT_EQ(snapshot(dir_.path() / "b"), before) << "nothing of the failed save is left";
        EXPECT_EQ(snapshot(dir_.path() / "a"), schemeFiles);
        EXPECT_EQ(Identifiers(*net->shape), schemeIds);

        EXPECT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Saved);
        EXPECT_EQ(snapshot(dir_.path() / "b").count(named), 1u) << named << " is one of the fragment's tables";
        const std::vector<std::string> chambers = dbfreadColumns(in("b", "fragtk.dbf"), "NAIM");
        ASSERT_EQ(chambers.size(), chambersBefore + 1);
        EXPECT_EQ(chambers.back(), "ТК-1");
    }
}

// A fragment saved over an older one whose chamber table has a name field too narrow for the
// chamber's name (C(3) for "ТК-1"): the save stops instead of leaving the chamber out, its box
// names the scheme's record whose value does not fit, and the old fragment stays byte for byte.
TEST_F(FragmentSaveTest, AValueTheOlderFragmentsTableCannotTakeStopsTheSave)
{
    ASSERT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Saved);
    {
        auto chambers = dbf::Table::open(in("b", "fragtk"));
        ASSERT_TRUE(chambers);
        std::vector<dbf::FieldSpec> fields;
        for (const dbf::FieldInfo& field : chambers->structure().fields)
            fields.push_back({field.name, field.type, field.name == "NAIM" ? 3 : field.length, field.decimals});
        const std::vector<dbf::TagInfo> tags = chambers->tags();
        chambers.reset();
        ASSERT_TRUE(dbf::Table::create(in("b", "fragtk"), fields, tags));
    }
    const auto before = snapshot(dir_.path() / "b");
    ui_.clear();
    EXPECT_EQ(net->session.SaveFragment(in("b", "frag.wgrf"), net->window), FragmentSaveOutcome::Failed);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Значение не помещается в поле без изменения: таблица " + in("a", "nettk.dbf") +
                                       ", запись 1, поле NAIM. Данные не изменены.");
    EXPECT_EQ(snapshot(dir_.path() / "b"), before);
}

// A fragment whose tables another window works on (the scheme of that name is open) is refused
// with a message naming the table: the tables cannot be replaced under that window.
TEST_F(FragmentSaveTest, AFragmentOverTablesOpenInAnotherWindowIsRefused)
{
    auto other = scheme(in("b", "other.wgrf"));
    other->createNew();
    ASSERT_EQ(other->session.SaveScheme(in("b", "other.wgrf"), other->window), SaveOutcome::Saved);
    const auto before = snapshot(dir_.path() / "b");
    ui_.clear();
    EXPECT_EQ(net->session.SaveFragment(in("b", "other.wgrf"), net->window), FragmentSaveOutcome::Refused);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Сохранить фрагмент");
    EXPECT_TRUE(ui_.shown()[0].text.starts_with("Сохранение фрагмента невозможно.\nБаза " + in("b", "other")))
        << ui_.shown()[0].text;
    EXPECT_EQ(snapshot(dir_.path() / "b"), before);
    other.reset();
    // Once that window is closed the fragment goes over the scheme's files.
    EXPECT_EQ(net->session.SaveFragment(in("b", "other.wgrf"), net->window), FragmentSaveOutcome::Saved);
    EXPECT_EQ(dbfreadColumns(in("b", "othertk.dbf"), "NAIM"), std::vector<std::string>({"ТК-1"}));
}

} // namespace
} // namespace tevra::exchange::testing
