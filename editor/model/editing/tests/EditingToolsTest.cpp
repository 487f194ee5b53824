// The document's tool operations: the zoom frame (hand-worked examples and the ranges it
// refuses), the drawing tools' wait for a double click driven by a fake timer, the select tool's
// pick order, Shift toggling and rubber band, the extent of the drawing and the identifier query.
#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/NetworkScheme.h"

#include "editor/model/document/DoubleClickTimer.h"
#include "editor/model/document/Layer.h"
#include "editor/model/editing/BandZoom.h"
#include "editor/model/editing/CardChoice.h"
#include "platform/ui/ScriptedUiServices.h"
#include "editor/model/history/ViewHistory.h"
#include "editor/model/document/SelectedShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevra::model::testing {
namespace {

// --- the zoom frame ------------------------------------------------------------------------------

struct BandCase {
    const char* name;
    WorldPoint start;
    WorldPoint end;
    double oldZoom;
    int64_t viewWidth;
    int64_t viewHeight;
    int32_t horizontal;
    int32_t vertical;
    double zoom;
};

TEST(BandZoom, HandWorkedExamples)
{
    // Worked by hand: centre = start + (end - start) div 2 (div truncates toward zero), the
    // vertical position against world y; m = max(round(n * band / view)) over both sides.
    const BandCase cases[] = {
        // 1:2000, a 400 x 300 m view: a 100 x 50 m band -> 2000*100/400 = 500, 2000*50/300 = 333.3
        {"quarter width", {0, 0}, {100000, -50000}, 1.0 / 2000, 400000, 300000, 50000, 25000, 1.0 / 500},
        // the taller side decides: 2000*20/400 = 100, 2000*150/300 = 1000
        {"tall band", {-10000, 70000}, {10000, -80000}, 1.0 / 2000, 400000, 300000, 0, 5000, 1.0 / 1000},
        // dragged right to left and upwards: same size, centre (-3, -2) from truncation
        {"reversed corners", {1, -5}, {-7, 1}, 1.0 / 1000, 400000, 300000, -3, 2, 1.0},
        // a band of a few millimetres at 1:100: 100*8/400000 rounds to 0, so 1 is used
        {"denominator zero", {0, 0}, {8, -6}, 1.0 / 100, 400000, 300000, 4, 3, 1.0},
        // halves go to even: 1000*200/400000 = 0.5 -> 0, 1000*450/300000 = 1.5 -> 2
        {"halves to even", {0, 0}, {200, -450}, 1.0 / 1000, 400000, 300000, 100, 225, 1.0 / 2},
    };
    for (const BandCase& c : cases) {
        const BandZoom zoom = ComputeBandZoom(c.start, c.end, c.oldZoom, c.viewWidth, c.viewHeight);
        EXPECT_EQ(zoom.horizontal, c.horizontal) << c.name;
        EXPECT_EQ(zoom.vertical, c.vertical) << c.name;
        EXPECT_DOUBLE_EQ(zoom.zoom, c.zoom) << c.name;
    }
}

// A host with a history, a fake double-click timer, menus that are only noted, and a paint
// canvas that draws nothing.
class ToolHost : public FixedViewHost {
public:
    ToolHost() : FixedViewHost(800, 600) {}
    THistoryList* history() override { return &list; }
    DoubleClickTimer* doubleClickTimer() override { return &timer; }
    int doubleClickTime() const override { return 500; }
    int currentToolNumber() const override { return tool; }
    void popUpInsertionMenu(PixelPoint point) override { insertionMenus.push_back(point); }
    void popUpPipeMenu(PixelPoint point) override { pipeMenus.push_back(point); }
    Canvas* paintCanvas() override { return &canvas; }

    class FakeTimer : public DoubleClickTimer {
    public:
        void start(int milliseconds, std::function<void()> timeout) override
        {
            started.push_back(milliseconds);
            pending = std::move(timeout);
        }
        void stop() override { pending = nullptr; }
        // Started and neither stopped nor fired: a press waits for a second one.
        bool running() const { return pending != nullptr; }
        // Time passes: a running timer fires.
        void fire()
        {
            auto run = std::move(pending);
            pending = nullptr;
            if (run)
                run();
        }
        std::vector<int> started;
        std::function<void()> pending;
    };

