// The chosen part of a scheme: what a selection brings into it, its names, and writing it
// without disturbing the source scheme's numbering.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/model/selection/ChosenShape.h"
#include "editor/model/document/SelectedShape.h"

#include <gtest/gtest.h>

#include <map>

namespace tevra::model::testing {
namespace {

// Each test starts from a freshly built sample scheme, so selections, links and view changes made
// by one test never reach another.
class ChosenShapeTest : public ::testing::Test {
protected:
    void SetUp() override { sample = buildSampleScheme(host); }
    DShape& shape() { return *sample.shape; }
    // Clears the source's selection first, so the part holds only the entities given here plus
    // whatever the selection pulls in with them; the file name passed is the one the naming test
    // expects back.
    std::unique_ptr<DChosenShape> choose(std::initializer_list<DEntity*> entities)
    {
        shape().ClearSelection();
        for (DEntity* entity : entities)
            entity->SetSelected(shape(), true);
        return shape().CreateChosenShape("/data/schemes/Part.wgrf");
    }
    // Writes the part with bodyOf and reads the bytes back as a new shape on the same host, so the
    // checks see what writing produced and not the part in memory.
    std::unique_ptr<DShape> readBack(const DShape& part)
    {
        const std::string body = bodyOf(part);
        tevra::ByteReader in(body);
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }
    // Ids in layer order, so a comparison catches a missing entity and a reordering alike.
    static std::vector<int64_t> idsOf(const DLayer& layer)
    {
        std::vector<int64_t> ids;
        for (const DEntity* entity : layer.entities())
            ids.push_back(entity->entityId());
        return ids;
    }

    SelectionHost host;
    SampleScheme sample;
};

// The three selections differ in what is chosen besides the pipe, yet each must give the same
// part: the pipe, every object on it, both end objects and both captions, each exactly once.
TEST_F(ChosenShapeTest, SelectedPipeBringsItsObjectsOnThePipeAndItsEndObjectsEachCaptionOnce)
{
    DEntity& captionA = *sample.objectA->caption();
    DEntity& captionB = *sample.objectB->caption();
    // Taken from the source before any part exists; the part's in-line layer must hold this list
    // in the same order.
    const std::vector<DEntity*> onPipe = sample.pipe->inLineObjects();
    struct Case {
        const char* name;
        std::vector<DEntity*> selected;
    };
    const std::vector<Case> cases{
        {"pipe alone", {sample.pipe}},
        {"pipe, its end object and that object's caption", {sample.objectA, &captionA, sample.pipe}},
        {"an object on the pipe and the pipe", {onPipe[1], sample.pipe, sample.objectB}},
    };
    for (const Case& c : cases) {
        shape().ClearSelection();
        for (DEntity* entity : c.selected)
            entity->SetSelected(shape(), true);
        auto part = shape().CreateChosenShape("/data/schemes/Part.wgrf");
        EXPECT_EQ(part->layer(kLayerPipes).entities(), std::vector<DEntity*>{sample.pipe}) << c.name;
        EXPECT_EQ(part->layer(kLayerInLineObjects).entities(), onPipe) << c.name;
        const std::vector<DEntity*>& objects = part->layer(kLayerObjects).entities();
        // Still two in the second case, where object A is chosen directly and is reached again as
        // a pipe end, so an entity reached twice is not added twice.
        EXPECT_EQ(objects.size(), 2u) << c.name;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), sample.objectA), 1) << c.name;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), sample.objectB), 1) << c.name;
        // Both end objects' captions are expected on layer 10 even when neither caption was
        // selected.
        const std::vector<DEntity*>& captions = part->layer(10).entities();
        EXPECT_EQ(captions.size(), 2u) << c.name;
        EXPECT_EQ(std::count(captions.begin(), captions.end(), &captionA), 1) << c.name;
        EXPECT_EQ(std::count(captions.begin(), captions.end(), &captionB), 1) << c.name;
        // Every other layer checked here must stay empty: choosing a pipe brings nothing else into
        // the part.
        for (int number : {0, 1, 2, 3, 7, 8, 9, 11, 12})
            EXPECT_EQ(part->layer(number).Count(), 0) << c.name << ": layer " << number;
    }
}

TEST_F(ChosenShapeTest, PipeEndsAreTheEntitiesAttachedToItsFirstAndLastKeyPoints)
{
    // Object A hangs on the pipe's first key point and object B on its last, giving the ends in
    // that order.
    EXPECT_EQ(PipeEndEntities(*sample.pipe), (std::vector<DEntity*>{sample.objectA, sample.objectB}));
    // Attached the other way round (the object's key point on the pipe's) the end is found too.
    DEntity::DisconnectKeyPoint(*sample.objectB->keyPoints().front(), *sample.pipe->keyPoints().back());
    // Reconnecting with the arguments swapped checks that the end is found whichever key point the
    // link is made from.
    DEntity::ConnectKeyPoints(*sample.objectB->keyPoints().front(), *sample.pipe->keyPoints().back());
    EXPECT_EQ(PipeEndEntities(*sample.pipe), (std::vector<DEntity*>{sample.objectA, sample.objectB}));
    DEntity::DisconnectKeyPoint(*sample.pipe->keyPoints().back(), *sample.objectB->keyPoints().front());
    // With the last key point unlinked, only one entity comes back: a free end adds no entry at
    // all.
    EXPECT_EQ(PipeEndEntities(*sample.pipe), std::vector<DEntity*>{sample.objectA}) << "a free end";
}

