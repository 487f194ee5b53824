// Caption renewal on real tables: an entity with caption expressions gets a caption with its
// record's lines, a changed record changes the lines in place, a caption of another kind is
// replaced in its entry, and expression errors stay silent while every caption is renewed.
#include "editor/model/testsupport/RecordTestEntities.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include "editor/model/core/CaptionDescription.h"
#include "editor/model/document/Layer.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

std::string oem(const std::string& utf8)
{
    // Values written to the table fields are converted to code page 866.
    return fromUtf8(CodePage::Oem866, utf8);
}
std::string ansi(const std::string& utf8)
{
    // The caption lines are expected in code page 1251.
    return fromUtf8(CodePage::Ansi1251, utf8);
}

// The name of the record and an expression naming a field the table lacks.
DResTextDescription nameCaption(uint8_t kind, int layer)
{
    DResTextDescription description;
    description.captionKind = kind;
    description.layer = layer;
    description.table = {true, "pos"};
    // The failing second expression produces the blank second line checked in the first test.
    description.expressions = {"NAIM", "NO_FIELD+1"};
    return description;
}

// An entity of any kind whose caption expressions the test sets.
template <class Base>
class Captioned : public Base {
public:
    template <class... Args>
    explicit Captioned(Args&&... args) : Base(std::forward<Args>(args)...)
    {}
    // The description is returned from a field, so a test can change the caption kind between
    // renewals.
    const DResTextDescription* CaptionDescription(const EntityDocument&) const override { return &description; }
    DResTextDescription description;
};

class CaptionRenewal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text entities are registered for each test, and TearDown registers the plain test
        // entities again.
        registerTextTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        pos = &host.createTable("pos");
    }
    void TearDown() override { registerTestEntities(); }

    template <class T, class... Args>
    T& add(DEntityParams params, Args&&... args)
    {
        return addNewEntity<T>(*shape, std::move(params), std::forward<Args>(args)...);
    }
    void recordOf(const DEntity& entity, const std::string& name)
    {
        // The row is tied to the entity through SHAPEID and ENTITYID, and NAIM holds the name the
        // first expression reads.
        appendRow(*pos, "pos",
                  {{"SHAPEID", std::to_string(shape->GetShapeID())},
                   {"ENTITYID", std::to_string(entity.entityId())},
                   {"NAIM", name}});
    }

    CaptionTablesHost host;
    std::unique_ptr<DShape> shape;
    dbf::Table* pos = nullptr;
    // The scripted services record every message shown, and the scope puts them in place for the
    // test's lifetime.
    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
};

TEST_F(CaptionRenewal, NewCaptionThenLinesRenewedInPlaceSilently)
{
    // The source's pen colour is checked later on its caption.
    auto& source = add<Captioned<TestObject>>(makeParams(kKindObject, {{0, 0}}, 0x0000FF), kKindObject);
    source.description = nameCaption(kKindResText, 10);
    recordOf(source, "Ист-1");

    // Renewing every caption shows no message, even when an expression fails.
    shape->UpdateCaptions();
    auto* caption = dynamic_cast<DResText*>(source.caption());
    ASSERT_NE(caption, nullptr);
    // The first line is the name in code page 1251, and the failing expression leaves three
    // spaces.
    EXPECT_EQ(caption->textParams().lines, (std::vector<std::string>{ansi("Ист-1"), "   "}));
    EXPECT_TRUE(ui.shown().empty()) << "no message while every caption is renewed";
    EXPECT_EQ(caption->owner(), &source);
    EXPECT_EQ(caption->params().penColour, 0x0000FFu) << "the owner's pen";
    // A height of 16 and anchor 2 at the current scale are the defaults a new text starts with
    // when the window gives no parameters.
    EXPECT_EQ(caption->textParams().height, 16);
    EXPECT_EQ(caption->textParams().anchor, 2);
    EXPECT_FLOAT_EQ(caption->textParams().referenceScale, static_cast<float>(shape->view().scale().PixelsPerUnitX));
    // A smaller screen y means the caption sits higher on screen than the source.
    EXPECT_LT(shape->WorldToScreen(caption->vertices().front()).y, shape->WorldToScreen({0, 0}).y) << "above";
    ASSERT_EQ(shape->layer(10).Count(), 1);
    EXPECT_EQ(shape->layer(10).GetEntity(0), caption);

    // The new name is written through the entity in code page 866.
    EXPECT_TRUE((source.WriteField(*shape, true, pos, "NAIM", oem("Ист-2"))).ok());
    shape->UpdateCaptions();
    EXPECT_EQ(source.caption(), caption) << "the same caption, renewed in place";
    EXPECT_EQ(caption->textParams().lines.front(), ansi("Ист-2"));
    EXPECT_EQ(shape->layer(10).Count(), 1);
    EXPECT_TRUE(ui.shown().empty());

    // A direct renewal with unchanged lines answers false and shows the expression error once.
    EXPECT_FALSE(source.UpdateCaption(*shape)) << "same record, same lines";
    EXPECT_EQ(ui.shown().size(), 1u) << "outside the renewal of every caption the error is shown";
}