    RecordingOwner owner;
    THistoryList list{owner};
    FakeTimer timer;
    NullCanvas canvas;
    int tool = 0;
    std::vector<PixelPoint> insertionMenus;
    std::vector<PixelPoint> pipeMenus;
};

struct ToolScheme {
    ToolScheme()
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        host.owner.shape = shape.get();
        NullCanvas canvas;
        shape->Paint(canvas);
    }
    ~ToolScheme()
    {
        host.list.ClearAll(true);
        shape.reset();
    }
    // A line of the test class in the document, on the visible list.
    DEntity& line(WorldPoint a, WorldPoint b)
    {
        DEntity& added =
            shape->addEntity(makeEntity<TestPolyline>(*shape, makeParams(kKindPolyline, {a, b}, 0xFF), kKindPolyline));
        shape->RebuildIndexes();
        shape->UpdateVisible();
        return added;
    }
    ToolHost host;
    std::unique_ptr<DShape> shape;
};

TEST(ZoomTool, ABandZoomsAndScrollsAsOneRecordThatUndoes)
{
    ToolScheme s;
    s.shape->SetZoom(1.0 / 2000, false);
    s.host.owner.positions = {1000, 2000};
    const PixelPoint a = s.shape->WorldToScreen({0, 0});
    const PixelPoint b = s.shape->WorldToScreen({40000, -30000});
    s.shape->BeginRubberBand(kButtonLeft, kShiftLeftButton, a.x, a.y);
    s.shape->TrackRubberBand(kShiftLeftButton, b.x, b.y);
    ASSERT_TRUE(s.shape->rubberBand().active());
    const WorldPoint start = s.shape->rubberBand().start();
    const WorldPoint end = s.shape->rubberBand().end();
    const int64_t viewWidth = static_cast<int64_t>(s.shape->ScreenToWorldX(800)) - s.shape->ScreenToWorldX(0);
    const int64_t viewHeight = static_cast<int64_t>(s.shape->ScreenToWorldY(0)) - s.shape->ScreenToWorldY(600);
    const BandZoom expected = ComputeBandZoom(start, end, 1.0 / 2000, viewWidth, viewHeight);
    s.shape->ZoomToRubberBand(kButtonLeft, 0, b.x, b.y);
    EXPECT_FALSE(s.shape->rubberBand().active());
    ASSERT_EQ(s.host.list.Count(), 1);
    EXPECT_EQ(s.host.list.At(0).kind(), HistoryKind::Zoom);
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, expected.zoom);
    // The band's centre is the hand-computed one: (20 000, -15 000) within a pixel's rounding.
    EXPECT_NEAR(expected.horizontal, 20000, 2000);
    EXPECT_NEAR(expected.vertical, 15000, 2000);
    // The trackbar positions name the world point at the screen centre (512, 384): they are
    // moved so that the band's centre lies in the middle of the paint box (800 x 600).
    const double newPixelsPerUnit = expected.zoom * s.shape->view().pixelsPerMmX();
    EXPECT_EQ(s.host.owner.positions,
              (std::array<int32_t, 2>{expected.horizontal + roundEven((512 - 400) / newPixelsPerUnit),
                                      expected.vertical + roundEven((384 - 300) / newPixelsPerUnit)}));
    s.shape->SetOriginFromScroll(s.host.owner.positions[0], s.host.owner.positions[1]);
    s.shape->UpdateGridStep();
    const PixelPoint middle =
        s.shape->WorldToScreen({start.x + (end.x - start.x) / 2, start.y + (end.y - start.y) / 2});
    EXPECT_NEAR(middle.x, 400, 1);
    EXPECT_NEAR(middle.y, 300, 1);

    s.host.list.Undo();
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, 1.0 / 2000);
    EXPECT_EQ(s.host.owner.positions, (std::array<int32_t, 2>{1000, 2000}));
}

