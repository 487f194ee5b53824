// The DXF import on small files written out in the test: pairs, sections, entities, the scale
// answer, and the messages of damaged files.
#include "editor/exchange/dxf/DxfImport.h"

#include "editor/model/core/Entity.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace tevra::dxf {
namespace {

using namespace tevra::model;

// The library name defaults to HEAT.CML, which makes the import treat the scheme as a heat
// network: closed outlines become constructions. A test can set another name to get ordinary
// polygons.
class HeatHost : public FixedViewHost {
public:
    HeatHost() : FixedViewHost(800, 600) {}
    std::string libraryName() const override { return library; }
    std::string library = "HEAT.CML";
};

class DxfImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model::testing::registerObjectClasses();
        previous_ = installUiServices(&ui_);
        // The process id in the file name keeps test runs at the same time from writing the same
        // file.
        path_ =
            (std::filesystem::temp_directory_path() / ("dxf_import_" + std::to_string(::getpid()) + ".dxf")).string();
    }
    void TearDown() override
    {
        installUiServices(previous_);
        std::filesystem::remove(path_);
        model::testing::registerTestEntities();
    }
    // The pairs given as "code value" lines joined into a file; EOF appended unless told.
    std::unique_ptr<DShape> read(const std::vector<std::string>& pairs, std::string factor = "1", bool eof = true)
    {
        std::ofstream out(path_, std::ios::binary);
        for (const std::string& pair : pairs) {
            // The code ends at the first blank after any leading blanks, and the value is
            // everything after that blank. For " 0  line" the code is " 0" and the value " line",
            // so the file carries blanks around both.
            const size_t blank = pair.find(' ', pair.find_first_not_of(' '));
            out << "  " << pair.substr(0, blank) << "\r\n" << pair.substr(blank + 1) << "\r\n";
        }
        if (eof)
            out << "  0\r\nEOF\r\n";
        out.close();
        // The import asks for a scale factor, so the answer is queued before the file is read.
        ui_.typeNext(factor);
        return ReadDxfFile(host_, model::testing::testScreen(), builtInShapeColors(0), path_);
    }
    // This wraps the body in an ENTITIES section. With read appending EOF, the pairs form a
    // complete file.
    static std::vector<std::string> entities(std::vector<std::string> body)
    {
        body.insert(body.begin(), {"0 SECTION", "2 ENTITIES"});
        body.push_back("0 ENDSEC");
        return body;
    }

    HeatHost host_;
    ScriptedUiServices ui_;
    UiServices* previous_ = nullptr;
    std::string path_;
};

// Keywords are accepted in lower case and with blanks around them. Coordinates are multiplied by
// the factor typed in, and the z group 30 is read over.
TEST_F(DxfImportTest, LineScaledByTheAnswerInLowerCaseWithBlanksRoundCodes)
{
    auto shape = read({"0 section", "2 entities", " 0  line", "8 layer", "10 1.5", "20 -2.25", "30 0", "11 3", "21 4",
                       "62 5", "0 endsec"},
                      "2");
    ASSERT_NE(shape, nullptr);
    const auto all = shape->allEntities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->kind(), kKindPolyline);
    EXPECT_EQ(all[0]->layerNumber(), 2);
    EXPECT_EQ(all[0]->params().penColour, 0x008000u);
    EXPECT_EQ(all[0]->vertices(), (PointArray{{3, -4}, {6, 8}})) << "1.5 x 2 and -2.25 x 2 = -4.5 rounded to even";
    EXPECT_EQ(ui_.asked().size(), 1u);
    EXPECT_EQ(ui_.asked()[0].caption, "Масштабный множитель");
    EXPECT_EQ(ui_.asked()[0].prompt, "Множитель");
    // The question proposes a factor of 1.0.
    EXPECT_EQ(ui_.asked()[0].proposed, "1.0");
}

