// QPainter on a metafile page, read back by the test's decoder: each figure becomes the
// record of its kind, objects are written only when they change, coordinates follow the
// painter's transform, and fonts get the page's pixel height and the turn of their base line.
#include "EmfDecoder.h"

#include "platform/emf/EmfPaintDevice.h"
#include "platform/emf/EmfRecords.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tevra::emf {
namespace {

using testing::DecodedFile;
using testing::decodeEmf;

class EmfPaintDeviceTest : public ::testing::Test {
protected:
    // QPainter and the font machinery need a Qt GUI application to exist before any test paints.
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }

    // Paints with `paint` on an A4 page at 600 dpi and decodes the file.
    template <typename Paint>
    DecodedFile record(Paint paint)
    {
        EmfPaintDevice page(4960, 7016, 600, 600);
        {
            // The inner scope destroys the painter, ending its painting, before the page is asked
            // for its bytes.
            QPainter painter(&page);
            paint(painter);
        }
        DecodedFile file = decodeEmf(page.fileBytes());
        // Each structural problem the decoder found fails the test without stopping it, and the
        // file is still returned so the test's own checks run.
        for (const std::string& problem : file.problems)
            ADD_FAILURE() << problem;
        return file;
    }
};

TEST_F(EmfPaintDeviceTest, DeviceReportsThePageItStandsFor)
{
    EmfPaintDevice page(4960, 7016, 600, 600);
    EXPECT_EQ(page.width(), 4960);
    EXPECT_EQ(page.height(), 7016);
    EXPECT_EQ(page.logicalDpiX(), 600);
    EXPECT_EQ(page.physicalDpiY(), 600);
    // Millimetres are derived from pixels and dpi: 4960 / 600 × 25.4 ≈ 209.97 rounds to 210, and
    // 7016 gives 297.01, which rounds to 297.
    EXPECT_EQ(page.widthMM(), 210);
    EXPECT_EQ(page.heightMM(), 297);
}

TEST_F(EmfPaintDeviceTest, EachFigureBecomesTheRecordOfItsKind)
{
    const DecodedFile file = record([](QPainter& p) {
        p.setPen(QPen(Qt::black, 4));
        p.drawLine(10, 20, 300, 40);
        const QPoint chain[] = {{0, 0}, {100, 50}, {200, 0}};
        p.drawPolyline(chain, 3);
        p.setBrush(Qt::red);
        p.drawPolygon(chain, 3);
        p.drawRect(QRect(500, 500, 100, 50));
        p.drawEllipse(QRect(700, 700, 200, 100));
        p.drawText(QPoint(100, 1000), "Котельная");
    });
    EXPECT_EQ(file.count(EMR_MOVETOEX), 1u);
    EXPECT_EQ(file.count(EMR_LINETO), 1u);
    EXPECT_EQ(file.count(EMR_POLYLINE), 1u);
    EXPECT_EQ(file.count(EMR_POLYGON), 1u);
    EXPECT_EQ(file.count(EMR_RECTANGLE), 1u);
    EXPECT_EQ(file.count(EMR_ELLIPSE), 1u);
    ASSERT_EQ(file.count(EMR_EXTTEXTOUTW), 1u);
    const auto text = file.ofType(EMR_EXTTEXTOUTW)[0];
    // In the text record, field 44 holds the character count and field 48 holds the string's
    // offset from the record start.
    EXPECT_EQ(file.utf16Text(text, file.field(text, 48), file.field(text, 44)), "Котельная");
    const auto ellipse = file.ofType(EMR_ELLIPSE)[0];
    // The box fields run left, top, right, bottom from offset 8. QRect(700, 700, 200, 100) gives a
    // right of 700 + 200 = 900 and a bottom of 800, which are the excluded edges.
    EXPECT_EQ(file.signedField(ellipse, 8), 700);
    EXPECT_EQ(file.signedField(ellipse, 12), 700);
    EXPECT_EQ(file.signedField(ellipse, 16), 900);
    EXPECT_EQ(file.signedField(ellipse, 20), 800);
    // The polygon's brush: solid red, 0x000000FF in the format's byte order.
    const auto brushes = file.ofType(EMR_CREATEBRUSHINDIRECT);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(file.field(brushes[0], 12), BS_SOLID);
    EXPECT_EQ(file.field(brushes[0], 16), 0x0000FFu);
}