TEST(ZoomTool, BandsOutsideTheRangesOrOfNoSizeAreNotDone)
{
    ToolScheme s;
    s.shape->SetZoom(1.0 / 2000, false);
    // No size.
    s.shape->BeginRubberBand(kButtonLeft, kShiftLeftButton, 100, 100);
    s.shape->ZoomToRubberBand(kButtonLeft, 0, 100, 100);
    // Centre outside the horizontal trackbar range (beyond 400 000).
    const PixelPoint far1 = s.shape->WorldToScreen({500000, 0});
    const PixelPoint far2 = s.shape->WorldToScreen({520000, -10000});
    s.shape->BeginRubberBand(kButtonLeft, kShiftLeftButton, far1.x, far1.y);
    s.shape->TrackRubberBand(kShiftLeftButton, far2.x, far2.y);
    s.shape->ZoomToRubberBand(kButtonLeft, 0, far2.x, far2.y);
    // A right press ends the band without zooming.
    s.shape->BeginRubberBand(kButtonLeft, kShiftLeftButton, 100, 100);
    s.shape->TrackRubberBand(kShiftLeftButton, 200, 200);
    s.shape->BeginRubberBand(kButtonRight, kShiftRightButton, 200, 200);
    EXPECT_FALSE(s.shape->rubberBand().active());
    s.shape->ZoomToRubberBand(kButtonRight, 0, 200, 200);
    EXPECT_EQ(s.host.list.Count(), 0);
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, 1.0 / 2000);
}

// --- the drawing tools' double click ---------------------------------------------------------------

// A factory that counts its calls and starts a line of the test class at the point.
struct CountingFactory {
    explicit CountingFactory(DShape& shape)
    {
        shape.creation().setFactory([this, &shape](int x, int y) {
            points.push_back({x, y});
            const WorldPoint world = shape.ScreenToWorld({x, y});
            shape.creation().Begin(
                makeEntity<TestPolyline>(shape, makeParams(kKindPolyline, {world, world}, 0xFF), kKindPolyline));
        });
    }
    std::vector<PixelPoint> points;
};

TEST(DrawTool, ASinglePressStartsTheEntityOnlyAfterHalfTheDoubleClickTime)
{
    ToolScheme s;
    CountingFactory factory(*s.shape);
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton, 120, 80);
    EXPECT_TRUE(s.host.timer.running());
    EXPECT_EQ(s.host.timer.started, (std::vector<int>{250}));
    EXPECT_TRUE(factory.points.empty()) << "nothing is created while the press waits";
    s.shape->DrawToolMouseUp(kButtonLeft, 0, 120, 80);
    s.host.timer.fire();
    ASSERT_EQ(factory.points.size(), 1u);
    EXPECT_EQ(factory.points[0], (PixelPoint{120, 80}));
    EXPECT_NE(s.shape->creation().entity(), nullptr);
    EXPECT_TRUE(s.host.insertionMenus.empty());
    s.shape->creation().Cancel();
}

TEST(DrawTool, ASecondPressWithinTheWaitPopsTheInsertionMenuUpAndCreatesNothing)
{
    ToolScheme s;
    CountingFactory factory(*s.shape);
    DShape::PopupPoint.reset();
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton, 300, 200);
    s.shape->DrawToolMouseUp(kButtonLeft, 0, 300, 200);
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 300, 200);
    s.shape->DrawToolMouseUp(kButtonLeft, 0, 300, 200);
    s.host.timer.fire(); // stopped: nothing runs
    EXPECT_TRUE(factory.points.empty());
    EXPECT_EQ(s.shape->creation().entity(), nullptr);
    ASSERT_EQ(s.host.insertionMenus.size(), 1u);
    EXPECT_EQ(s.host.insertionMenus[0], (PixelPoint{300, 200}));
    ASSERT_TRUE(DShape::PopupPoint.has_value());
    EXPECT_EQ(*DShape::PopupPoint, (PixelPoint{300, 200}));

    // A double click that comes after the wait is over does nothing more.
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton, 50, 60);
    s.host.timer.fire();
    ASSERT_EQ(factory.points.size(), 1u);
    s.shape->creation().Cancel();
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 50, 60);
    EXPECT_EQ(s.host.insertionMenus.size(), 1u);
    EXPECT_EQ(factory.points.size(), 1u);
    DShape::PopupPoint.reset();
}