// When the answer does not parse, the factor stays at 1, so the points are taken as they are.
TEST_F(DxfImportTest, AnswerThatIsNotANumberKeepsTheFactor)
{
    auto shape = read(entities({"0 LINE", "10 1", "20 2", "11 3", "21 4"}), "abc");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->allEntities()[0]->vertices(), (PointArray{{1, 2}, {3, 4}}));
}

TEST_F(DxfImportTest, PolylinesByTheirFlags)
{
    // Flag 8 marks a three-dimensional polyline. Flag 1 marks a closed one. The LWPOLYLINE has no
    // flag but ends on its first point.
    const std::vector<std::string> threeD = {"0 POLYLINE", "70 8", "0 VERTEX", "10 0",    "20 0",
                                             "0 VERTEX",   "10 1", "20 1",     "0 SEQEND"};
    const std::vector<std::string> closed = {"0 POLYLINE", "70 1", "0 VERTEX", "10 0", "20 0", "0 VERTEX",
                                             "10 9",       "20 0", "0 VERTEX", "10 9", "20 9", "0 SEQEND"};
    const std::vector<std::string> ring = {"0 LWPOLYLINE", "10 0", "20 0", "10 5", "20 0", "10 0", "20 0"};
    std::vector<std::string> body = threeD;
    body.insert(body.end(), closed.begin(), closed.end());
    body.insert(body.end(), ring.begin(), ring.end());
    auto shape = read(entities(body));
    ASSERT_NE(shape, nullptr);
    const auto all = shape->allEntities();
    ASSERT_EQ(all.size(), 2u) << "the three-dimensional polyline gives nothing";
    for (DEntity* e : all) {
        EXPECT_EQ(e->kind(), kKindConstruction);
        EXPECT_EQ(e->layerNumber(), 7);
        EXPECT_EQ(e->params().penColour, 0x0000FFu);
    }
    // Under any other library name the same closed polyline becomes a polygon on layer 2.
    host_.library = "OTHER.CML";
    shape = read(entities(closed));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->allEntities()[0]->kind(), kKindPolygon);
    EXPECT_EQ(shape->allEntities()[0]->layerNumber(), 2);
}

TEST_F(DxfImportTest, ArcsThroughZeroAndFullTurns)
{
    // The first arc runs from 350 to 10 degrees, across zero. The second arc has equal start and
    // end angles, which is a full turn.
    auto shape = read(entities(
        {"0 ARC", "10 0", "20 0", "40 1000", "50 350", "51 10", "0 ARC", "10 0", "20 0", "40 1000", "50 30", "51 30"}));
    ASSERT_NE(shape, nullptr);
    const auto all = shape->allEntities();
    ASSERT_EQ(all.size(), 2u);
    const PointArray& through = all[0]->vertices();
    // There are 73 points, that is 72 steps, so point 36 is halfway through the sweep. For the
    // full turn from 30 degrees, halfway is 30 + 180 = 210 degrees.
    ASSERT_EQ(through.size(), 73u);
    EXPECT_EQ(through.front(), (WorldPoint{985, -174})) << "350 degrees";
    EXPECT_EQ(through[36], (WorldPoint{1000, 0})) << "halfway is 0 degrees";
    EXPECT_EQ(through.back(), (WorldPoint{985, 174})) << "10 degrees";
    const PointArray& full = all[1]->vertices();
    EXPECT_EQ(full.front(), full.back()) << "an end equal to the start is a full turn";
    EXPECT_EQ(full[36], (WorldPoint{-866, -500})) << "210 degrees";
    EXPECT_EQ(all[0]->params().penColour, 0x00FFFFu);

    // An angle of many turns is reduced at once (the file is read, not hung on).
    shape = read(entities({"0 ARC", "10 0", "20 0", "40 1000", "50 1e300", "51 7.2e2"}));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->allEntities()[0]->vertices().size(), 73u);
}

