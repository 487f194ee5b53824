// The DOS scheme import on files written from the layout by DosGrfWriter.h: what a small network
// becomes, unique identifiers, captions, and damaged files refused whole with the message.
#include "DosGrfWriter.h"

#include "editor/exchange/dos/DosSchemeImport.h"

#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/texts/Text.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace tevra::dos {
namespace {

using namespace tevra::model;
using namespace tevra::dos::testing;

// Fixture shared by the import tests: SetUp swaps in scripted UI services and TearDown puts the
// earlier ones back, so message boxes raised by a conversion are recorded in ui_ rather than
// shown.
class DosImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model::testing::registerObjectClasses();
        // The services in place before the test are kept in previous_ so TearDown can reinstall
        // exactly them.
        previous_ = installUiServices(&ui_);
    }
    void TearDown() override
    {
        installUiServices(previous_);
        // Registers the test entity classes again after the object classes registered in SetUp,
        // for the tests that run after this one in the same process.
        model::testing::registerTestEntities();
    }
    std::unique_ptr<DShape> build(const GrfFile& file)
    {
        // The layout goes through bytes and ReadDosGrf in memory, so a DosFormatError from the
        // reader reaches the calling test instead of becoming a message box.
        const auto bytes = writeGrf(file);
        return BuildDosScheme(host_, model::testing::testScreen(), builtInShapeColors(0), ReadDosGrf(bytes));
    }
    std::string writeFile(const std::vector<uint8_t>& bytes)
    {
        // The process id in the name keeps concurrent test processes apart; within one process
        // every call writes the same path, so each caller removes the file after use.
        const auto path =
            std::filesystem::temp_directory_path() / ("dos_import_" + std::to_string(::getpid()) + ".grf");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static std::vector<DEntity*> entitiesOn(const DShape& shape, int layer)
    {
        std::vector<DEntity*> list;
        // Layer slots may be null; only real entities are kept, in layer order, because the tests
        // pick entities by their position.
        for (DEntity* e : shape.layer(layer).entities())
            if (e != nullptr)
                list.push_back(e);
        return list;
    }
    // Imported texts are held in the 1251 code page, so expected strings written here in UTF-8 are
    // converted before comparing.
    static std::string ansi(const std::string& utf8) { return fromUtf8(CodePage::Ansi1251, utf8); }

    // Tests that need object symbols load the network symbol file into host_.symbols before
    // building; the others build with the host's default library.
    model::testing::SymbolHost<> host_{800, 600};
    ScriptedUiServices ui_;
    UiServices* previous_ = nullptr;
};

