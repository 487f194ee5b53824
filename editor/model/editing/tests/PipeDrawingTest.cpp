// Pipe sections on real tables made from the product schema: drawing one by mouse from object to
// object with its line type, the end fields of its record, re-attaching an end, splitting it at an
// object, binding its ends again when a scheme is read, and the neighbours of an object.
#include "editor/model/testsupport/NetworkFixtures.h"

#include "editor/model/core/NullCanvas.h"
#include "editor/model/core/CaptionDescription.h"
#include "editor/model/texts/Text.h"
#include "editor/model/objects/InLineObjects.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

using Pipes = PipesOver<NetworkHost>;

// drawSection presses on the source, adds a vertex at (20000, 0) and presses on the chamber. The
// checks cover the geometry, the key-point links and the record's Tip, Nomer and Naim fields for
// each end.
TEST_F(Pipes, ASectionDrawnBetweenTwoObjectsBindsBothEndsAndWritesThemIntoItsRecord)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});

    DPipe* pipe = drawSection(*shape, source, {{20000, 0}}, chamber);

    ASSERT_NE(pipe, nullptr) << "the press on the chamber completes the section";
    EXPECT_EQ(pipe->startObject(), &source);
    EXPECT_EQ(pipe->endObject(), &chamber);
    EXPECT_EQ(pipe->layerNumber(), kLayerPipes);
    // Both end vertices must sit exactly on the objects' points, not merely near them, so moving
    // an object later can carry the section's end along.
    EXPECT_EQ(pipe->vertices().front(), source.vertices().front());
    EXPECT_EQ(pipe->vertices().back(), chamber.vertices().front()) << "the last vertex exactly on the object";
    // Each end key point of the section is linked to the object's first key point.
    EXPECT_EQ(pipe->keyPoints().front()->connected, source.keyPoints().front().get());
    EXPECT_EQ(pipe->keyPoints().back()->connected, chamber.keyPoints().front().get());
    // The record's names are compared as OEM text (oemText). The section name below is compared as
    // ANSI text, so the two sides use different code pages.
    EXPECT_EQ(uch(*pipe, "Tip1"), "34");
    EXPECT_EQ(uch(*pipe, "Nomer1"), id(source));
    EXPECT_EQ(uch(*pipe, "Naim1"), oemText("Ист-1"));
    EXPECT_EQ(uch(*pipe, "Tip2"), "33");
    EXPECT_EQ(uch(*pipe, "Nomer2"), id(chamber));
    EXPECT_EQ(uch(*pipe, "Naim2"), oemText("ТК-1"));
    // GetSectionName joins the start and end object names with " - ".
    EXPECT_EQ(pipe->GetSectionName(*shape), fromUtf8(CodePage::Ansi1251, "Ист-1 - ТК-1"));
}

// A press back on the start object while drawing must not be taken as binding the far end to it.
TEST_F(Pipes, APressOnTheStartObjectAddsAVertexAndDoesNotComplete)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    auto pipe = std::make_unique<DPipe>();
    // Only the start is bound; the end stays open until a press lands on another object.
    pipe->setEnds(&source, nullptr);
    // The section is created with the source's point as its only given vertex.
    pipe->create(*shape, makeParams(kKindPipe, {source.vertices().front()}));
    DPipe& drawn = *pipe;
    // Begin takes ownership of the section, so `drawn` keeps a reference for driving it after the
    // unique_ptr is moved.
    shape->creation().Begin(std::move(pipe));
    const PixelPoint onStart = shape->WorldToScreen(source.vertices().front());
    drawn.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, onStart.x, onStart.y);
    // The creation still holds the section, so the press did not complete it.
    EXPECT_EQ(shape->creation().entity(), &drawn);
    // The vertex count shows the press added a vertex.
    EXPECT_EQ(drawn.vertices().size(), 3u);
    const PixelPoint onChamber = shape->WorldToScreen(chamber.vertices().front());
    drawn.createMouseMove(*shape, 0, onChamber.x, onChamber.y);
    // Hovering over another bindable object switches the cursor to Attach before any press.
    EXPECT_EQ(host.cursor, CursorShape::Attach);
    drawn.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, onChamber.x, onChamber.y);
    // The press on the chamber completes the section and hands it off, leaving the creation empty.
    EXPECT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(drawn.endObject(), &chamber);
}