TEST_F(EmfPaintDeviceTest, APenIsWrittenOnceWhileItStaysTheSame)
{
    const DecodedFile file = record([](QPainter& p) {
        p.setPen(QPen(Qt::blue, 2));
        for (int i = 0; i < 50; ++i)
            p.drawLine(0, i * 10, 100, i * 10);
        p.setPen(QPen(Qt::blue, 2)); // the same pen set again
        p.drawLine(0, 0, 5, 5);
        p.setPen(QPen(Qt::green, 2, Qt::DashLine));
        p.drawLine(0, 0, 5, 5);
    });
    const auto pens = file.ofType(EMR_EXTCREATEPEN);
    // Setting an equal pen again writes nothing, so only the blue pen and the dashed green pen
    // appear.
    ASSERT_EQ(pens.size(), 2u);
    // Fields 28, 32 and 40 are style, width and colour. A width of 2 is above one pixel, so the
    // pen is geometric, and blue is 0xFF0000 in the 0x00BBGGRR order.
    EXPECT_EQ(file.field(pens[0], 28), PS_GEOMETRIC | PS_SOLID);
    EXPECT_EQ(file.signedField(pens[0], 32), 2);
    EXPECT_EQ(file.field(pens[0], 40), 0xFF0000u);
    EXPECT_EQ(file.field(pens[1], 28), PS_GEOMETRIC | PS_DASH);
    // The count is the 50 lines from the loop plus the two single lines.
    EXPECT_EQ(file.count(EMR_LINETO), 52u);
    // The first pen is deleted once the second is selected, the second at the end.
    EXPECT_EQ(file.count(EMR_DELETEOBJECT), 2u);
}

TEST_F(EmfPaintDeviceTest, CoordinatesAndPenWidthFollowThePainterTransform)
{
    const DecodedFile file = record([](QPainter& p) {
        p.translate(1000, 2000);
        p.scale(2, 2);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(10, 10, 60, 10);
        p.drawRect(QRectF(0, 0, 50, 25));
    });
    const auto moves = file.ofType(EMR_MOVETOEX);
    const auto lines = file.ofType(EMR_LINETO);
    ASSERT_EQ(moves.size(), 1u);
    // Translating and then scaling maps (x, y) to (1000 + 2x, 2000 + 2y). So (10, 10) becomes
    // (1020, 2020), and the line's end (60, 10) becomes x 1120.
    EXPECT_EQ(file.signedField(moves[0], 8), 1020);
    EXPECT_EQ(file.signedField(moves[0], 12), 2020);
    EXPECT_EQ(file.signedField(lines[0], 8), 1120);
    const auto rect = file.ofType(EMR_RECTANGLE).at(0);
    // The rectangle's right is 1000 + 2 × 50 and its bottom is 2000 + 2 × 25.
    EXPECT_EQ(file.signedField(rect, 16), 1100);
    EXPECT_EQ(file.signedField(rect, 20), 2050);
    // The pen width is scaled too: 3 × 2 = 6.
    EXPECT_EQ(file.signedField(file.ofType(EMR_EXTCREATEPEN).at(0), 32), 6);
    // The header's bounds hold what was drawn.
    EXPECT_EQ(file.i32(8), 1000);
    EXPECT_EQ(file.i32(12), 2000);
    // The bounds are the union of the line (x 1020 to 1120) and the rectangle (1000 to 1100
    // across, 2000 to 2050 down): left 1000, top 2000, right 1120, bottom 2050.
    EXPECT_EQ(file.i32(16), 1120);
    EXPECT_EQ(file.i32(20), 2050);
}

TEST_F(EmfPaintDeviceTest, TurnedPageMakesRectanglesAndEllipsesPolygons)
{
    const DecodedFile file = record([](QPainter& p) {
        p.translate(500, 500);
        p.rotate(30);
        p.drawRect(QRect(0, 0, 100, 50));
        p.drawEllipse(QRect(0, 0, 100, 50));
    });
    // At 30 degrees neither shape is axis-aligned, so no box record can hold it, and both become
    // polygons.
    EXPECT_EQ(file.count(EMR_RECTANGLE), 0u);
    EXPECT_EQ(file.count(EMR_ELLIPSE), 0u);
    EXPECT_EQ(file.count(EMR_POLYGON), 2u);
}

struct FontCase {
    const char* name;
    // The rotation is given in degrees; a positive value turns clockwise on the page.
    double rotateDegrees; // the painter's rotation (clockwise on the page)
    int pointSize;
    int pixelSize; // used when pointSize is 0
    // This is the expected font height in page pixels, negated.
    int32_t height;
    // This is the expected escapement in tenths of a degree, counter-clockwise.
    int32_t escapement;
};