TEST(DrawTool, APressMadeByTheProgramStartsAtOnceAndALaterPressGoesToTheEntity)
{
    ToolScheme s;
    CountingFactory factory(*s.shape);
    // A press of the mouse still waiting is forgotten: its timer finds nothing to do.
    s.shape->DrawToolMouseDown(kButtonLeft, kShiftLeftButton, 10, 10);
    ASSERT_TRUE(s.host.timer.running());
    s.shape->tools().DrawToolPressNow(300, 200);
    ASSERT_EQ(factory.points, (std::vector<PixelPoint>{{300, 200}}));
    DEntity* started = s.shape->creation().entity();
    ASSERT_NE(started, nullptr);
    s.host.timer.fire();
    EXPECT_EQ(factory.points.size(), 1u) << "the forgotten press starts nothing";
    EXPECT_EQ(s.shape->creation().entity(), started);
    EXPECT_TRUE(s.host.insertionMenus.empty());

    // With an entity under creation the press is the entity's, as a mouse press would be.
    s.shape->tools().DrawToolPressNow(400, 200);
    EXPECT_EQ(factory.points.size(), 1u);
    EXPECT_EQ(s.shape->creation().entity(), started);
    s.shape->creation().Cancel();
}

// A network window whose current tool is the objects tool, with the fake timer.
class ObjectsToolHost : public NetworkHost {
public:
    DoubleClickTimer* doubleClickTimer() override { return &timer; }
    int currentToolNumber() const override { return 1; }
    void popUpPipeMenu(PixelPoint point) override { pipeMenus.push_back(point); }
    ToolHost::FakeTimer timer;
    std::vector<PixelPoint> pipeMenus;
};

TEST(DrawTool, TheObjectsToolOnAnObjectPopsThePipeMenuUpAtTheRelease)
{
    ObjectsToolHost host;
    host.createNetworkTables();
    std::unique_ptr<DShape> scheme = makeNetworkShape(host);
    DObject& target = placeObject(*scheme, 0, {10000, 10000});
    int created = 0;
    scheme->creation().setFactory([&created](int, int) { ++created; });
    const PixelPoint at = scheme->WorldToScreen(target.vertices().front());
    scheme->DrawToolMouseDown(kButtonLeft, kShiftLeftButton, at.x, at.y);
    scheme->DrawToolMouseUp(kButtonLeft, 0, at.x, at.y); // the release comes while the press waits
    EXPECT_TRUE(host.pipeMenus.empty());
    host.timer.fire();
    EXPECT_EQ(created, 0) << "a press on an object starts no new object";
    ASSERT_EQ(host.pipeMenus.size(), 1u);
    EXPECT_EQ(host.pipeMenus[0], at);
    EXPECT_FALSE(DShape::ObjectToolHit);
    DShape::PopupPoint.reset();
    scheme.reset();
    registerTestEntities();
}

// --- the card tool ----------------------------------------------------------------------------------

// A network window whose card services note which card was asked for.
class CardHost : public NetworkHost {
public:
    class NotingCards : public CardServices {
    public:
        void openCard(CardClass cardClass, int, DEntity* entity, DShape&) override
        {
            opened.push_back({cardClass, entity});
        }
        void showResTextDialog() override {}
        std::string changeObjectName(DShape&, DEntity&, int, const std::string&) override { return {}; }
        std::vector<std::pair<CardClass, DEntity*>> opened;
    };
    CardServices* cardServices() override { return &cards; }
    NotingCards cards;
};

