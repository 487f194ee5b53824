// Texts and captions painted on the back-buffer image: lines in the pen colour, a turned text
// standing upright, a text too small to draw leaving no pixel, and the leader of a caption
// anchored at its bottom-right corner. The image is saved as PNG for a person to look at. Texts
// written through the canvas have the pixels Qt writes for each alone, and measure as Qt does.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/TestOutput.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include "editor/model/qt/ImageCanvas.h"
#include "platform/codepage/CodePage.h"

#include <QGuiApplication>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

namespace tevra::model::testing {
namespace {

// A window whose paint canvas is the test's image, so texts are measured with its glyphs.
class CanvasHost : public FixedViewHost {
public:
    CanvasHost() : FixedViewHost(600, 400) {}
    Canvas* paintCanvas() override { return canvas; }
    Canvas* canvas = nullptr;
};

// The bounding box of the pixels of a colour inside a rectangle; empty when there are none.
PixelRect pixelsOf(const ImageCanvas& canvas, QRgb rgb, PixelRect area)
{
    PixelRect found{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, canvas.height()); ++y)
        for (int32_t x = std::max(area.left, 0); x < std::min(area.right, canvas.width()); ++x)
            if ((canvas.image().pixel(x, y) & 0xFFFFFFu) == rgb)
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                         std::max(found.bottom, y + 1)};
    return found.left == INT_MAX ? PixelRect{} : found;
}

class TextPaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override
    {
        registerTextTestEntities();
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        canvas.setFont(font);
        host.canvas = &canvas;
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    static QString outputPath(const QString& name) { return testOutputPath(name); }
    PixelRect around(PixelPoint p, int32_t r) const { return {p.x - r, p.y - r, p.x + r, p.y + r}; }

    CanvasHost host;
    ImageCanvas canvas{600, 400};
    std::unique_ptr<DShape> shape;
};

TEST_F(TextPaint, LinesTurnedTextInvisibleTextAndLeader)
{
    const WorldPoint plainAt = shape->ScreenToWorld({60, 60});
    const WorldPoint turnedAt = shape->ScreenToWorld({300, 200});
    const WorldPoint tinyAt = shape->ScreenToWorld({60, 300});
    const WorldPoint objectAt = shape->ScreenToWorld({450, 330});
    const WorldPoint captionAt = shape->ScreenToWorld({420, 300});

    auto& plain = static_cast<DText&>(shape->addEntity(
        makeText(*shape, plainAt, textParams(*shape, {"\xd2\xca-1", "\xd3\xf7-12"}, 20), kKindText, 0x0000FF)));
    auto& turned = static_cast<DText&>(shape->addEntity(
        makeText(*shape, turnedAt, textParams(*shape, {"\xc2\xe2\xee\xe4 1"}, 18, 0, 900), kKindText, 0x008000)));
    shape->addEntity(makeText(*shape, tinyAt, textParams(*shape, {"WWWW"}, 3), kKindText, 0x0000FF));

    auto object = makeEntity<TestObject>(*shape, makeParams(kKindObject, {objectAt}, 0xFF0000), kKindObject);
    auto caption =
        makeText<DResText>(*shape, captionAt, textParams(*shape, {"\xcd\xf1-2"}, 16, 8), kKindResText, 0xFF0000);
    caption->params().layer = 10;
    caption->attachToOwner(*shape, *object);
    shape->layer(10).AddEntity(caption.get());
    DResText& leadered = *caption;
    object->setCaption(std::move(caption));
    shape->addEntity(std::move(object));

    canvas.clear(0xFFFFFF);
    for (DEntity* entity : {static_cast<DEntity*>(&plain), static_cast<DEntity*>(&turned)})
        entity->paint(*shape, canvas);
    shape->layer(3).GetEntity(2)->paint(*shape, canvas);
    leadered.paint(*shape, canvas);
    ASSERT_TRUE(canvas.image().save(outputPath("texts.png")));

    // Two lines of the plain text, in red, within its frame.
    plain.calcScreenBounds(*shape);
    const PixelRect red = pixelsOf(canvas, 0xFF0000, plain.screenRect());
    EXPECT_GT(red.bottom - red.top, 20) << "two lines of 20 pixels";
    EXPECT_GE(red.left, 60);

    // The turned text stands upright above its vertex: taller than wide.
    const PixelRect green = pixelsOf(canvas, 0x008000, {250, 0, 350, 210});
    EXPECT_GT(green.bottom - green.top, 2 * (green.right - green.left));
    EXPECT_LE(green.bottom, 201);

    // The tiny text draws nothing.
    EXPECT_EQ(pixelsOf(canvas, 0xFF0000, around({60, 300}, 40)), PixelRect{});

    // The caption's leader runs from the owner's first vertex to the bottom-right corner and up
    // the right side; the left side has no line.
    const std::array<PixelPoint, 4> frame = leadered.screenFrame(*shape);
    EXPECT_EQ(frame[2], (PixelPoint{420, 300})) << "anchored at its bottom-right corner";
    const QRgb blue = 0x0000FF;
    const PixelPoint rightSide{frame[2].x, (frame[2].y + frame[3].y) / 2};
    const PixelPoint leftSide{frame[1].x, (frame[0].y + frame[1].y) / 2};
    EXPECT_EQ(canvas.image().pixel(rightSide.x, rightSide.y) & 0xFFFFFFu, blue);
    EXPECT_NE(canvas.image().pixel(leftSide.x, leftSide.y) & 0xFFFFFFu, blue);
    EXPECT_EQ(canvas.image().pixel(435, 315) & 0xFFFFFFu, blue) << "on the leader from the owner";
}