// Integer groups beyond 32 bits (the flags, the colour number) are range-checked before they are
// converted: a flag word that is no integer names no kind of polyline, and the polyline is skipped
// like a three-dimensional one; a colour number that is none is an unknown colour.
TEST_F(DxfImportTest, IntegerGroupsBeyondTheirRangeAreNoValues)
{
    // 2147483648 is 2^31, one past the largest 32-bit signed integer, and 4294967296 is 2^32. The
    // two polylines carry these as flags and the solid carries 2^31 as its colour.
    const std::vector<std::string> body = {
        "0 POLYLINE",    "70 2147483648", "0 VERTEX",      "10 0", "20 0", "0 VERTEX", "10 1", "20 1",
        "0 SEQEND",      "0 LWPOLYLINE",  "70 4294967296", "10 0", "20 0", "10 5",     "20 0", "0 SOLID",
        "62 2147483648", "10 0",          "20 0",          "11 5", "21 0", "12 0",     "22 5"};
    auto shape = read(entities(body));
    ASSERT_NE(shape, nullptr);
    const auto all = shape->allEntities();
    ASSERT_EQ(all.size(), 1u) << "only the solid is taken";
    EXPECT_EQ(all[0]->kind(), kKindFilledPolygon);
    EXPECT_EQ(all[0]->params().fillColour, 0xFFFFFFu);
}

TEST_F(DxfImportTest, CircleSolidAndSkippedSections)
{
    auto shape =
        read({"0 SECTION", "2 HEADER",   "9 $ACADVER", "1 AC1009", "0 ENDSEC", "0 SECTION", "2 BLOCKS", "0 BLOCK",
              "2 X",       "0 LINE",     "10 0",       "20 0",     "11 1",     "21 1",      "0 ENDBLK", "0 ENDSEC",
              "0 SECTION", "2 ENTITIES", "0 TEXT",     "10 0",     "20 0",     "1 T",       "0 INSERT", "2 X",
              "10 0",      "20 0",       "0 CIRCLE",   "10 100",   "20 100",   "40 50",     "0 SOLID",  "62 7",
              "10 0",      "20 0",       "11 5",       "21 0",     "12 0",     "22 5",      "0 ENDSEC"});
    ASSERT_NE(shape, nullptr);
    const auto all = shape->allEntities();
    ASSERT_EQ(all.size(), 2u) << "the block's line, the text and the reference are not taken";
    // The test does not rely on the order of the two entities: the polygon is the circle.
    const DEntity* circle = all[0]->kind() == kKindPolygon ? all[0] : all[1];
    const DEntity* solid = all[0]->kind() == kKindPolygon ? all[1] : all[0];
    // A circle becomes 72 points, 5 degrees apart, starting at angle 0. Point 18 is at 90 degrees:
    // from centre (100, 100) with radius 50 that gives (100, 50).
    ASSERT_EQ(circle->vertices().size(), 72u);
    EXPECT_EQ(circle->vertices()[0], (WorldPoint{150, 100}));
    EXPECT_EQ(circle->vertices()[18], (WorldPoint{100, 50})) << "90 degrees, y turned";
    EXPECT_EQ(circle->params().penColour, 0xFF0000u);
    EXPECT_EQ(solid->kind(), kKindFilledPolygon);
    EXPECT_EQ(solid->layerNumber(), 0);
    // A SOLID with no fourth corner (groups 13/23) gives three vertices.
    EXPECT_EQ(solid->vertices().size(), 3u);
    // The pen would vanish on the white sheet: the model draws it with the substitute colour.
    EXPECT_EQ(solid->params().fillColour, 0xFFFFFFu) << "colour 7 is white";
}