// The first line type of the host's symbols places its in-line elements while the section is
// drawn.
TEST_F(Pipes, LineTypeElementsLandOnTheFirstMiddleAndLastSegmentsWithTheirRecords)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    const storage::LineType& lineType = host.symbols.lineTypes().front();

    // Four segments: (0,0) (20000,0) (40000,0) (40000,20000) (40000,40000).
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}, {40000, 0}, {40000, 20000}}, chamber, &lineType);

    ASSERT_NE(pipe, nullptr);
    // Four segments are needed so that a middle segment exists apart from the first and last.
    ASSERT_EQ(pipe->SegmentCount(), 4);
    ASSERT_EQ(pipe->inLineObjects().size(), 3u);
    // Each row gives the expected subtype, segment index, position along that segment (0 to 1) and
    // the table holding its record. With these rows the elements land on segments 0, 2 and 3 at
    // 0.5, 0.25 and 0.75.
    const struct {
        int subtype;
        int segment;
        float position;
        const char* table;
    } expected[] = {{-8, 0, 0.5f, "zad"}, {-10, 2, 0.25f, "dre"}, {-11, 3, 0.75f, "voz"}};
    for (size_t i = 0; i < 3; ++i) {
        auto* object = static_cast<DInLineObject*>(pipe->inLineObjects()[i]);
        EXPECT_EQ(object->Subtype(), expected[i].subtype) << i;
        EXPECT_EQ(object->placement().segment, expected[i].segment) << i;
        EXPECT_FLOAT_EQ(object->placement().position, expected[i].position) << i;
        EXPECT_EQ(object->layerNumber(), kLayerInLineObjects);
        // Every element's record names the section as its second end (Tip2 "18", Nomer2 the
        // section's id) and carries the section's two end names.
        EXPECT_EQ(field(expected[i].table, *object, "Tip2"), "18") << i;
        EXPECT_EQ(field(expected[i].table, *object, "Nomer2"), id(*pipe)) << i;
        EXPECT_EQ(field(expected[i].table, *object, "Naim1"), oemText("Ист-1")) << i;
        EXPECT_EQ(field(expected[i].table, *object, "Naim2"), oemText("ТК-1")) << i;
    }
    // Only the first element's zad record is checked for F_NAIM_OBJ and B_NAIM_OBJ. Both hold the
    // source's name right after drawing.
    EXPECT_EQ(field("zad", *pipe->inLineObjects()[0], "F_NAIM_OBJ"), oemText("Ист-1"));
    EXPECT_EQ(field("zad", *pipe->inLineObjects()[0], "B_NAIM_OBJ"), oemText("Ист-1"));
    // The line type is cleared once the section is finished, so the next section is drawn plain
    // unless one is chosen again.
    EXPECT_EQ(shape->creation().lineType(), nullptr) << "the line type serves one section";
}