TEST(CardTool, TheCardOfTheEntityUnderThePressAndTheMessageWhenItsRecordsAreMissing)
{
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    CardHost host;
    host.createNetworkTables();
    std::unique_ptr<DShape> shape = makeNetworkShape(host);
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    const PixelPoint atSource = shape->WorldToScreen({0, 0});
    const PixelPoint atChamber = shape->WorldToScreen({40000, 0});

    shape->OpenCardAt(kButtonRight, kShiftRightButton, atSource.x, atSource.y); // only the left button counts
    EXPECT_TRUE(host.cards.opened.empty());
    shape->OpenCardAt(kButtonLeft, kShiftLeftButton, atSource.x, atSource.y);
    shape->OpenCardAt(kButtonLeft, kShiftLeftButton, atChamber.x, atChamber.y);
    ASSERT_EQ(host.cards.opened.size(), 2u);
    EXPECT_EQ(host.cards.opened[0], (std::pair<CardClass, DEntity*>{CardClass::POS, &source}));
    EXPECT_EQ(host.cards.opened[1], (std::pair<CardClass, DEntity*>{CardClass::TK, &chamber}));
    EXPECT_TRUE(ui.shown().empty());

    // The chamber's record gone: the message, and no card.
    dbf::Table& tk = host.table("tk");
    ASSERT_TRUE(chamber.SeekRecord(*shape, &tk));
    EXPECT_TRUE((storage::SetFieldText(tk, "EntityID", "1")).ok());
    tk.unlock();
    shape->OpenCardAt(kButtonLeft, kShiftLeftButton, atChamber.x, atChamber.y);
    EXPECT_EQ(host.cards.opened.size(), 2u);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Данные по объекту отсутствуют или повреждены");

    // A scheme of another library opens no card.
    host.library = "DEFAULT.CML";
    shape->OpenCardAt(kButtonLeft, kShiftLeftButton, atSource.x, atSource.y);
    EXPECT_EQ(host.cards.opened.size(), 2u);
    shape.reset();
    registerTestEntities();
}

TEST(CardTool, CardClassesByKindAndSubtype)
{
    struct Case {
        int8_t subtype;
        std::optional<CardClass> card;
    };
    const Case objects[] = {{0, CardClass::POS}, {1, CardClass::NAS}, {2, CardClass::CTP},
                            {3, CardClass::KRD}, {4, CardClass::TK},  {5, CardClass::ZDV},
                            {6, CardClass::OBP}, {7, CardClass::POT}, {8, std::nullopt}};
    for (const Case& c : objects) {
        DObject object;
        object.setSymbol(c.subtype, 0.0f);
        EXPECT_EQ(CardClassOf(object), c.card) << int(c.subtype);
    }
    const Case onPipes[] = {{-8, CardClass::ZAD}, {-9, std::nullopt}, {-10, CardClass::DRE}, {-11, CardClass::VOZ}};
    for (const Case& c : onPipes) {
        DInLineObject object;
        object.setSymbol(c.subtype, 0.0f);
        EXPECT_EQ(CardClassOf(object), c.card) << int(c.subtype);
    }
    EXPECT_EQ(CardClassOf(DPipe()), CardClass::PassUCH);
    EXPECT_EQ(CardClassOf(DConstruction()), CardClass::BUI);
    DProportionalConstruction chamber;
    EXPECT_EQ(CardClassOf(chamber), CardClass::ThermalCamera);
    chamber.params().perKindByte = 1;
    EXPECT_EQ(CardClassOf(chamber), CardClass::InspectionPit);
    chamber.params().perKindByte = 2;
    EXPECT_EQ(CardClassOf(chamber), std::nullopt);
}

// --- the select tool -------------------------------------------------------------------------------

TEST(SelectTool, PicksByLayerOrderAndShiftTogglesTheSelection)
{
    ToolScheme s;
    DEntity& low = s.line({0, 0}, {20000, 0});           // layer 3
    DEntity& other = s.line({0, 20000}, {20000, 20000}); // layer 3
    auto filled = makeEntity<TestPolyline>(
        *s.shape,
        makeParams(kKindFilledPolygon, {{-5000, -5000}, {25000, -5000}, {25000, 5000}, {-5000, 5000}}, 0xFF00),
        kKindFilledPolygon);
    DEntity& base = s.shape->addEntity(std::move(filled)); // layer 1, under the line
    s.shape->RebuildIndexes();
    s.shape->UpdateVisible();
    const PixelPoint onBoth = s.shape->WorldToScreen({10000, 0});
    const PixelPoint onOther = s.shape->WorldToScreen({10000, 20000});

    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, onBoth.x, onBoth.y);
    s.shape->SelectToolMouseUp(kButtonLeft, 0, onBoth.x, onBoth.y);
    EXPECT_TRUE(low.testState(kStateSelected)) << "layer 3 comes before layer 1 in the pick order";
    EXPECT_FALSE(base.testState(kStateSelected));
    EXPECT_EQ(s.shape->SelectedCount(), 1);

    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton | kShiftShift, onOther.x, onOther.y);
    EXPECT_EQ(s.shape->SelectedCount(), 2);
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton | kShiftShift, onBoth.x, onBoth.y);
    EXPECT_FALSE(low.testState(kStateSelected)) << "Shift-clicking a selected entity deselects it";
    EXPECT_TRUE(other.testState(kStateSelected));
    EXPECT_EQ(s.shape->SelectedCount(), 1);

    // A plain click on empty space clears the selection and starts the band.
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, 700, 20);
    EXPECT_EQ(s.shape->SelectedCount(), 0);
    EXPECT_TRUE(s.shape->rubberBand().active());
    s.shape->SelectToolMouseUp(kButtonLeft, 0, 700, 20);
    EXPECT_FALSE(s.shape->rubberBand().active());
}

