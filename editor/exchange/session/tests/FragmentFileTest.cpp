// Checking a scheme file before it goes into an open scheme as a fragment, on real files.
#include "DbfreadColumns.h"
#include "SessionFixture.h"

#include "editor/exchange/session/FragmentFile.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"
#include "editor/model/fragments/Fragment.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/objects/Object.h"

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
        std::ofstream file(path, std::ios::binary);
        file << SchemeFileBytes(head, *s->shape);
        EXPECT_TRUE(file.flush().good()) << path;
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

TEST_F(FragmentFileTest, ALibraryNamedInOtherLettersIsFoundBesideTheProgram)
{
    // The program directory holds HEAT.CML; heads written elsewhere may name it in small letters.
    for (const char* library : {"heat.cml", "Heat.Cml"}) {
        const std::string path = writeFragment("lower.wgrf", library);
        const std::optional<SchemeFileRead> file = CheckFragmentHeader("HEAT.CML", path, program());
        ASSERT_TRUE(file.has_value()) << library << ": " << (ui_.shown().empty() ? "" : ui_.shown().back().text);
        EXPECT_TRUE(ui_.shown().empty());
        EXPECT_EQ(file->head.libraryName, library);
    }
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
    EXPECT_EQ(target->table("tk").record_count() + target->table("pot").record_count() +
                  target->table("uch").record_count(),
              7);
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
    EXPECT_EQ(target->shape->creation().entity(), nullptr);
    EXPECT_EQ(drawing(), drawn);
    EXPECT_EQ(snapshot(dir_.path() / "a"), tables);
}

} // namespace
} // namespace tevra::exchange

namespace tevra::exchange {
namespace {

// Bytes from hex pairs; blanks and anything after '#' on a line are left out.
std::string hexBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        const std::string data = line.substr(0, line.find('#'));
        std::string pair;
        for (char c : data) {
            if (c == ' ')
                continue;
            pair += c;
            if (pair.size() == 2) {
                bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
                pair.clear();
            }
        }
    }
    return bytes;
}

// A fragment file of version "00001" laid out byte by byte: the head, a body header declaring 7
// layers, empty layers 0-4 and one network object on layer 6 in the old 56-byte entity record
// and the old 32-byte object record (subtype 4, angle 90 degrees as an 80-bit extended). The
// bytes marked EE are unused in that version and must be ignored.
const std::vector<std::string> kOldFragment = {
    "47 45 42 79 50 61 76 6C 65 6E 74",                  // "GEByPavlent"
    "30 30 30 30 31",                                    // "00001"
    "20 00 00 00  10 00 00 00",                          // block length 32, data size 16
    "00 00 00 00  00 00 00 00  00 00 00 00 00 00 00 00", // trackbar positions, 8 zeros
    "08 00 00 00  48 45 41 54 2E 43 4D 4C",              // "HEAT.CML"
    "00 00 00 00",                                       // no second name
    // body header: block length 120, data size 120
    "78 00 00 00  78 00 00 00",
    "09 03 00 00 00 00 00 00",                                                 // ShapeID 777
    "A0 86 01 00  60 79 FE FF  A0 86 01 00  60 79 FE FF",                      // extents +-100000
    "00 00 00 00  00 00 00 00",                                                // origin offset
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", // scale record, 72 zeros
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    "07 00 00 00",                                      // 7 stored layers: 0, 1, 2, 3, 4, 6
    "01 01 01 01  01  00 00 00 00 00 00 00",            // layers 8-11 and 5 shown, reserved
    "08 00 00 00 08 00 00 00  00 00 00 00 01 00 00 00", // layer 0: no entries
    "08 00 00 00 08 00 00 00  00 00 00 00 01 00 00 00", // layer 1
    "08 00 00 00 08 00 00 00  00 00 00 00 01 00 00 00", // layer 2
    "08 00 00 00 08 00 00 00  00 00 00 00 01 00 00 00", // layer 3
    "08 00 00 00 08 00 00 00  00 00 00 00 01 00 00 00", // layer 4
    "08 00 00 00 08 00 00 00  01 00 00 00 01 00 00 00", // layer 6: one entry
    // the object's old common record: block length 68, data size 56
    "44 00 00 00  38 00 00 00",
    "92 10 00 00 00 00 00 00",               // EntityID 4242
    "06 EE 03 00  00 00 00",                 // layer 6, unused, kind 3, per-kind 0, reserved
    "EE EE EE EE EE EE EE EE EE",            // 15-23 unused
    "FF 00 00 00  EE EE EE EE",              // pen colour red, unused
    "00 FF 00 00",                           // fill colour green
    "EE EE EE EE EE EE EE EE EE EE EE EE",   // 36-47 unused
    "05 EE EE EE 11 22 33 44",               // construction symbol (not for kind 3), stale word
    "01 00 00 00  E8 03 00 00  D0 07 00 00", // one vertex (1000, 2000)
    "00",                                    // no caption
    "00 00 00 00",                           // no links
    // the old object record: block length 32, data size 32
    "20 00 00 00  20 00 00 00",
    "04 EE EE EE  01 EE EE EE",                  // subtype magnitude 4, sign flag set
    "00 00 00 00 00 00 00 B4 05 40",             // 90.0 as an 80-bit extended
    "EE EE EE EE EE EE EE EE EE EE EE EE EE EE", // 18-31 unused
};

class OldFragmentTest : public testing::SessionTestBase {
protected:
    void TearDown() override { SetSchemeStreamVersion(SchemeFileVersion); }
};

TEST_F(OldFragmentTest, AVersion1FragmentInsertsThroughTheConverter)
{
    const std::string path = in("b", "old.wgrf");
    std::ofstream(path, std::ios::binary) << hexBytes(kOldFragment);
    auto target = scheme(in("a", "net.wgrf"));
    target->createNew();
    // A scheme body of today read last must not decide how the fragment is read.
    SetSchemeStreamVersion(SchemeFileVersion);

    model::DInsertedFragment* fragment = InsertFragmentFile(*target->shape, "HEAT.CML", path, program());
    ASSERT_NE(fragment, nullptr) << (ui_.shown().empty() ? "" : ui_.shown().back().text);
    EXPECT_TRUE(ui_.shown().empty());
    model::DMovingShape* own = model::InsertedFragmentShape(*fragment);
    ASSERT_NE(own, nullptr);
    std::vector<const model::DEntity*> objects;
    for (const model::DEntity* entity : own->layer(model::kLayerObjects).entities())
        if (entity != nullptr)
            objects.push_back(entity);
    ASSERT_EQ(objects.size(), 1u);
    const auto* object = dynamic_cast<const model::DObject*>(objects[0]);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Subtype(), 4);
    EXPECT_FLOAT_EQ(object->angle(), 90.0f);
    EXPECT_EQ(object->params().penColour, 0x0000FFu);
    EXPECT_EQ(object->vertices().size(), 1u);
    for (int layer = 0; layer < model::kLayerCount; ++layer) {
        if (layer != model::kLayerObjects) {
            EXPECT_TRUE(own->layer(layer).entities().empty()) << layer;
        }
    }
}

} // namespace
} // namespace tevra::exchange