// End index 1 is the last end. Reattaching it must move the vertex, rebind the key point and
// rewrite the name fields in the section's record and in the valve's records.
TEST_F(Pipes, ReattachingTheLastEndWritesTheNewObjectIntoTheRecordAndTheValvesThatNamedTheOldOne)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    DObject& other = placeObject(*shape, 4, {40000, 40000});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    DEntity& valve = *pipe->inLineObjects()[0];
    // The valve's return line names the section's end.
    {
        // B_NAIM_OBJ is set to the chamber's name first, so the reattach has a field naming the
        // old end to rewrite.
        dbf::Table& zad = host.table("zad");
        ASSERT_TRUE(valve.SeekRecord(*shape, &zad));
        EXPECT_TRUE((storage::SetFieldText(zad, "B_NAIM_OBJ", oemText("ТК-1"))).ok());
    }

    // The end is moved onto `other`, which sits at (40000, 40000), so the last vertex jumps there.
    pipe->ReattachEnd(*shape, 1, other);

    EXPECT_EQ(pipe->endObject(), &other);
    EXPECT_EQ(pipe->vertices().back(), other.vertices().front());
    EXPECT_EQ(pipe->keyPoints().back()->connected, other.keyPoints().front().get());
    // The old end object's key point keeps no attachment, so moving the chamber later leaves this
    // section alone.
    EXPECT_TRUE(chamber.keyPoints().front()->attached.empty()) << "detached from the old end";
    EXPECT_EQ(uch(*pipe, "Tip2"), "33");
    EXPECT_EQ(uch(*pipe, "Nomer2"), id(other));
    EXPECT_EQ(uch(*pipe, "Naim2"), oemText("ТК-2"));
    EXPECT_EQ(uch(*pipe, "Nomer1"), id(source)) << "the other end stays";
    // Only the valve fields that held the old end's name change. F_NAIM_OBJ held the start's name
    // and is untouched.
    EXPECT_EQ(field("zad", valve, "B_NAIM_OBJ"), oemText("ТК-2"));
    EXPECT_EQ(field("zad", valve, "Naim2"), oemText("ТК-2"));
    EXPECT_EQ(field("zad", valve, "F_NAIM_OBJ"), oemText("Ист-1")) << "a name of the other end stays";
}

// importSection builds the section from given vertices without the mouse. The split replaces
// vertex 2, (40000, 0), by the target's point (40000, 20000).
TEST_F(Pipes, SplittingAtAVertexGivesTwoSectionsWithTheirObjectsAndLengths)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {80000, 0});
    DObject& target = placeObject(*shape, 4, {40000, 20000});
    // Five vertices: (0,0) (20000,0) (40000,0) (60000,0) (80000,0); a valve at 0.25 of segment 3
    // and a drain at 0.5 of segment 0.
    DPipe* pipe = importSection(*shape, source, {{0, 0}, {20000, 0}, {40000, 0}, {60000, 0}, {80000, 0}}, chamber);
    DInLineObject& valve = AddInLineObject(kValve, *pipe, *shape, 0.25f, 4);
    DInLineObject& drain = AddInLineObject(10, *pipe, *shape, 0.5f, 1);
    // Writing the in-line objects' records gives them zad rows, which the split must later rewrite
    // to name the new sections.
    valve.WriteRecords(*shape, false);
    drain.WriteRecords(*shape, false);
    {
        // The lengths and diameter are set by hand so the split has values to divide and copy.
        dbf::Table& table = host.table("uch");
        ASSERT_TRUE(pipe->SeekRecord(*shape, &table));
        EXPECT_TRUE((storage::SetFieldText(table, "F_DLINA", "100")).ok());
        EXPECT_TRUE((storage::SetFieldText(table, "B_DLINA", "100")).ok());
        EXPECT_TRUE((storage::SetFieldText(table, "F_DIAM", "200")).ok());
    }
    // The count is taken after all records exist, so the difference after the split counts only
    // new rows.
    const int64_t recordsBefore = host.table("uch").record_count();

    const std::vector<DPipe*> halves = pipe->SplitAtVertex(*shape, 2, target);

    ASSERT_EQ(halves.size(), 2u);
    DPipe& a = *halves[0];
    DPipe& b = *halves[1];
    // The first half runs from the old start to the target. The second half runs from the old end
    // backwards to the target, so both halves end at the target.
    EXPECT_EQ(a.vertices(), (PointArray{{0, 0}, {20000, 0}, {40000, 20000}}));
    EXPECT_EQ(b.vertices(), (PointArray{{80000, 0}, {60000, 0}, {40000, 20000}}));
    EXPECT_EQ(a.startObject(), &source);
    EXPECT_EQ(a.endObject(), &target);
    EXPECT_EQ(b.startObject(), &chamber);
    EXPECT_EQ(b.endObject(), &target);
    // The old section stays in its layer, flagged as removed.
    EXPECT_TRUE(pipe->testState(kStateRemoved));
    // The drain (segment 0) goes to the first half, the valve (segment 3 at 0.25) to the second,
    // reversed: segment 0 at 0.75.
    ASSERT_EQ(a.inLineObjects().size(), 1u);
    ASSERT_EQ(b.inLineObjects().size(), 1u);
    auto* onA = static_cast<DInLineObject*>(a.inLineObjects()[0]);
    auto* onB = static_cast<DInLineObject*>(b.inLineObjects()[0]);
    // Subtypes are stored negated: the drain was added as 10 and reads back as -10, the valve as
    // -kValve.
    EXPECT_EQ(onA->Subtype(), -10);
    EXPECT_EQ(onA->placement().segment, 0);
    EXPECT_FLOAT_EQ(onA->placement().position, 0.5f);
    // The valve was at 0.25 of old segment 3, (60000, 0)–(80000, 0). In the reversed half that
    // segment is segment 0, running (80000, 0)–(60000, 0), so 1 - 0.25 = 0.75.
    EXPECT_EQ(onB->Subtype(), -kValve);
    EXPECT_EQ(onB->placement().segment, 0);
    EXPECT_FLOAT_EQ(onB->placement().position, 0.75f);
    // Drawn lengths: a = 20000 + hypot(20000, 20000) = 48284, b the same: halves of 100.
    EXPECT_EQ(uch(a, "F_DLINA"), "50.0");
    EXPECT_EQ(uch(b, "F_DLINA"), "50.0");
    EXPECT_EQ(uch(a, "F_DIAM"), "200") << "the old record's data copied";
    EXPECT_EQ(uch(a, "Naim2"), oemText("ТК-2"));
    EXPECT_EQ(uch(b, "Naim1"), oemText("ТК-1"));
    EXPECT_EQ(uch(b, "Nomer2"), id(target));
    EXPECT_EQ(field("zad", *onB, "Nomer2"), id(b)) << "the valve's record names its new section";
    EXPECT_EQ(uch(*pipe, "Status"), "3") << "the old section's record is marked deleted";
    EXPECT_EQ(host.table("uch").record_count(), recordsBefore + 2) << "one record per new section";
}

