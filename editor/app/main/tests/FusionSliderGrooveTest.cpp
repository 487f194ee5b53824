// The program's style draws a slider's groove itself, rasterising only its rounded ends: every
// slider must come out exactly as the Fusion style draws it, for lengths short and long (a corner
// far along a long bar is where a groove pieced together from a short one went one grey level
// off), both orientations, the states and handle places, first drawn and from the cache; and a
// changed palette, size or state never shows a groove made before the change.
#include "AppTestSupport.h"

#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/app/main/program/FusionSliderGroove.h"
#include "editor/app/main/program/SharedIconStyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::app {
namespace {

// QStyleFactory::create returns a new style, so the caller owns it through the unique_ptr.
std::unique_ptr<QStyle> fusion()
{
    return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The number of pixels that differ, and where the first one is.
std::string differences(const QImage& shown, const QImage& expected)
{
    // An empty string means no difference; the tests compare the result with "", so any text is
    // the failure message.
    if (shown == expected) {
        return {};
    }
    // Sizes are checked before the pixel loop, which walks the expected image's extent and would
    // read past a smaller shown image.
    if (shown.size() != expected.size()) {
        return "sizes differ";
    }
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                // Only the first differing pixel gets its position and both values in hex, e.g.
                // "37 pixels differ, first at 5,2: … instead of …".
                if (count++ == 0) {
                    first << " first at " << x << "," << y << ": " << std::hex << shown.pixel(x, y) << " instead of "
                          << expected.pixel(x, y) << std::dec;
                }
            }
        }
    }
    // If == found the images unequal but no pixel() differs, count stays zero and the result is
    // reported as no difference.
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first.str();
}

QImage grabbed(QWidget& widget)
{
    // Converted to the format drawn() uses, so two grabs compare pixel for pixel in one format.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Exposes the protected initStyleOption, so the test can build the exact option the slider paints
// with and hand it to both styles.
class SliderWithOption : public QSlider {
public:
    using QSlider::QSlider;
    // The option the slider paints itself with.
    QStyleOptionSlider paintOption() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        // Tick marks are requested only when the slider has them; the groove and handle always
        // are.
        if (tickPosition() != NoTicks) {
            option.subControls |= QStyle::SC_SliderTickmarks;
        }
        return option;
    }
};

QImage drawn(const QStyle& style, const QStyleOptionSlider& option, const QWidget& slider)
{
    // Each call starts from a white image the size of the option's rect, so any difference between
    // two calls comes from the style alone.
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_Slider, &option, &painter, &slider);
    return image;
}

// A state is applied in two steps. onSlider changes the widget before the option is built, so the
// change flows in through initStyleOption. onOption then sets flags straight on the option.
struct SliderState {
    const char* name;
    std::function<void(SliderWithOption&)> onSlider;
    std::function<void(QStyleOptionSlider&)> onOption;
};

const std::vector<SliderState>& sliderStates()
{
    // The list is built once and returned by reference; the first test's final count multiplies by
    // its size.
    static const std::vector<SliderState> states{
        {"enabled", [](SliderWithOption&) {}, [](QStyleOptionSlider&) {}},
        {"disabled", [](SliderWithOption& slider) { slider.setEnabled(false); }, [](QStyleOptionSlider&) {}},
        {"keyboard focus", [](SliderWithOption&) {},
         [](QStyleOptionSlider& option) {
             option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
         }},
        {"hovered", [](SliderWithOption&) {},
         [](QStyleOptionSlider& option) {
             option.state |= QStyle::State_MouseOver;
             // Marks the handle as the active sub-control, so the hover is drawn on it.
             option.activeSubControls = QStyle::SC_SliderHandle;
         }},
        {"bright highlight, dark window, focus",
         [](SliderWithOption& slider) {
             // Highlight, Window and Button are all changed, so a groove coloured from any of them
             // would show a mismatch.
             QPalette palette = slider.palette();
             palette.setColor(QPalette::Highlight, QColor(250, 240, 90));
             palette.setColor(QPalette::Window, QColor(40, 40, 60));
             palette.setColor(QPalette::Button, QColor(90, 20, 20));
             slider.setPalette(palette);
         },
         [](QStyleOptionSlider& option) {
             option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
         }},
        {"right to left", [](SliderWithOption& slider) { slider.setLayoutDirection(Qt::RightToLeft); },
         [](QStyleOptionSlider&) {}},
        {"tick marks", [](SliderWithOption& slider) { slider.setTickPosition(QSlider::TicksBothSides); },
         [](QStyleOptionSlider&) {}},
    };
    return states;
}