// The canvas keeps what it measured: a text measured again, in between other fonts, other texts
// and another canvas font, measures as Qt measures it in the font asked for each time.
TEST(TextMeasures, EveryMeasureIsTheFontsOwnThroughFontChanges)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas canvas(10, 10);
    QFont sans("DejaVu Sans");
    sans.setPixelSize(11);
    QFont serif("DejaVu Serif");
    serif.setPixelSize(17);
    struct Case {
        const QFont* canvasFont;
        FontState font;
        std::string text;
    };
    const FontState none;
    FontState small;
    small.height = 12;
    FontState large = small;
    large.height = -25;
    FontState bold = small;
    bold.weight = 700;
    FontState italic = small;
    italic.italic = true;
    FontState named = small;
    named.face = "DejaVu Serif";
    const Case cases[] = {
        {&sans, none, "W"},
        {&serif, none, "W"},
        {&sans, small, "W"},
        {&sans, large, "W"},
        {&sans, bold, "W"},
        {&sans, italic, "W"},
        {&serif, small, "W"},
        {&sans, named, "W"},
        {&sans, small, ""},
        {&sans, small, "\xc4\xee\xec-1"},
        {&sans, small, "\xc4\xee\xec-12"},
        {&sans, large, "\xc4\xee\xec-1"},
    };
    // Twice round: the second time every measure comes from what the canvas kept.
    for (int round = 0; round < 2; ++round) {
        for (const Case& each : cases) {
            canvas.setFont(*each.canvasFont);
            canvas.font = each.font;
            QFont expected = *each.canvasFont;
            if (each.font.height != 0) {
                if (!each.font.face.empty())
                    expected.setFamily(QString::fromStdString(each.font.face));
                expected.setPixelSize(std::abs(each.font.height));
                expected.setWeight(each.font.weight >= 700 ? QFont::Bold : QFont::Normal);
                expected.setItalic(each.font.italic);
            }
            const QFontMetrics metrics(expected);
            const QString text = QString::fromStdString(toUtf8(CodePage::Ansi1251, each.text));
            EXPECT_EQ(canvas.textWidth(each.text), metrics.horizontalAdvance(text))
                << "round " << round << ", " << each.text << " at " << each.font.height;
            EXPECT_EQ(canvas.textHeight(each.text), metrics.height())
                << "round " << round << " at " << each.font.height;
        }
    }
}

// What one text looks like written alone by a fresh painter in the font its state asks for, as
// Qt writes it: the turn about its top-left corner, the baseline one ascent below it.
void writeAlone(QImage& image, const QFont& canvasFont, const FontState& state, Colour colour, PixelPoint at,
                const std::string& ansiText)
{
    QFont font = canvasFont;
    if (state.height != 0) {
        if (!state.face.empty())
            font.setFamily(QString::fromStdString(toUtf8(CodePage::Ansi1251, state.face)));
        font.setPixelSize(std::abs(state.height));
        font.setWeight(state.weight >= 700 ? QFont::Bold : QFont::Normal);
        font.setItalic(state.italic);
        font.setUnderline(state.underline);
        font.setStrikeOut(state.strikeout);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(static_cast<QRgb>(colourToRgb(colour) | 0xFF000000u)));
    painter.translate(at.x, at.y);
    painter.rotate(-state.escapement / 10.0);
    painter.drawText(0, QFontMetrics(font).ascent(), QString::fromStdString(toUtf8(CodePage::Ansi1251, ansiText)));
}