// One section is edited with the mouse in three drags: an end onto another object, the same end
// onto empty space, and a middle vertex onto an object.
TEST_F(Pipes, WithTheMouseAnEndDraggedOntoAnotherObjectIsReattachedAndAVertexDroppedOnOneSplits)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {80000, 0});
    DObject& other = placeObject(*shape, 4, {80000, 40000});
    DObject& target = placeObject(*shape, 4, {40000, -30000});
    DPipe* pipe = importSection(*shape, source, {{0, 0}, {20000, 0}, {40000, 0}, {60000, 0}, {80000, 0}}, chamber);
    // The edit handlers need a canvas on the host. Here it is a local one, cleared at the end of
    // the test so the host keeps no pointer to it.
    NullCanvas canvas;
    host.canvas = &canvas;
    // The drag first moves over the point with no button, then presses, moves halfway, moves to
    // the target and releases there, all in screen pixels.
    const auto drag = [&](DPipe& section, WorldPoint from, WorldPoint to) {
        const PixelPoint a = shape->WorldToScreen(from);
        const PixelPoint b = shape->WorldToScreen(to);
        section.editMouseMove(*shape, 0, a.x, a.y);
        section.editMouseDown(*shape, kButtonLeft, kShiftLeftButton, a.x, a.y);
        section.editMouseMove(*shape, kShiftLeftButton, (a.x + b.x) / 2, (a.y + b.y) / 2);
        section.editMouseMove(*shape, kShiftLeftButton, b.x, b.y);
        section.editMouseUp(*shape, kButtonLeft, kShiftLeftButton, b.x, b.y);
    };

    // The last end onto the other chamber.
    drag(*pipe, {80000, 0}, {80000, 40000});
    EXPECT_EQ(pipe->endObject(), &other);
    EXPECT_EQ(pipe->vertices().back(), (WorldPoint{80000, 40000}));
    EXPECT_EQ(uch(*pipe, "Nomer2"), id(other));
    // The static end-drag flag is cleared by the release, so a later drag starts fresh.
    EXPECT_FALSE(DPipe::PipeEndDragging);

    // An end released over no object goes back.
    drag(*pipe, {80000, 40000}, {100000, 60000});
    // With no object under the release, the end and its binding return to where they were before
    // the drag.
    EXPECT_EQ(pipe->endObject(), &other);
    EXPECT_EQ(pipe->vertices().back(), (WorldPoint{80000, 40000}));

    // Vertex 2 dropped on the target: two sections meeting there.
    drag(*pipe, {40000, 0}, {40000, -30000});
    // Dropping vertex 2 on the target splits the section, as SplitAtVertex does.
    EXPECT_TRUE(pipe->testState(kStateRemoved));
    std::vector<DPipe*> live;
    // Removed sections stay in the layer, so only entities without the removed flag are counted.
    for (DEntity* entity : shape->layer(kLayerPipes).entities())
        if (entity && !entity->testState(kStateRemoved))
            live.push_back(static_cast<DPipe*>(entity));
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->startObject(), &source);
    EXPECT_EQ(live[0]->endObject(), &target);
    // The second half starts at `other` because the first drag had already reattached the last end
    // there.
    EXPECT_EQ(live[1]->startObject(), &other);
    EXPECT_EQ(live[1]->endObject(), &target);
    host.canvas = nullptr;
}