class EmfFontTest : public EmfPaintDeviceTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(EmfFontTest, FontHeightInPagePixelsAndEscapementFromTheTurn)
{
    const FontCase c = GetParam();
    const DecodedFile file = record([&](QPainter& p) {
        QFont font("Liberation Sans");
        if (c.pointSize > 0)
            font.setPointSize(c.pointSize);
        else
            font.setPixelSize(c.pixelSize);
        p.setFont(font);
        p.translate(1000, 1000);
        p.rotate(c.rotateDegrees);
        p.drawText(QPoint(0, 0), "ТК-1");
    });
    const auto fonts = file.ofType(EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    // Field 12 holds the height and field 20 the escapement. The UTF-16 face name starts at offset
    // 40 and runs 15 units here.
    EXPECT_EQ(file.signedField(fonts[0], 12), c.height);
    // A painter turn of -90 (counter-clockwise on the page) gives 900, a turn of 90 gives 2700,
    // and 180 gives 1800.
    EXPECT_EQ(file.signedField(fonts[0], 20), c.escapement);
    EXPECT_EQ(file.utf16Text(fonts[0], 40, 15), "Liberation Sans");
    const auto text = file.ofType(EMR_EXTTEXTOUTW).at(0);
    // The reference point is the painter's origin, which the rotation leaves at the translated
    // (1000, 1000).
    EXPECT_EQ(file.signedField(text, 36), 1000);
    EXPECT_EQ(file.signedField(text, 40), 1000);
}

// 10 points at 600 dpi: 10 * 600 / 72 = 83.3 pixels.
INSTANTIATE_TEST_SUITE_P(Fonts, EmfFontTest,
                         ::testing::Values(FontCase{"upright", 0, 10, 0, -83, 0}, FontCase{"up", -90, 10, 0, -83, 900},
                                           FontCase{"down", 90, 10, 0, -83, 2700}, FontCase{"pixels", 0, 0, 40, -40, 0},
                                           FontCase{"half_turn", 180, 0, 40, -40, 1800}),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(EmfPaintDeviceTest, TextAdvancesAddUpToTheWidthQtMeasures)
{
    QFont font("Liberation Sans");
    font.setPointSize(12);
    const QString text = "Насосная станция";
    const DecodedFile file = record([&](QPainter& p) {
        p.setFont(font);
        p.drawText(QPoint(100, 100), text);
    });
    const auto record = file.ofType(EMR_EXTTEXTOUTW).at(0);
    const uint32_t count = file.field(record, 44);
    // There is one advance per UTF-16 unit. This text has no surrogate pairs, so the count equals
    // its length.
    ASSERT_EQ(count, static_cast<uint32_t>(text.size()));
    int32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += file.signedField(record, file.field(record, 72) + 4 * i);
    EmfPaintDevice page(4960, 7016, 600, 600);
    // The text is measured against a page device so the metrics use its 600 dpi. The one-pixel
    // tolerance allows for the advances being whole pixels while Qt's width is fractional.
    const double expected = QFontMetricsF(font, &page).horizontalAdvance(text);
    EXPECT_NEAR(sum, expected, 1.0);
}

TEST_F(EmfPaintDeviceTest, PathBecomesPolygonsForClosedPartsAndPolylinesForOpenOnes)
{
    const DecodedFile file = record([](QPainter& p) {
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(100, 0);
        path.lineTo(100, 100);
        path.closeSubpath();
        path.moveTo(200, 200);
        path.lineTo(300, 250);
        p.setBrush(Qt::NoBrush);
        // Each subpath is split by whether it closes: the closed triangle becomes a polygon and
        // the open segment becomes a polyline.
        p.drawPath(path);
    });
    EXPECT_EQ(file.count(EMR_POLYGON), 1u);
    EXPECT_EQ(file.count(EMR_POLYLINE), 1u);
}

TEST_F(EmfPaintDeviceTest, PaintingAgainReplacesTheRecording)
{
    EmfPaintDevice page(1000, 1000, 96, 96);
    {
        QPainter painter(&page);
        for (int i = 0; i < 10; ++i)
            painter.drawLine(0, i, 10, i);
    }
    {
        // A second painter on the same device starts a new recording, which drops the ten lines of
        // the first.
        QPainter painter(&page);
        painter.drawLine(0, 0, 10, 10);
    }
    const DecodedFile file = decodeEmf(page.fileBytes());
    EXPECT_TRUE(file.problems.empty());
    // Only the second painter's line remains.
    EXPECT_EQ(file.count(EMR_LINETO), 1u);
}

TEST_F(EmfPaintDeviceTest, SaveWritesTheFileAndReportsAFailure)
{
    tevra::testing::TempDir dir;
    EmfPaintDevice page(1000, 1000, 96, 96);
    {
        QPainter painter(&page);
        painter.drawLine(0, 0, 10, 10);
    }
    std::string error;
    const QString path = QString::fromStdString((dir.path() / "net1.EMF").string());
    ASSERT_TRUE(page.save(path, error)) << error;
    // The saved file matches the bytes held in memory exactly.
    EXPECT_EQ(tevra::testing::readWholeFile(dir.path() / "net1.EMF"), page.fileBytes());

    const QString missing = QString::fromStdString((dir.path() / "no-such-dir" / "net1.EMF").string());
    // A file inside a directory that does not exist cannot be created, so save returns false and
    // fills `error`.
    EXPECT_FALSE(page.save(missing, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace tevra::emf