// Each case draws one option four times: twice under plain Fusion and twice under the shared
// style. QPixmapCache is cleared before each pair, so the first draw of a pair is fresh and the
// second can reuse what the first cached.
TEST(FusionSliderGrooveTest, EverySliderIsFusionsPixelForPixelFirstDrawnAndFromTheCache)
{
    // A QApplication must exist before any widget is made.
    tevra::testing::ensureApplication<QApplication>();
    const std::unique_ptr<QStyle> plain = fusion();
    const SharedIconStyle shared(QStyleFactory::create(QStringLiteral("Fusion")));
    int compared = 0;
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // Shorter than both rasterised ends, just that long, and the lengths the track bars span.
        for (const int length : {6, 16, 17, 18, 41, 1203, 1919}) {
            for (const int thickness : {13, 17, 22}) {
                // With the range -100000..0 these values put the handle at the minimum, near the
                // maximum, and at the maximum.
                for (const int value : {-100000, -500, 0}) {
                    for (const bool inverted : {false, true}) {
                        for (const SliderState& state : sliderStates()) {
                            SliderWithOption slider(orientation);
                            slider.setRange(-100000, 0);
                            slider.setValue(value);
                            slider.setInvertedAppearance(inverted);
                            // Length runs along the orientation and thickness across it: vertical
                            // 1203 with thickness 17 gives QSize(17, 1203).
                            slider.resize(orientation == Qt::Horizontal ? QSize(length, thickness)
                                                                        : QSize(thickness, length));
                            // onSlider runs before the option is built so its widget changes reach
                            // the option. onOption runs after so its flags are not overwritten.
                            state.onSlider(slider);
                            QStyleOptionSlider option = slider.paintOption();
                            state.onOption(option);

                            // Clearing between the pairs keeps either style from drawing with
                            // pixmaps the other left in the shared cache.
                            QPixmapCache::clear();
                            const QImage expected = drawn(*plain, option, slider);
                            const QImage expectedCached = drawn(*plain, option, slider);
                            QPixmapCache::clear();
                            const QImage first = drawn(shared, option, slider);
                            const QImage cached = drawn(shared, option, slider);
                            const std::string where =
                                std::string(orientation == Qt::Horizontal ? "horizontal" : "vertical") + " " +
                                std::to_string(length) + "x" + std::to_string(thickness) + " at " +
                                std::to_string(value) + (inverted ? " inverted " : " ") + state.name;
                            // Stops at the first mismatching case, named by `where`, e.g.
                            // "vertical 41x17 at -500 inverted hovered".
                            ASSERT_EQ(differences(first, expected), "") << where;
                            // The style drew the groove itself, but for the tick marks Fusion draws.
                            const QSize groove =
                                shared.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider)
                                    .size();
                            QPixmap kept;
                            // Both groove entries, keyed with false and with true, must be in the
                            // cache after a slider without ticks. With ticks, at least one must be
                            // missing.
                            const bool drawnHere =
                                QPixmapCache::find(FusionSliderGrooveKey(option, groove, false), &kept) &&
                                QPixmapCache::find(FusionSliderGrooveKey(option, groove, true), &kept);
                            EXPECT_EQ(drawnHere, slider.tickPosition() == QSlider::NoTicks) << where;
                            // The shared style's second draw is compared with Fusion's own second
                            // draw, so the cached path is held to the same pixels.
                            ASSERT_EQ(differences(cached, expectedCached), "") << where << ", from the cache";
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    // 2 orientations × 7 lengths × 3 thicknesses × 3 values × 2 inversions × 7 states gives 1764
    // comparisons.
    EXPECT_EQ(compared, 2 * 7 * 3 * 3 * 2 * static_cast<int>(sliderStates().size()));
}

// One change to a pair of sliders alike, one under Fusion and one under the program's style.
struct SliderChange {
    const char* name;
    std::function<void(QSlider&)> apply;
};

// Both sliders take the same changes in order, each change building on the earlier ones. The cache
// is cleared only once, so a groove reused across a change its cache key misses would show as a
// difference.
TEST(FusionSliderGrooveTest, AChangedPaletteSizeOrStateNeverShowsAnOldGroove)
{
    tevra::testing::ensureApplication<QApplication>();
    const std::unique_ptr<QStyle> plain = fusion();
    SharedIconStyle shared(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    QSlider plainSlider(Qt::Horizontal);
    QSlider sharedSlider(Qt::Horizontal);
    // plain and shared are declared before the sliders, so they are destroyed after them.
    plainSlider.setStyle(plain.get());
    sharedSlider.setStyle(&shared);
    const std::vector<SliderChange> changes{
        {"as made", [](QSlider& slider) { slider.resize(600, 13); }},
        {"value", [](QSlider& slider) { slider.setValue(slider.maximum() / 2); }},
        {"disabled", [](QSlider& slider) { slider.setEnabled(false); }},
        {"enabled", [](QSlider& slider) { slider.setEnabled(true); }},
        {"button and window colours",
         [](QSlider& slider) {
             QPalette palette = slider.palette();
             palette.setColor(QPalette::Button, QColor(200, 120, 40));
             palette.setColor(QPalette::Window, QColor(30, 90, 30));
             slider.setPalette(palette);
         }},
        {"highlight colour",
         [](QSlider& slider) {
             QPalette palette = slider.palette();
             palette.setColor(QPalette::Highlight, QColor(220, 30, 160));
             slider.setPalette(palette);
         }},
        {"longer", [](QSlider& slider) { slider.resize(1400, 13); }},
        {"thicker", [](QSlider& slider) { slider.resize(1400, 21); }},
        {"vertical",
         [](QSlider& slider) {
             // Orientation and size change together, so the slider stays long along its new axis:
             // 21 × 1400.
             slider.setOrientation(Qt::Vertical);
             slider.resize(21, 1400);
         }},
        {"inverted", [](QSlider& slider) { slider.setInvertedAppearance(true); }},
    };
    for (const SliderChange& change : changes) {
        change.apply(plainSlider);
        change.apply(sharedSlider);
        // Neither cache is cleared: each slider finds what it drew before the change.
        EXPECT_EQ(differences(grabbed(sharedSlider), grabbed(plainSlider)), "") << "after " << change.name;
    }
}

// The fixture supplies the main window, so the editor's real track bars are drawn.
class FusionTrackBarTest : public testing::MainWindowFixture {};

TEST_F(FusionTrackBarTest, TheEditorWindowsTrackBarsAreDrawnAsFusionDrawsThem)
{
    TfrmEdMain* editor = addSchemeWindow();
    ASSERT_NE(editor, nullptr);
    const std::unique_ptr<QStyle> plain = fusion();
    SharedIconStyle shared(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QSlider* bar : {editor->frmPaint()->scbrHorz(), editor->frmPaint()->scbrVert()}) {
        ASSERT_NE(bar, nullptr);
        // The longer side must exceed 300 pixels; a bar still at a small size would test only
        // short grooves.
        ASSERT_GT(std::max(bar->width(), bar->height()), 300) << bar->objectName().toStdString();
        // Minimum, current value, midpoint and maximum; for a range 0..100 the midpoint is 50.
        for (const int value : {bar->minimum(), bar->value(), (bar->minimum() + bar->maximum()) / 2, bar->maximum()}) {
            bar->setValue(value);
            // The same bar is grabbed under each style with the cache cleared before each grab, so
            // both images are first draws.
            bar->setStyle(plain.get());
            QPixmapCache::clear();
            const QImage expected = grabbed(*bar);
            bar->setStyle(&shared);
            QPixmapCache::clear();
            EXPECT_EQ(differences(grabbed(*bar), expected), "") << bar->objectName().toStdString() << " at " << value;
        }
        // Returns the bar to the application style, so it no longer points at plain and shared,
        // which die at the end of the test while the fixture's window still holds the bar.
        bar->setStyle(nullptr);
    }
}

} // namespace
} // namespace tevra::app
