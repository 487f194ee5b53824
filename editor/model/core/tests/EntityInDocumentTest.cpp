// The entity base's members that ask the document, run against a small fake document: only core
// is needed, no scheme document. The fake answers from plain fields and notes what was asked;
// it holds no scheme, so a member that hands the whole scheme on to an entity kind throws here.
#include "editor/model/core/Canvas.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/KeyPoint.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/core/tests/FakeEntityDocument.h"

#include <gtest/gtest.h>

#include <array>

namespace tevra::model::testing {
namespace {

using FakeDocument = FakeEntityDocument;

// An entity of core alone: its world bounds are its vertices' box, and it notes when it is drawn.
class PlainEntity : public DEntity {
public:
    explicit PlainEntity(uint8_t layer, std::vector<WorldPoint> points = {})
    {
        params().layer = layer;
        params().vertices = std::move(points);
    }
    uint8_t kind() const override { return kKindPolyline; }
    void calcBounds() override
    {
        if (vertices().empty())
            return;
        WorldPoint topLeft = vertices().front();
        WorldPoint bottomRight = topLeft;
        for (const WorldPoint& p : vertices()) {
            topLeft = {std::min(topLeft.x, p.x), std::max(topLeft.y, p.y)};
            bottomRight = {std::max(bottomRight.x, p.x), std::min(bottomRight.y, p.y)};
        }
        setWorldBounds(topLeft, bottomRight);
    }
    void calcScreenBounds(const DShape&) override {}
    void draw(DShape&, Canvas&) override { ++drawn; }
    void takeParamsFrom(EntityDocument& document, DEntityParams params) { takeParams(document, std::move(params)); }
    int drawn = 0;
};

// The hit tolerance is 5 pixels at the document's scale, rounded half to even, on each side of
// the world bounds (0, 0)-(100, -100).
struct HitCase {
    double pixelsPerUnit;
    WorldPoint point;
    bool hit;
};

TEST(EntityInDocumentTest, HitToleranceIsFivePixelsAtTheDocumentsScale)
{
    const HitCase cases[] = {
        {0.5, {110, 0}, true},       // 5 / 0.5 = 10 units
        {0.5, {111, 0}, false},      //
        {0.5, {50, -110}, true},     //
        {0.5, {50, -111}, false},    //
        {0.5, {-10, 10}, true},      // a corner, both tolerances
        {0.1, {150, 0}, true},       // 50 units
        {0.1, {151, 0}, false},      //
        {2.0, {102, 0}, true},       // 2.5 rounds to 2
        {2.0, {103, 0}, false},      //
        {1.0 / 1.5, {108, 0}, true}, // 7.5 rounds to 8
        {1.0 / 1.5, {109, 0}, false},
    };
    PlainEntity entity(0, {{0, 0}, {100, -100}});
    entity.calcBounds();
    for (const HitCase& c : cases) {
        FakeDocument document;
        document.scale = {c.pixelsPerUnit, c.pixelsPerUnit};
        EXPECT_EQ(entity.hitTest(document, c.point), c.hit)
            << "scale " << c.pixelsPerUnit << " at " << c.point.x << ", " << c.point.y;
    }
    // Across and down are scaled apart.
    FakeDocument document;
    document.scale = {0.5, 0.1};
    EXPECT_TRUE(entity.hitTest(document, {50, -150}));
    EXPECT_FALSE(entity.hitTest(document, {111, -50}));
}

TEST(EntityInDocumentTest, PaintSkipsAnEntityOnAHiddenLayer)
{
    FakeDocument document;
    document.visible[3] = false;
    PlainEntity hidden(3);
    NullCanvas canvas;
    hidden.paint(document, canvas);
    EXPECT_EQ(hidden.drawn, 0);
    EXPECT_EQ(document.schemeAsked, 0);

    // On a visible layer the entity goes on to draw, which hands the whole scheme to its kind.
    PlainEntity shown(4);
    EXPECT_THROW(shown.paint(document, canvas), std::logic_error);
    EXPECT_EQ(document.schemeAsked, 1);
}

TEST(EntityInDocumentTest, ThePenInTheBackgroundColourIsTheSubstitute)
{
    FakeDocument document;
    document.colours.background = 0x00FFFFFF;
    document.colours.substitute = 0x00000000;

    PlainEntity entity(0);
    DEntityParams params;
    params.penColour = 0x00FFFFFF;
    entity.takeParamsFrom(document, params);
    EXPECT_EQ(entity.params().penColour, Colour{0x00000000}); // taking the params substitutes it
    params.penColour = 0x000000FF;
    entity.takeParamsFrom(document, params);
    EXPECT_EQ(entity.params().penColour, Colour{0x000000FF});
}

TEST(EntityInDocumentTest, ReindexRenewsEachAffectedLayerAndTheSelectionsCopy)
{
    FakeDocument document;
    PlainEntity entity(2);
    auto caption = std::make_unique<PlainEntity>(9);
    entity.setCaption(std::move(caption));
    entity.reindex(document);
    EXPECT_EQ(document.reindexed, (std::vector<int>{2, 9}));
    EXPECT_EQ(document.selectedBoundsRefreshed, 0);

    document.reindexed.clear();
    entity.setState(kStateSelected, true);
    entity.reindex(document);
    EXPECT_EQ(document.selectedBoundsRefreshed, 1);
    EXPECT_EQ(document.reindexed, (std::vector<int>{2, 9}));

    // A dependent is reindexed with the entity it depends on, not layer by layer.
    document.reindexed.clear();
    entity.setState(kStateDependent, true);
    entity.reindex(document);
    EXPECT_TRUE(document.reindexed.empty());
}

TEST(EntityInDocumentTest, StoredLinksFindTheirTargetsByListIndexOrEntityId)
{
    FakeDocument document;
    PlainEntity first(1, {{0, 0}});
    PlainEntity second(1, {{5, 5}, {6, 6}});
    second.params().EntityID = kFirstIdLinkTarget + 7;
    document.layers[1] = {&first, &second};
    first.buildKeyPoints();
    second.buildKeyPoints();

    PlainEntity line(0, {{0, 0}, {5, 5}, {9, 9}});
    line.buildKeyPoints();
    line.storedLinks() = {
        {0, 1, 0, 0},                      // list index 0 of layer 1: first, its key point 0
        {kFirstIdLinkTarget + 7, 1, 1, 1}, // by EntityID: second, its key point 1
        {5, 1, 2, 0},                      // no entity at list index 5
        {0, 13, 2, 0},                     // no layer 13
    };
    line.resolveLinks(document);
    EXPECT_EQ(line.keyPoints()[0]->connected, first.keyPoints()[0].get());
    EXPECT_EQ(line.keyPoints()[1]->connected, second.keyPoints()[1].get());
    EXPECT_EQ(line.keyPoints()[2]->connected, nullptr);
}

TEST(EntityInDocumentTest, WithoutASelectionSelectingSetsTheBitAlone)
{
    FakeDocument document;
    PlainEntity entity(0);
    entity.SetSelected(document, true);
    EXPECT_TRUE(entity.testState(kStateSelected));
    entity.SetSelected(document, false);
    EXPECT_FALSE(entity.testState(kStateSelected));
    EXPECT_EQ(document.selectionChanged, 0);
    EXPECT_EQ(document.schemeAsked, 0);
}

} // namespace
} // namespace tevra::model::testing