// Vertex 1 lies 40000 along a total of 100000, so the drawn lengths split 40:60.
TEST_F(Pipes, ASplitOfALengthOf100AtFortyPercentGives40And60)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {100000, 0});
    DObject& target = placeObject(*shape, 4, {40000, 0});
    DPipe* pipe = importSection(*shape, source, {{0, 0}, {40000, 0}, {100000, 0}}, chamber);
    {
        dbf::Table& table = host.table("uch");
        ASSERT_TRUE(pipe->SeekRecord(*shape, &table));
        EXPECT_TRUE((storage::SetFieldText(table, "F_DLINA", "100")).ok());
        // A fraction is given on one side to check the rounding: 100.5 times 0.4 is 40.2 and times
        // 0.6 is 60.3, which add back to 100.5.
        EXPECT_TRUE((storage::SetFieldText(table, "B_DLINA", "100.5")).ok());
    }
    const std::vector<DPipe*> halves = pipe->SplitAtVertex(*shape, 1, target);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(uch(*halves[0], "F_DLINA"), "40.0");
    EXPECT_EQ(uch(*halves[1], "F_DLINA"), "60.0");
    EXPECT_EQ(uch(*halves[0], "B_DLINA"), "40.2") << "40.2 + 60.3: the halves add up, no fraction lost";
    EXPECT_EQ(uch(*halves[1], "B_DLINA"), "60.3");
}

// While drawing, a double click asks the host for the object menu instead of adding another
// vertex.
TEST_F(Pipes, ADoubleClickWhileDrawingAsksForTheObjectMenuAndTheNextPressOnlyClearsItsPoint)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    auto pipe = std::make_unique<DPipe>();
    pipe->setEnds(&source, nullptr);
    pipe->create(*shape, makeParams(kKindPipe, {source.vertices().front()}));
    DPipe& drawn = *pipe;
    shape->creation().Begin(std::move(pipe));
    const PixelPoint p = shape->WorldToScreen({40000, 0});
    drawn.createMouseMove(*shape, 0, p.x, p.y);
    // The first press adds a vertex at (40000, 0). The second press carries the double-click flag.
    drawn.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    drawn.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, p.x, p.y);
    // The menu is only pending between the double click and its release.
    EXPECT_TRUE(DPipe::PipeMenuPending);
    // The release raises the menu once, at the screen point of the last vertex, and keeps that
    // point in DShape::PopupPoint.
    drawn.createMouseUp(*shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    EXPECT_FALSE(DPipe::PipeMenuPending);
    ASSERT_EQ(host.menuPoints.size(), 1u);
    EXPECT_EQ(host.menuPoints[0], shape->WorldToScreenPoint(drawn.vertices().back()));
    ASSERT_TRUE(DShape::PopupPoint.has_value());
    const size_t vertices = drawn.vertices().size();
    // The first press after the menu only clears the kept point. It adds no vertex and the section
    // stays in creation.
    drawn.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    EXPECT_FALSE(DShape::PopupPoint.has_value());
    EXPECT_EQ(drawn.vertices().size(), vertices) << "the press only cleared the point";
    EXPECT_EQ(shape->creation().entity(), &drawn) << "the section stays the one being drawn";
}