TEST_F(DosImportTest, SampleNetworkBecomesObjectsPipesConstructionsAndTexts)
{
    host_.symbols = storage::SymbolLibrary(model::testing::networkSymbolFile(), 1.0f);
    auto shape = build(sampleNetwork());
    // The zoom is the reciprocal of the scale denominator: 1 / 500 = 0.0002.
    EXPECT_DOUBLE_EQ(shape->view().scale().Zoom, 0.0002) << "1:500";

    const struct {
        int layer;
        size_t count;
    } layers[] = {{6, 5}, {7, 2}, {3, 3}, {4, 2}, {5, 3}, {10, 2}, {8, 1}, {11, 0}, {0, 0}, {1, 0}, {2, 0}};
    for (const auto& l : layers)
        EXPECT_EQ(entitiesOn(*shape, l.layer).size(), l.count) << "layer " << l.layer;

    // Code 33 at X 1.0, Y 2.0, width 0.2, height 0.4.
    auto* chamber = dynamic_cast<DObject*>(entitiesOn(*shape, 6)[0]);
    ASSERT_NE(chamber, nullptr);
    // The point is the centre of the object's box in world units at 1,000,000 per DOS unit: X 1.0
    // + 0.2 / 2 = 1.1 gives 1100000, Y 2.0 - 0.4 / 2 = 1.8 gives 1800000.
    EXPECT_EQ(chamber->vertices().front(), (WorldPoint{1100000, 1800000}));
    EXPECT_EQ(chamber->Subtype(), 4);
    EXPECT_EQ(chamber->entityId(), 337);
    EXPECT_EQ(chamber->params().penColour, 0x0000FFu) << "palette 4 is red";
    auto* chamberCaption = dynamic_cast<DText*>(chamber->caption());
    ASSERT_NE(chamberCaption, nullptr);
    EXPECT_EQ(chamberCaption->textParams().lines, std::vector<std::string>{ansi("ТК-1")});
    EXPECT_EQ(chamberCaption->textParams().face, "Tahoma");

    // The source's text 2 is blank: its caption is text 1.
    auto* source = dynamic_cast<DObject*>(entitiesOn(*shape, 6)[1]);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Subtype(), 0);
    ASSERT_NE(source->caption(), nullptr);
    EXPECT_EQ(dynamic_cast<DText*>(source->caption())->textParams().lines, std::vector<std::string>{ansi("Ист")});

    // Pipes: type 18 from the source to the chamber with a valve at 0.75 of segment 1; type 20
    // from the chamber to the consumer with a valve and a fitting.
    const auto pipes = entitiesOn(*shape, 4);
    auto* valvePipe = dynamic_cast<DPipe*>(pipes[0]);
    auto* bothPipe = dynamic_cast<DPipe*>(pipes[1]);
    ASSERT_TRUE(valvePipe && bothPipe);
    EXPECT_EQ(valvePipe->vertices().front(), source->vertices().front());
    EXPECT_EQ(valvePipe->vertices().back(), chamber->vertices().front());
    EXPECT_EQ(valvePipe->vertices()[1], (WorldPoint{500000, 1000000}));
    ASSERT_EQ(valvePipe->inLineObjects().size(), 1u);
    auto* valve = dynamic_cast<DInLineObject*>(valvePipe->inLineObjects()[0]);
    EXPECT_EQ(valve->Subtype(), -8);
    EXPECT_FLOAT_EQ(valve->placement().position, 0.75f);
    EXPECT_EQ(valvePipe->entityId(), 1811);
    ASSERT_NE(valvePipe->caption(), nullptr);
    EXPECT_EQ(valvePipe->caption()->kind(), kKindInLineResText);
    EXPECT_EQ(dynamic_cast<DText*>(valvePipe->caption())->textParams().lines, std::vector<std::string>{ansi("У-1")});
    ASSERT_EQ(bothPipe->inLineObjects().size(), 2u);
    EXPECT_EQ(bothPipe->vertices().size(), 2u) << "a pipe without points gets two";

    // The building: the square symbol scaled to half size 100000 about (-900000, 900000).
    const auto constructions = entitiesOn(*shape, 7);
    EXPECT_EQ(constructions[0]->kind(), kKindProportionalConstruction);
    // Half size 100000 about (-900000, 900000) puts the first vertex at (-900000 - 100000, 900000
    // - 100000).
    EXPECT_EQ(constructions[0]->vertices().front(), (WorldPoint{-1000000, 800000}));
    EXPECT_EQ(constructions[1]->kind(), kKindConstruction) << "a type 5 outline of three points";

    // The free text: angle 90 degrees in tenths, "Текст" in ANSI, yellow.
    DText* text = nullptr;
    // Layer 3 holds other entities besides the free text, so it is found by kind; if several
    // match, the last one is kept.
    for (DEntity* e : entitiesOn(*shape, 3))
        if (e->kind() == kKindText)
            text = static_cast<DText*>(e);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textParams().lines, std::vector<std::string>{ansi("Текст")});
    // The angle is kept in tenths of a degree: 90 degrees becomes 900.
    EXPECT_EQ(text->textParams().angle, 900);
    // Colour words keep red in the low byte: 0x00FFFF is full red and green, which is yellow.
    EXPECT_EQ(text->params().penColour, 0x00FFFFu);
}

TEST_F(DosImportTest, IdentifiersStayUniqueWhenNumbersJoinAlikeOrOverflow)
{
    host_.symbols = storage::SymbolLibrary(model::testing::networkSymbolFile(), 1.0f);
    auto shape = build(sampleNetwork());
    std::set<int64_t> ids;
    // Layers 4, 6 and 7 hold the pipes, objects and constructions; plain polylines among them are
    // left out of the check.
    for (int layer : {4, 6, 7})
        for (DEntity* e : entitiesOn(*shape, layer)) {
            if (e->kind() == kKindPolyline)
                continue;
            EXPECT_NE(e->entityId(), 0);
            // std::set::insert answers false in .second when the identifier is already present,
            // which flags a duplicate.
            EXPECT_TRUE(ids.insert(e->entityId()).second) << "identifier " << e->entityId() << " given twice";
        }
    EXPECT_EQ(entitiesOn(*shape, 6)[2]->entityId(), 361) << "the first of two records joining to 361 keeps it";
}

TEST_F(DosImportTest, ConstructionSymbolOfNoExtentStandsAtItsCentre)
{
    host_.symbols = storage::SymbolLibrary(model::testing::networkSymbolFile(), 1.0f);
    GrfFile f;
    f.objects = {grfObject(32, 1, 1.0, 1.0, 0.5, 0.5, 0, 1)};
    auto shape = build(f);
    const auto constructions = entitiesOn(*shape, 7);
    ASSERT_EQ(constructions.size(), 1u);
    // Every vertex collapses to the centre of the 0.5 by 0.5 box at (1.0, 1.0): (1.0 + 0.25, 1.0 -
    // 0.25) = (1.25, 0.75) DOS units.
    for (const WorldPoint& p : constructions[0]->vertices())
        EXPECT_EQ(p, (WorldPoint{1250000, 750000}));
}