// A wide line the painter draws after a text, which the text's turn must not reach.
void drawLineAlone(QImage& image, Colour colour, PixelPoint from, PixelPoint to)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgb(static_cast<QRgb>(colourToRgb(colour) | 0xFF000000u)));
    pen.setWidth(3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(from.x, from.y, to.x, to.y);
}

// Texts written one after another through the canvas's one painter, with fonts changing, coming
// back and staying, a wide line between them and the image handed out on the way, have every
// pixel of the same texts written each alone.
TEST(TextPixels, EveryTextHasThePixelsOfItWrittenAlone)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    QFont sans("DejaVu Sans");
    sans.setPixelSize(11);
    QFont serif("DejaVu Serif");
    serif.setPixelSize(15);
    struct Case {
        const QFont* canvasFont;
        FontState font;
        Colour colour;
        std::string text;
        bool handOutAfter; // the image handed out after the text (its painter ends)
    };
    const auto font = [](std::string face, int32_t height, int32_t weight, bool italic, bool underline, bool strikeout,
                         int32_t escapement) {
        return FontState{std::move(face), height, weight, italic, underline, strikeout, escapement};
    };
    const std::string names = "\xc1\xee\xeb\xfc\xed\xe8\xf6\xe0"; // Bolnitsa in Cyrillic
    const std::string measure = "Dc= 0.0 \xf8";
    const Case cases[] = {
        {&sans, FontState{}, 0x000000, "H=  0.0", false},
        {&sans, font("", 16, 400, false, false, false, 1), 0x0000FF, names, false},
        {&sans, font("", 16, 400, false, false, false, 1), 0x0000FF, measure, false},
        {&sans, font("", 16, 400, false, false, false, 1), 0x008000, "350/ 159", true},
        {&sans, font("", 16, 400, false, false, false, 1), 0x008000, "N=  0", false},
        {&sans, font("DejaVu Serif", 19, 700, false, false, false, 0), 0xFF0000, names, false},
        {&sans, font("DejaVu Sans Mono", 12, 400, true, false, false, 900), 0x800080, measure, false},
        {&sans, font("", -25, 700, true, false, false, 450), 0x004080, "W\xc4\xee\xec-6", false},
        {&sans, font("", 14, 400, false, true, false, 0), 0x000000, "under lined", false},
        {&sans, font("", 14, 400, false, false, true, 2700), 0x000000, "struck", false},
        {&sans, font("Arial", 9, 400, false, true, true, 1800), 0x808000, "\xd2\xca-5 ab", true},
        {&serif, FontState{}, 0x000080, "H=  0.0", false},
        {&serif, font("", 16, 400, false, false, false, 1), 0x0000FF, names, false},
        {&serif, font("", 16, 400, false, false, false, 3599), 0x0000FF, "", false},
        {&sans, font("", 16, 400, false, false, false, 1), 0xFF00FF, "N=  0", false},
        {&sans, font("", 16, 400, false, false, false, 123), 0x00A0A0, measure, false},
    };
    constexpr int32_t kSide = 400;
    ImageCanvas canvas(kSide, kSide);
    canvas.clear(0xFFFFFF);
    QImage expected(kSide, kSide, QImage::Format_RGB32);
    expected.fill(Qt::white);
    int32_t index = 0;
    for (const Case& each : cases) {
        const PixelPoint at{40 + (index % 4) * 90, 60 + (index / 4) * 90};
        canvas.setFont(*each.canvasFont);
        canvas.font = each.font;
        canvas.pen = {each.colour, 1, PenStyle::Solid, PenMode::Copy};
        canvas.textOut(at.x, at.y, each.text);
        writeAlone(expected, *each.canvasFont, each.font, each.colour, at, each.text);
        // Longer than a sprite, so the canvas's painter draws it.
        const PixelPoint from{at.x - 30, at.y + 25 + index % 3};
        const PixelPoint to{at.x + 60, at.y + 45};
        canvas.pen = {0x40C040, 3, PenStyle::Solid, PenMode::Copy};
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(to.x, to.y);
        drawLineAlone(expected, 0x40C040, from, to);
        if (each.handOutAfter) {
            ASSERT_EQ(canvas.image().width(), kSide);
        }
        ++index;
    }
    const QImage& written = canvas.image();
    int different = 0;
    int inked = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            different += written.pixel(x, y) != expected.pixel(x, y);
            inked += (written.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu && (written.pixel(x, y) & 0xFFFFFFu) != 0x40C040u;
        }
    EXPECT_EQ(different, 0);
    EXPECT_GT(inked, 1500) << "the texts are written";
    if (different != 0)
        written.save(testOutputPath("text-pixels.png"));
}

} // namespace
} // namespace tevra::model::testing