// The start object is removed while the section is still in creation. The next mouse move drops
// the section from the creation.
TEST_F(Pipes, ASectionWhoseStartObjectWasRemovedMeanwhileIsDropped)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    auto pipe = std::make_unique<DPipe>();
    pipe->setEnds(&source, nullptr);
    pipe->create(*shape, makeParams(kKindPipe, {source.vertices().front()}));
    DPipe& drawn = *pipe;
    shape->creation().Begin(std::move(pipe));
    source.setState(kStateRemoved, true);
    drawn.createMouseMove(*shape, 0, 10, 10);
    EXPECT_EQ(shape->creation().entity(), nullptr);
}

// A body with a source, a chamber and a section between them whose stored links the test
// removes, so that reading must bind the ends from the section's record.
class PipeLinks : public Pipes {
protected:
    // The ids are kept because the checks compare entities of a shape read back from the stream,
    // not these objects.
    std::string bodyWithoutLinks()
    {
        DObject& source = placeObject(*shape, 0, {0, 0});
        DObject& chamber = placeObject(*shape, 4, {40000, 0});
        DPipe* pipe = drawSection(*shape, source, {}, chamber);
        EXPECT_NE(pipe, nullptr);
        sourceId = source.entityId();
        pipeId = pipe->entityId();
        // Detach both ends: the links are not written.
        DEntity::DisconnectKeyPoint(*source.keyPoints().front(), *pipe->keyPoints().front());
        DEntity::DisconnectKeyPoint(*chamber.keyPoints().front(), *pipe->keyPoints().back());
        return bodyOf(*shape);
    }
    std::unique_ptr<DShape> read(const std::string& body)
    {
        // The shape is read from the serialized body with the test host, the test screen and
        // built-in colour set 0.
        tevra::ByteReader in(std::string_view(body.data(), body.size()));
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }
    // The section is the only entity written on the pipe layer, so index 0 is it.
    DPipe& pipeOf(DShape& read) { return static_cast<DPipe&>(*read.layer(kLayerPipes).GetEntity(0)); }
    // Finds the section's uch record by its id and overwrites one field. The tests use it to spoil
    // an end reference, or the record's own id, before the body is read.
    void setUchField(const char* name, const std::string& value)
    {
        dbf::Table& table = host.table("uch");
        EXPECT_EQ(table.select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
        ASSERT_TRUE(storage::SeekEntityID(table, "EntityID", pipeId));
        EXPECT_TRUE((storage::SetFieldText(table, name, value)).ok());
    }
    int64_t sourceId = 0;
    int64_t pipeId = 0;
};

// The record's Nomer fields name existing objects, so both ends are bound on reading. The empty
// list of shown boxes confirms nothing was reported.
TEST_F(PipeLinks, AFreeEndNamedByItsRecordIsBoundSilently)
{
    const std::string body = bodyWithoutLinks();
    // The scripted UI is installed for this scope and records the message boxes shown during
    // reading.
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    auto loaded = read(body);
    DPipe& pipe = pipeOf(*loaded);
    ASSERT_NE(pipe.startObject(), nullptr);
    EXPECT_EQ(pipe.startObject()->entityId(), sourceId);
    EXPECT_EQ(pipe.keyPoints().front()->connected, pipe.startObject()->keyPoints().front().get());
    ASSERT_NE(pipe.endObject(), nullptr);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PipeLinks, AnEndNamingNoObjectOrAnIdentifierThatIsNoNumberIsReportedAndLeftUnset)
{
    const std::string body = bodyWithoutLinks();
    // "12345" is a number that names no object; "12x45" is no number at all. Each must give one
    // box with the section's name and the start object's name, while the end stays bound.
    for (const char* nomer : {"12345", "12x45"}) {
        setUchField("Nomer1", nomer);
        ScriptedUiServices ui;
        ScopedUiServices scope(ui);
        auto loaded = read(body);
        ASSERT_NE(loaded, nullptr) << nomer << ": the scheme opens all the same";
        DPipe& pipe = pipeOf(*loaded);
        EXPECT_EQ(pipe.startObject(), nullptr) << nomer;
        EXPECT_NE(pipe.endObject(), nullptr) << nomer;
        ASSERT_EQ(ui.shown().size(), 1u) << nomer;
        EXPECT_EQ(ui.shown()[0].caption, "Ошибка топологии");
        EXPECT_EQ(ui.shown()[0].text, "Участок <Ист-1 - ТК-1> не привязан к объекту <Ист-1>");
    }
}

TEST_F(PipeLinks, WithoutItsRecordTheSectionIsReportedByItsIdentifier)
{
    const std::string body = bodyWithoutLinks();
    // Changing the record's EntityID means the section's record is not found by its id, so the
    // report names the section only by its identifier.
    setUchField("EntityID", "1");
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    auto loaded = read(body);
    // Each of the two ends that cannot be bound gives its own box.
    ASSERT_EQ(ui.shown().size(), 2u) << "one box per end";
    EXPECT_EQ(ui.shown()[0].text,
              "Участок с идентификатором <" + std::to_string(pipeId) + "> не привязан к объекту расчетной схемы");
}

// The centre has two sections to east and one from north, where the centre is the end object.
// Neighbours come from the other end of each section.
TEST_F(Pipes, NeighboursAreTheObjectsAtTheOtherEndsEachOnce)
{
    DObject& centre = placeObject(*shape, 4, {0, 0});
    DObject& east = placeObject(*shape, 0, {40000, 0});
    DObject& north = placeObject(*shape, 0, {0, 40000});
    ASSERT_NE(drawSection(*shape, centre, {}, east), nullptr);
    ASSERT_NE(drawSection(*shape, north, {}, centre), nullptr);
    // A second route to the same object must not list that object twice.
    ASSERT_NE(drawSection(*shape, centre, {{0, -20000}, {40000, -20000}}, east), nullptr) << "a second route to east";

    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    // The expected order is east then north, as the sections were drawn here.
    EXPECT_EQ(GetNeighbours(centre), (std::vector<DObject*>{&east, &north}));
    EXPECT_EQ(GetNeighbours(east), (std::vector<DObject*>{&centre}));
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(Pipes, ASectionWithBothEndsOnOneObjectIsReportedWhenNeighboursAreSought)
{
    DObject& centre = placeObject(*shape, 4, {0, 0});
    DObject& east = placeObject(*shape, 0, {40000, 0});
    DPipe* loop = drawSection(*shape, centre, {}, east);
    ASSERT_NE(loop, nullptr);
    // Both ends are set to the centre after drawing, so the section loops back on one object.
    loop->setEnds(&centre, &centre);
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    // The search gives no neighbours and shows one error box.
    EXPECT_TRUE(GetNeighbours(centre).empty());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка поиска соседних объектов");
}

TEST_F(Pipes, RenamingAnEndObjectRenamesTheSectionsEndAndTheValvesThatNamedIt)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    DEntity& valve = *pipe->inLineObjects()[0];
    {
        // The new name is written into the source's pos record first; SetName then passes it on to
        // the section and valve records.
        dbf::Table& pos = host.table("pos");
        ASSERT_TRUE(source.SeekRecord(*shape, &pos));
        EXPECT_TRUE((storage::SetFieldText(pos, "Naim", oemText("Котельная"))).ok());
    }
    source.SetName(*shape, oemText("Котельная"), true);

    // Only the fields that named the renamed object change. Naim2 names the chamber and is left
    // alone.
    EXPECT_EQ(uch(*pipe, "Naim1"), oemText("Котельная"));
    EXPECT_EQ(uch(*pipe, "Naim2"), oemText("ТК-1"));
    // All three valve fields held the source's name after drawing, so all three now hold the new
    // one.
    EXPECT_EQ(field("zad", valve, "Naim1"), oemText("Котельная"));
    EXPECT_EQ(field("zad", valve, "F_NAIM_OBJ"), oemText("Котельная"));
    EXPECT_EQ(field("zad", valve, "B_NAIM_OBJ"), oemText("Котельная"));
}

TEST_F(Pipes, ANewIdentifierOfAnEndObjectReachesTheSectionsRecord)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    DPipe* pipe = drawSection(*shape, source, {}, chamber);
    ASSERT_NE(pipe, nullptr);
    // The chamber is the section's end, so its new id must show up in Nomer2 while Nomer1 keeps
    // the source's id.
    chamber.ChangeEntityID(*shape, 4242);
    EXPECT_EQ(uch(*pipe, "Nomer2"), "4242");
    EXPECT_EQ(uch(*pipe, "Nomer1"), id(source));
}