TEST_F(DosImportTest, OlderVariantReadsWithoutTextOffsets)
{
    GrfFile f = sampleNetwork();
    // Writes the older layout, which carries no text offsets.
    f.newer = false;
    f.objects.pop_back(); // no construction symbols in the plain test library
    auto shape = build(f);
    EXPECT_EQ(entitiesOn(*shape, 6).size(), 5u);
    // With no offset read, the caption stands at the object's own centre, the same point as in the
    // newer layout's sample.
    EXPECT_EQ(entitiesOn(*shape, 6)[0]->caption()->vertices().front(), (WorldPoint{1100000, 1800000}));
}

TEST_F(DosImportTest, EveryTruncationIsRefused)
{
    const auto bytes = writeGrf(sampleNetwork());
    // Every proper prefix must be refused, from the empty input up to one byte short; only the
    // whole file reads.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(ReadDosGrf(std::span<const uint8_t>(bytes.data(), n)), DosFormatError) << n << " bytes";
    EXPECT_NO_THROW(ReadDosGrf(bytes));
}

TEST_F(DosImportTest, DamagedFilesGiveTheMessageAndNoScheme)
{
    const double huge = 1e10; // times 1,000,000 is beyond 32 bits
    // Each case damages one field of an otherwise sound sample network; `what` names the case in
    // failure output.
    const struct {
        const char* what;
        std::function<void(GrfFile&)> damage;
    } cases[] = {
        {"colour above 15", [](GrfFile& f) { f.objects[0].colour = 16; }},
        {"text 1 longer than 81", [](GrfFile& f) { f.objects[0].text1 = std::string(82, 'a'); }},
        {"text 2 longer than 181", [](GrfFile& f) { f.objects[0].text2 = std::string(182, 'a'); }},
        {"scale 0", [](GrfFile& f) { f.scaleField = "    0"; }},
        {"scale not a number", [](GrfFile& f) { f.scaleField = "  1x0"; }},
        {"object count beyond the file", [](GrfFile& f) { f.objectCount = 60000; }},
        {"negative point count", [](GrfFile& f) { f.links[0].pointCount = -2; }},
        {"point count beyond the file", [](GrfFile& f) { f.links.back().pointCount = 3000; }},
        {"object X overflows", [huge](GrfFile& f) { f.objects[0].x = huge; }},
        {"link point overflows", [huge](GrfFile& f) { f.links[3].points[1].second = -huge; }},
        {"text point not a number", [](GrfFile& f) { f.texts[0].x = std::numeric_limits<double>::quiet_NaN(); }},
        {"text offset overflows", [huge](GrfFile& f) { f.objects[0].dx2 = huge; }},
        {"extents overflow",
         [](GrfFile& f) {
             // Each text point fits in 32 bits alone (2,000,000,000), but a margin of 10% of the
             // 4,000,000,000 width on each side reaches ±2,400,000,000.
             f.texts[0].x = 2000.0;
             f.texts[1].x = -2000.0;
         }},
    };
    host_.symbols = storage::SymbolLibrary(model::testing::networkSymbolFile(), 1.0f);
    // Each case goes through a real file because ConvertDosScheme takes a path; clearing ui_ makes
    // the single expected message belong to this case.
    for (const auto& c : cases) {
        GrfFile f = sampleNetwork();
        c.damage(f);
        const std::string path = writeFile(writeGrf(f));
        ui_.clear();
        // Failure is reported as a null shape plus one error box naming the path, not as an
        // exception.
        auto shape = ConvertDosScheme(host_, model::testing::testScreen(), builtInShapeColors(0), path);
        EXPECT_EQ(shape, nullptr) << c.what;
        ASSERT_EQ(ui_.shown().size(), 1u) << c.what;
        EXPECT_EQ(ui_.shown()[0].caption, "Конвертирование GRF->WGRF");
        EXPECT_EQ(ui_.shown()[0].text, "Невозможно конвертировать файл " + path);
        EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Error);
        std::filesystem::remove(path);
    }
}

TEST_F(DosImportTest, SoundFileConvertsThroughTheFile)
{
    host_.symbols = storage::SymbolLibrary(model::testing::networkSymbolFile(), 1.0f);
    const std::string path = writeFile(writeGrf(sampleNetwork()));
    // The file is removed right after conversion, before any assertion can stop the test and leave
    // it behind.
    auto shape = ConvertDosScheme(host_, model::testing::testScreen(), builtInShapeColors(0), path);
    std::filesystem::remove(path);
    ASSERT_NE(shape, nullptr);
    // A sound file converts without showing any message.
    EXPECT_TRUE(ui_.shown().empty());
    // Extents: 10% of the width beyond the outermost points (x -5..3 DOS units).
    EXPECT_EQ(shape->extents().horizontalMax, 3000000 + 800000);
    EXPECT_EQ(shape->extents().horizontalMin, -5000000 - 800000);
}

} // namespace
} // namespace tevra::dos