TEST(SelectTool, ALeftBandSelectsWhatItCatchesAndARightOneDoesNot)
{
    ToolScheme s;
    DEntity& inside = s.line({1000, 1000}, {5000, 1000});
    DEntity& outside = s.line({60000, 60000}, {70000, 60000});
    const PixelPoint a = s.shape->WorldToScreen({0, 10000});
    const PixelPoint b = s.shape->WorldToScreen({10000, 0});

    // Dragged with the right button held: no selection.
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, b.x, b.y);
    s.shape->SelectToolMouseMove(kShiftLeftButton | kShiftRightButton, a.x, a.y);
    s.shape->SelectToolMouseUp(kButtonLeft, kShiftRightButton, a.x, a.y);
    EXPECT_EQ(s.shape->SelectedCount(), 0);

    // Dragged from bottom right to top left with the left button: the corners are ordered.
    s.shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, b.x, b.y);
    s.shape->SelectToolMouseMove(kShiftLeftButton, a.x, a.y);
    s.shape->SelectToolMouseUp(kButtonLeft, 0, a.x, a.y);
    EXPECT_TRUE(inside.testState(kStateSelected));
    EXPECT_FALSE(outside.testState(kStateSelected));
    EXPECT_FALSE(s.shape->rubberBand().active());
}

// --- queries ------------------------------------------------------------------------------------------

TEST(ShapeQueries, ExtentWidensByTheWidthFactorOnEverySide)
{
    ToolScheme s;
    DShapeExtents empty;
    s.shape->CalcExtent(empty, 0.1f);
    EXPECT_EQ(empty.horizontalMax, 400000) << "nothing drawn: the stored extents";
    EXPECT_EQ(empty.verticalMin, -300000);

    s.line({-20000, 10000}, {80000, -30000});
    DShapeExtents bare;
    s.shape->CalcExtent(bare, 0.0f);
    DShapeExtents widened;
    s.shape->CalcExtent(widened, 0.1f);
    // Index bounds reach a few pixels beyond the vertices; the rest is exact: the margin is a
    // tenth of the width on all four sides, the vertical pair runs against world y.
    const double unit = 1.0 / s.shape->view().scale().PixelsPerUnitX;
    EXPECT_NEAR(bare.horizontalMin, -20000, 4 * unit);
    EXPECT_NEAR(bare.horizontalMax, 80000, 4 * unit);
    EXPECT_NEAR(bare.verticalMin, -10000, 4 * unit);
    EXPECT_NEAR(bare.verticalMax, 30000, 4 * unit);
    const int32_t width = bare.horizontalMax - bare.horizontalMin;
    const int32_t margin = static_cast<int32_t>(std::nearbyint(width * 0.1f));
    EXPECT_EQ(widened.horizontalMin, bare.horizontalMin - margin);
    EXPECT_EQ(widened.horizontalMax, bare.horizontalMax + margin);
    EXPECT_EQ(widened.verticalMin, bare.verticalMin - margin);
    EXPECT_EQ(widened.verticalMax, bare.verticalMax + margin);
}

TEST(ShapeQueries, LayerHasEntityIdLooksAtTheEntriesOfThatLayerOnly)
{
    ToolScheme s;
    DEntity& added = s.line({0, 0}, {100, 0});
    EXPECT_TRUE(s.shape->LayerHasEntityID(added.layerNumber(), added.entityId()));
    EXPECT_FALSE(s.shape->LayerHasEntityID(added.layerNumber(), added.entityId() + 1));
    EXPECT_FALSE(s.shape->LayerHasEntityID(kLayerObjects, added.entityId()));
}

} // namespace
} // namespace tevra::model::testing