// A window whose sections carry a caption on the pipe with their first end's name.
class CaptionedSectionsHost : public NetworkHost {
public:
    // Sections get a caption of the in-line text kind, on the caption layer for pipes, with text
    // computed from NAIM1 of the uch record.
    CaptionedSectionsHost()
    {
        description.captionKind = kKindInLineResText;
        description.layer = captionLayerOfOwnerKind(kKindPipe);
        description.table = {true, "uch"};
        description.expressions = {"NAIM1"};
    }
    const DResTextDescription* captionDescription(const DEntity& entity) const override
    {
        // Only pipes get a description, so no other entity is captioned.
        return entity.kind() == kKindPipe ? &description : nullptr;
    }
    DResTextDescription description;
};

// The two new sections of a split are captioned in the old caption's look (face, height, anchor,
// alignment), not in the text dialog's; the look is preset for the split only.
TEST(PipeSplitCaptions, TheHalvesTakeTheOldCaptionsLook)
{
    CaptionedSectionsHost host;
    // The network tables are created before the shape is made on this host.
    host.createNetworkTables();
    std::unique_ptr<DShape> shape = makeNetworkShape(host);
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {80000, 0});
    DObject& target = placeObject(*shape, 4, {40000, 20000});
    // The section runs through (0, 0), (20000, 0), (40000, 0), (60000, 0) and (80000, 0), so
    // vertex 2 is its middle point.
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}, {40000, 0}, {60000, 0}}, chamber);
    ASSERT_NE(pipe, nullptr);
    auto* oldCaption = dynamic_cast<DText*>(pipe->caption());
    ASSERT_NE(oldCaption, nullptr);
    // The old caption's look is changed through a reference. Every value then differs from what
    // the halves would get otherwise, so each check shows it was copied.
    DTextParams& look = oldCaption->textParams();
    look.face = "Arial";
    look.height = 40;
    look.anchor = 8;
    look.alignment = 2;
    look.style = kTextBold;
    look.referenceScale = 0.25f;

    // Splitting at the middle vertex gives halves starting at the source and at the chamber, both
    // ending at the target.
    const std::vector<DPipe*> halves = pipe->SplitAtVertex(*shape, 2, target);

    ASSERT_EQ(halves.size(), 2u);
    for (DPipe* half : halves) {
        auto* caption = dynamic_cast<DText*>(half->caption());
        ASSERT_NE(caption, nullptr);
        const DTextParams& made = caption->textParams();
        EXPECT_EQ(made.face, "Arial");
        EXPECT_EQ(made.height, 40);
        EXPECT_EQ(made.anchor, 8);
        EXPECT_EQ(made.alignment, 2);
        EXPECT_EQ(made.style, kTextBold);
        EXPECT_FLOAT_EQ(made.referenceScale, 0.25f);
        ASSERT_EQ(made.lines.size(), 1u);
        // Caption lines are shown text (ANSI), names are table text (OEM).
        EXPECT_EQ(toUtf8(CodePage::Ansi1251, storage::TrimBlanks(made.lines[0])),
                  toUtf8(CodePage::Oem866, storage::TrimBlanks(*half->startObject()->GetName(*shape))))
            << "the lines are the half's own";
    }
    // The look is preset only for the split, so nothing stays preset for captions made afterwards.
    EXPECT_FALSE(host.presetTextParams().has_value()) << "the preset ends with the split";
    // The shape is destroyed before registerTestEntities runs.
    shape.reset();
    registerTestEntities();
}

} // namespace
} // namespace tevra::model::testing