// The new scheme's extents: what it draws widened by a tenth of its width on every side (measured
// at the scheme's scale, where a pixel is half a metre), the vertical pair turned over as the
// trackbars count it; a drawing that fills the 32-bit world gets that world.
TEST_F(DxfImportTest, TheExtentsAreTheDrawingWidenedByATenthOfItsWidth)
{
    auto shape = read(
        entities({"0 LINE", "10 0", "20 0", "11 100000", "21 50000", "0 CIRCLE", "10 20000", "20 10000", "40 5000"}));
    ASSERT_NE(shape, nullptr);
    // One pixel at the scheme's scale covers 500 world units. The bounds are checked to within two
    // pixels.
    const double pixel = 1.0 / shape->view().scale().PixelsPerUnitX;
    ASSERT_DOUBLE_EQ(pixel, 500.0);
    // By hand: x 0..100000, y 0..50000, a margin of 10000.
    const DShapeExtents extents = shape->extents();
    EXPECT_NEAR(extents.horizontalMin, -10000, 2 * pixel);
    EXPECT_NEAR(extents.horizontalMax, 110000, 2 * pixel);
    EXPECT_NEAR(extents.verticalMin, -60000, 2 * pixel);
    EXPECT_NEAR(extents.verticalMax, 10000, 2 * pixel);

    // The line is 4e9 wide, and the margin makes it wider still. Both ends go past the 32-bit
    // range and are held at INT32_MIN and INT32_MAX.
    auto world = read(entities({"0 LINE", "10 -2000000000", "20 0", "11 2000000000", "21 1000"}));
    ASSERT_NE(world, nullptr) << (ui_.shown().empty() ? "" : ui_.shown()[0].text);
    EXPECT_EQ(world->extents().horizontalMin, INT32_MIN);
    EXPECT_EQ(world->extents().horizontalMax, INT32_MAX);
}

TEST_F(DxfImportTest, DamagedFilesGiveTheLineAndNoScheme)
{
    const struct {
        const char* what;
        std::vector<std::string> pairs;
        bool eof;
        int line;
    } cases[] = {
        {"no EOF", entities({"0 LINE", "10 0", "20 0", "11 1", "21 1"}), false, 16},
        {"code not an integer", {"0 SECTION", "2 ENTITIES", "x1 LINE"}, true, 5},
        {"value not a number", entities({"0 LINE", "10 abc"}), true, 8},
        {"a mode-0 group twice", entities({"0 LINE", "10 0", "10 1"}), true, 10},
        {"unfinished entity", entities({"0 LINE", "10 0", "20 0", "0 LINE"}), true, 12},
        {"SECTION without a name", {"0 SECTION", "9 ENTITIES"}, true, 4},
        {"LWPOLYLINE with more x than y", entities({"0 LWPOLYLINE", "10 0", "20 0", "10 1"}), true, 14},
    };
    for (const auto& c : cases) {
        ui_.clear();
        EXPECT_EQ(read(c.pairs, "1", c.eof), nullptr) << c.what;
        // Every damaged file gives two messages: first the line of the fault, then that the file
        // cannot be accessed.
        ASSERT_EQ(ui_.shown().size(), 2u) << c.what;
        EXPECT_EQ(ui_.shown()[0].caption, "Импорт DXF");
        EXPECT_EQ(ui_.shown()[0].text,
                  "Ошибка.\r\nВставка невозможна.\r\n<" + path_ + ">, строка <" + std::to_string(c.line) + ">.")
            << c.what;
        EXPECT_EQ(ui_.shown()[1].text, "Вставка невозможна.\r\nНет доступа к файлу " + path_) << c.what;
    }
}

TEST_F(DxfImportTest, OnlyUnsupportedEntities)
{
    // A file whose only entity is a TEXT makes no scheme. It gives one message saying the objects
    // were not recognised.
    EXPECT_EQ(read(entities({"0 TEXT", "10 0", "20 0", "1 T"})), nullptr);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Вставка невозможна.\r\nОбъекты не распознаны.");
    EXPECT_EQ(ui_.shown()[0].caption, "Импорт DXF");
}

TEST_F(DxfImportTest, CoordinatesBeyondTheWorldAreRefused)
{
    // 1e300 does not fit the integer world, so the file is refused. Only the last message is
    // checked.
    EXPECT_EQ(read(entities({"0 LINE", "10 1e300", "20 0", "11 1", "21 1"})), nullptr);
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown().back().text, "Вставка невозможна.\r\nНет доступа к файлу " + path_);
}

} // namespace
} // namespace tevra::dxf
