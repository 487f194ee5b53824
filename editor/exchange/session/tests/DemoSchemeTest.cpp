// The product's demo scheme (written by tools/demoscheme) opens as the editor opens a scheme:
// its 18 objects and 17 sections with their tables, each object's caption showing its name from
// its record; the painted scheme is left as test-output/exchange/demo-scheme.png for a person to
// look at.
#include "SessionFixture.h"

#include "editor/model/document/Layer.h"
#include "editor/model/qt/ImageCanvas.h"
#include "tools/testsupport/TestApplication.h"
#include "editor/model/texts/Text.h"

#include <QGuiApplication>
#include <QDir>

namespace tevra::exchange::testing {
namespace {

class DemoSchemeTest : public SessionTestBase {};

TEST_F(DemoSchemeTest, TheDemoSchemeOpensWithItsTablesAndCaptions)
{
    const fs::path demo = fs::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    ASSERT_TRUE(fs::exists(demo / "DEMO.wgrf")) << "the build writes the demo scheme (target demo_scheme)";
    fs::copy(demo, dir_.path() / "a", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    auto s = scheme(in("a", "DEMO.wgrf"));
    // A screen whose view shows the scheme's whole extents at the stored scale.
    s->open({1600, 1200, 400.0, 300.0});
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_TRUE(s->window.errorLists.empty());

    static const char* const kObjectTables[] = {"pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot"};
    int objects = 0;
    for (model::DEntity* entity : s->shape->layer(model::kLayerObjects).entities()) {
        if (entity == nullptr)
            continue;
        ++objects;
        dbf::Table& own = s->table(kObjectTables[std::abs(entity->Subtype())]);
        ASSERT_TRUE(entity->SeekRecord(*s->shape, &own));
        const auto* caption = dynamic_cast<const model::DText*>(entity->caption());
        ASSERT_NE(caption, nullptr);
        ASSERT_FALSE(caption->textParams().lines.empty());
        EXPECT_EQ(caption->textParams().lines.front(), oemToAnsi(storage::TrimmedField(own, "Naim")));
    }
    EXPECT_EQ(objects, 18);
    int sections = 0;
    for (model::DEntity* entity : s->shape->layer(model::kLayerPipes).entities())
        sections += entity != nullptr ? 1 : 0;
    EXPECT_EQ(sections, 17);

    tevra::testing::ensureApplication<QGuiApplication>();
    s->shape->RebuildIndexes();
    s->shape->RecalcVisibleLayers();
    s->shape->UpdateVisible();
    model::ImageCanvas canvas(s->host.viewWidth(), s->host.viewHeight());
    canvas.clear(s->shape->colors().background);
    s->shape->Paint(canvas);
    QDir out(QString::fromUtf8(TEVRA_BINARY_DIR));
    out.mkpath("test-output/exchange");
    EXPECT_TRUE(canvas.image().save(out.filePath("test-output/exchange/demo-scheme.png")));
}

} // namespace
} // namespace tevra::exchange::testing