TEST_F(CaptionRenewal, CaptionOfAnotherKindIsReplacedInItsEntry)
{
    auto& source = add<Captioned<TestObject>>(makeParams(kKindObject, {{0, 0}}), kKindObject);
    source.description = nameCaption(kKindResText, 10);
    recordOf(source, "ТК-7");
    shape->UpdateCaptions();
    // The position is kept so the test can check that the replacement sits at the same place.
    const WorldPoint position = source.caption()->vertices().front();

    // Changing the kind makes the next renewal build a DText in place of the DResText.
    source.description = nameCaption(kKindText, 10);
    shape->UpdateCaptions();
    auto* text = dynamic_cast<DText*>(source.caption());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind(), kKindText);
    EXPECT_EQ(text->vertices().front(), position) << "at the old position";
    EXPECT_EQ(text->textParams().lines.front(), ansi("ТК-7"));
    ASSERT_EQ(shape->layer(10).Count(), 1);
    EXPECT_EQ(shape->layer(10).GetEntity(0), text) << "in the old caption's entry";
}

TEST_F(CaptionRenewal, PipeCaptionSitsOnTheMiddleSegment)
{
    // Four vertices give three segments, and the middle one, index 1, runs from (10000, 0) to
    // (10000, 20000).
    auto& pipe = add<Captioned<TestPolyline>>(
        makeParams(kKindPipe, {{0, 0}, {10000, 0}, {10000, 20000}, {30000, 20000}}), kKindPipe);
    pipe.description = nameCaption(kKindInLineResText, 8);
    recordOf(pipe, "Уч-1");
    shape->UpdateCaptions();
    auto* caption = dynamic_cast<DInLineResText*>(pipe.caption());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->placement().segment, 1) << "(3 - 1) div 2";
    EXPECT_FLOAT_EQ(caption->placement().position, 0.5f);
    // Position 0.5 on segment 1 puts the anchor at (10000, 10000), and the vertex lies midway
    // between the pipe's ends (0, 0) and (30000, 20000).
    EXPECT_EQ(caption->anchorPoint(), (WorldPoint{10000, 10000}));
    EXPECT_EQ(caption->vertices().front(), (WorldPoint{15000, 10000})) << "halfway between the ends";
    EXPECT_EQ(shape->layer(8).GetEntity(0), caption);
}

TEST_F(CaptionRenewal, NoDescriptionNoCaption)
{
    // A plain TestObject has no caption expressions, so no caption is made.
    auto& plain = add<TestObject>(makeParams(kKindObject, {{0, 0}}), kKindObject);
    EXPECT_FALSE(plain.UpdateCaption(*shape));
    EXPECT_EQ(plain.caption(), nullptr);
}

} // namespace
} // namespace tevra::model::testing