TEST_F(ChosenShapeTest, SavingLeavesTheSourceNumberingAndReadsBackExactlyTheChosenEntities)
{
    // Taken before the part is made: each source entity's list index and, where it has a bound
    // record, that record's entity index, with -1 standing for no record.
    std::map<const DEntity*, std::pair<int32_t, int32_t>> before;
    for (DEntity* entity : shape().allEntities())
        before[entity] = {entity->listIndex(), entity->boundRecord() ? entity->boundRecord()->entityIndex : -1};
    // Object B is the second object of the source and the first of the part: its index changes
    // while the part is written.
    auto part = choose({sample.objectB, shape().layer(1).GetEntity(0)});
    ASSERT_EQ(part->layer(kLayerObjects).entities(), std::vector<DEntity*>{sample.objectB});

    auto read = readBack(*part);
    // Every index recorded before must hold its old value after writing, although object B's index
    // changes while the part is written.
    for (const auto& [entity, indexes] : before) {
        EXPECT_EQ(entity->listIndex(), indexes.first);
        if (entity->boundRecord()) {
            EXPECT_EQ(entity->boundRecord()->entityIndex, indexes.second);
        }
    }
    // Each layer read back must list the same ids in the same order as the part.
    for (int number = 0; number < kLayerCount; ++number)
        EXPECT_EQ(idsOf(read->layer(number)), idsOf(part->layer(number))) << "layer " << number;
    EXPECT_EQ(read->layer(kLayerObjects).GetEntity(0)->entityId(), sample.objectB->entityId());
    // Object B's caption is written with it although it was never selected.
    EXPECT_EQ(read->layer(10).Count(), 1) << "object B's caption";
    EXPECT_EQ(read->layer(1).Count(), 1);
}

TEST_F(ChosenShapeTest, LinksInsideThePartSurviveLinksOutOfItAreDropped)
{
    // The polyline's first vertex hangs on object A, the first object of the source; only
    // object B (the first object of the part) is chosen with the polyline and the pipe's
    // parts are not chosen at all.
    DEntity& polyline = *shape().layer(3).GetEntity(0);
    // Links the polyline's first key point to object A, which the next part leaves out.
    DEntity::ConnectKeyPoints(*polyline.keyPoints().front(), *sample.objectA->keyPoints().front());
    // Object B is the first object of the part, as object A is of the source, so a link kept by
    // position would land on object B.
    auto outside = readBack(*choose({&polyline, sample.objectB}));
    EXPECT_EQ(outside->layer(3).GetEntity(0)->keyPoints().front()->connected, nullptr)
        << "a link to an entity outside the part must not land on another entity";

    // The pipe alone brings both end objects, so both links stay inside the part and must come
    // back on the same entities, matched by id.
    auto inside = readBack(*choose({sample.pipe}));
    const DEntity& pipe = *inside->layer(kLayerPipes).GetEntity(0);
    ASSERT_NE(pipe.keyPoints().front()->connected, nullptr);
    EXPECT_EQ(pipe.keyPoints().front()->connected->owner->entityId(), sample.objectA->entityId());
    ASSERT_NE(pipe.keyPoints().back()->connected, nullptr);
    EXPECT_EQ(pipe.keyPoints().back()->connected->owner->entityId(), sample.objectB->entityId());
}

TEST_F(ChosenShapeTest, NamesComeFromItsFileAndTheSourceLibraryViewFromTheSource)
{
    // An origin offset other than the sample's, so the equality below shows the part takes its
    // view from the source.
    shape().view().setOriginOffset({120, -40});
    auto part = choose({sample.objectA});
    EXPECT_EQ(part->GetFileName(), "/data/schemes/Part.wgrf");
    // The scheme name is the file name without directory and extension; the directory keeps its
    // trailing slash.
    EXPECT_EQ(part->GetSchemeName(), "Part");
    EXPECT_EQ(part->GetSchemeDir(), "/data/schemes/");
    // The library name comes from the source scheme, not from the part's file name.
    EXPECT_EQ(part->GetLibraryName(), "HEAT.CML");
    // Compared by address: the part uses the source's extents record itself.
    EXPECT_EQ(&part->extents(), &shape().extents()) << "the extents record is shared";
    EXPECT_EQ(part->view().originOffset(), shape().view().originOffset());
    EXPECT_EQ(part->view().scale().Zoom, shape().view().scale().Zoom);
    // The part gets a shape id of its own.
    EXPECT_NE(part->GetShapeID(), shape().GetShapeID());
    // Destroying the part must leave the source's entities and the shared extents record as they
    // were.
    part.reset();
    EXPECT_TRUE(sample.objectA->testState(kStateDrawable)) << "the source's entities outlive the part";
    EXPECT_EQ(shape().extents().horizontalMax, 400000);
}

} // namespace
} // namespace tevra::model::testing
