// Random sequences of create, move, grouped move, delete, rename, undo, redo and trim, run on a
// document with its history and a table, against a reference model that keeps one whole snapshot
// of the drawing, the view and the table per action. Creations and deletions also go through the
// document's own operations (CommitCreatedEntity, DeleteEntities); the view changes (trackbar
// moves, wheel zooms and moves of both trackbars, which grow the record at the cursor, and pans)
// are in the same history. After each step the drawing, the view and the table fields read back
// from the file equal the model's; closing without saving brings the file back byte for byte;
// every entity is destroyed exactly once.
#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/SnapshotHistory.h"

#include "editor/model/document/Layer.h"
#include "editor/model/history/ViewHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>

namespace tevra::model::testing {
namespace {

// Expected state of one entity in a snapshot. An entity that is not alive is left out of the
// drawing comparison.
struct ModelEntity {
    bool alive = false;
    PointArray vertices;
    Colour colour = 0;
};

// Expected fields of one table row, compared in the order name, X, status.
struct ModelRow {
    std::string name;
    std::string x = "0";
    std::string status = "0";
};

struct ModelState {
    // A snapshot is the whole expected state after one action. Undo and redo in the model move
    // between snapshots instead of replaying changes.
    std::vector<ModelEntity> entities; // by creation number; entity n owns table row n + 1
    std::vector<ModelRow> rows;
    std::array<int32_t, 2> positions{0, 0}; // the trackbars
    double zoom = 1.0 / 2000;
};

// The view records grow the record at the cursor of the same tag.
constexpr int kMergeZoom = 10;
constexpr int kMergeScrollBoth = 11;
// Merge tags for trackbar moves are 20 and 21, one per orientation. They differ from the zoom and
// scroll tags, so only moves of the same trackbar merge.
constexpr int MergeTrackBar(int orientation)
{
    return 20 + orientation;
}

using ModelHistory = SnapshotHistory<ModelState>;

constexpr int kInitialEntities = 3;
constexpr int kStepsPerSequence = 30;
// Each step creates at most one entity. The highest creation number is therefore 3 + 30 - 1 = 32,
// and it owns row 33, the last row of the table.
constexpr int kRows = kInitialEntities + kStepsPerSequence;

// Drives one random sequence through a fresh HistoryScheme and the snapshot model side by side.
// The table, the action limit and the generator are shared across sequences by reference.
class Sequence {
public:
    Sequence(NamedTable& table, ActionLimit& limit, std::mt19937& random)
        : table_(table), limit_(limit), random_(random)
    {
        // Each sequence starts with a random action limit between 1 and 6.
        limitValue_ = pick(1, 6);
        limit_.set(limitValue_);
        ModelState start;
        for (int row = 1; row <= kRows; ++row)
            start.rows.push_back({"R" + std::to_string(row)});
        // The initial zoom is applied to the shape directly, and the starting snapshot records it.
        s_.shape->SetZoom(start.zoom, false);
        model_.snapshots.push_back(start);
        // The initial lines are added without history records. remember writes them into the
        // starting snapshot, so no undo can go past them.
        for (int i = 0; i < kInitialEntities; ++i) {
            DEntity& entity = s_.shape->addEntity(countedLine(*s_.shape, 0, i * 1000, 0x10 + i));
            remember(entity, i);
        }
        s_.shape->RebuildIndexes();
    }

    void step()
    {
        // There are 14 operations. Undo has two cases, which makes it twice as likely as any other
        // single operation.
        switch (pick(0, 13)) {
        case 0:
            create();
            break;
        case 1:
            move(false);
            break;
        case 2:
            move(true);
            break;
        case 3:
            remove();
            break;
        case 4:
            rename();
            break;
        case 5:
        case 6:
            s_.history.Undo();
            model_.undo();
            break;
        case 7:
            s_.history.Redo();
            model_.redo();
            break;
        case 8:
            createThroughDocument();
            break;
        case 9:
            removeThroughDocument();
            break;
        case 10:
            moveTrackBar();
            break;
        case 11:
            zoomWithWheel();
            break;
        case 12:
            scrollBoth();
            break;
        case 13:
            pan();
            break;
        }
        // There is a 1 in 20 chance after each step that the limit changes and both histories are
        // trimmed.
        if (pick(0, 19) == 0)
            changeLimitAndTrim();
        // A failed step tells which sequence it belongs to through the seed the caller prints.
        compareDrawing();
        compareTable();
    }

    void closeWithoutSaving()
    {
        // Clearing without saving rolls back every table change. Resetting the shape destroys the
        // remaining entities, which the test counts.
        s_.history.ClearAll(false);
        s_.shape.reset();
    }

    int created() const { return created_; }

private:
    // uniform_int_distribution includes both ends, so pick(0, 13) yields 14 values.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Links the entity with its creation number in both directions and writes it into the current
    // snapshot rather than a new one. It also counts the entity for the destruction check.
    void remember(DEntity& entity, int number)
    {
        numbers_[&entity] = number;
        entities_.resize(std::max(entities_.size(), static_cast<size_t>(number + 1)));
        entities_[static_cast<size_t>(number)] = &entity;
        ModelState& state = model_.current();
        state.entities.resize(entities_.size());
        state.entities[static_cast<size_t>(number)] = {true, entity.vertices(), entity.params().penColour};
        ++created_;
    }

    // Liveness comes from the model, so choices follow the expected state rather than the
    // document.
    std::vector<int> aliveNumbers()
    {
        std::vector<int> alive;
        const auto& list = model_.current().entities;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].alive)
                alive.push_back(static_cast<int>(i));
        return alive;
    }

    std::optional<int> pickAlive()
    {
        const std::vector<int> alive = aliveNumbers();
        if (alive.empty())
            return std::nullopt;
        return alive[static_cast<size_t>(pick(0, static_cast<int>(alive.size()) - 1))];
    }

    void attachState(THistoryRecord& record, int number, const std::string& field, const std::string& text)
    {
        // Row numbers start at 1 here, so the entity with creation number n sits on row n + 1. If
        // ChangeCurrentRecord returns nothing, the record gets no table state.
        EXPECT_EQ(table_.table->go(number + 1), tevra::dbf::ErrorCode::Ok);
        if (auto state = ChangeCurrentRecord(*table_.table, {field}, {text}))
            record.addState(std::move(*state));
    }

    void create()
    {
        // The next creation number is the count of entities made so far, including dead ones.
        const int number = static_cast<int>(entities_.size());
        ModelState next = model_.current();
        DEntity& entity = s_.shape->addEntity(countedLine(*s_.shape, pick(-5000, 5000), pick(-5000, 5000)));
        // The table state attached to this record sets STATUS to "1", and the model mirrors it on
        // the same row.
        auto record = std::make_unique<TDeleteRestore>(std::vector<DEntity*>{&entity}, false);
        attachState(*record, number, "STATUS", "1");
        next.entities.resize(static_cast<size_t>(number + 1));
        next.entities[static_cast<size_t>(number)] = {true, entity.vertices(), entity.params().penColour};
        next.rows[static_cast<size_t>(number)].status = "1";
        numbers_[&entity] = number;
        entities_.push_back(&entity);
        ++created_;
        s_.history.Add(std::move(record));
        model_.push(std::move(next), limitValue_);
    }

    // Only x changes, by up to 300 either way, and the X field receives the new x of the first
    // vertex.
    std::unique_ptr<TMoveEntity> moveOne(int number, ModelState& next, bool follow = false)
    {
        DEntity& entity = *entities_[static_cast<size_t>(number)];
        const PointArray before = entity.vertices();
        const int32_t dx = pick(-300, 300);
        PointArray after = before;
        for (WorldPoint& p : after)
            p.x += dx;
        auto record = std::make_unique<TMoveEntity>(entity, before, after, follow);
        attachState(*record, number, "X", std::to_string(after[0].x));
        next.entities[static_cast<size_t>(number)].vertices = after;
        next.rows[static_cast<size_t>(number)].x = std::to_string(after[0].x);
        return record;
    }

    void move(bool grouped)
    {
        const auto first = pickAlive();
        if (!first)
            return;
        ModelState next = model_.current();
        if (!grouped) {
            s_.history.Add(moveOne(*first, next), true);
        } else {
            // The first entity follows the second, whose record comes last and sorts the layer.
            const auto second = pickAlive();
            // Both records are added while the group object lives. The model pushes a single
            // snapshot for them, so they must undo as one action.
            HistoryGroup group(s_.history);
            s_.history.Add(moveOne(*first, next, *second != *first), true);
            if (*second != *first)
                s_.history.Add(moveOne(*second, next), true);
        }
        model_.push(std::move(next), limitValue_);
    }

    void remove()
    {
        const auto number = pickAlive();
        if (!number)
            return;
        ModelState next = model_.current();
        auto record =
            std::make_unique<TDeleteRestore>(std::vector<DEntity*>{entities_[static_cast<size_t>(*number)]}, true);
        attachState(*record, *number, "STATUS", "3");
        next.entities[static_cast<size_t>(*number)].alive = false;
        next.rows[static_cast<size_t>(*number)].status = "3";
        s_.history.Add(std::move(record), true);
        model_.push(std::move(next), limitValue_);
    }

    void rename()
    {
        const auto number = pickAlive();
        if (!number)
            return;
        ModelState next = model_.current();
        // The colour is between 1 and 0xFFFF. The same value names the row, for example "N255" for
        // colour 255.
        const Colour colour = static_cast<Colour>(pick(1, 0xFFFF));
        auto record =
            std::make_unique<TChangeColor>(std::vector<DEntity*>{entities_[static_cast<size_t>(*number)]}, colour);
        const std::string name = "N" + std::to_string(colour);
        attachState(*record, *number, "NAIM", name);
        next.entities[static_cast<size_t>(*number)].colour = colour;
        next.rows[static_cast<size_t>(*number)].name = name;
        s_.history.Add(std::move(record), true);
        model_.push(std::move(next), limitValue_);
    }

    // A line committed by the drawing tool's path: recorded as added, no table field changes.
    void createThroughDocument()
    {
        const int number = static_cast<int>(entities_.size());
        ModelState next = model_.current();
        std::unique_ptr<CountedPolyline> line = countedLine(*s_.shape, pick(-5000, 5000), pick(-5000, 5000));
        DEntity& entity = *line;
        s_.shape->creation().Begin(std::move(line));
        s_.shape->CommitCreatedEntity(true);
        next.entities.resize(static_cast<size_t>(number + 1));
        next.entities[static_cast<size_t>(number)] = {true, entity.vertices(), entity.params().penColour};
        numbers_[&entity] = number;
        entities_.push_back(&entity);
        ++created_;
        model_.push(std::move(next), limitValue_);
    }

    // The Delete command's path: one record, the entity off the layer's visible list.
    void removeThroughDocument()
    {
        const auto number = pickAlive();
        if (!number)
            return;
        ModelState next = model_.current();
        // The row status stays as it is in the model, so the table must be unchanged after this
        // deletion.
        next.entities[static_cast<size_t>(*number)].alive = false;
        ASSERT_TRUE(s_.shape->DeleteEntities(true, {entities_[static_cast<size_t>(*number)]}));
        model_.push(std::move(next), limitValue_);
    }

    void moveTrackBar()
    {
        const int orientation = pick(0, 1);
        ModelState next = model_.current();
        const int32_t old = s_.owner.positions[static_cast<size_t>(orientation)];
        const int32_t position = pick(-20000, 20000);
        // Returning here pushes no snapshot, which matches the absence of any record.
        if (position == old)
            return; // a trackbar reports no change for its own position
        s_.owner.positions[static_cast<size_t>(orientation)] = position;
        RecordTrackBarMove(s_.history, orientation, old, position);
        next.positions[static_cast<size_t>(orientation)] = position;
        // The tag lets the model merge consecutive moves of the same trackbar into one action, as
        // the document grows the record at its cursor.
        model_.push(std::move(next), limitValue_, MergeTrackBar(orientation));
    }

    void zoomWithWheel()
    {
        ModelState next = model_.current();
        const double old = s_.shape->view().scale().Zoom;
        // The zoom is multiplied or divided by 1.2. A step that would leave the allowed range
        // records nothing.
        const double zoom = pick(0, 1) == 0 ? old * 1.2 : old / 1.2;
        if (zoom > kLargestZoom || zoom < kSmallestZoom)
            return;
        const int32_t horizontal = pick(-20000, 20000);
        const int32_t vertical = pick(-20000, 20000);
        // Nothing here sets the trackbars or the zoom in the document; the comparison that follows
        // relies on RecordWheelZoom having applied them. Its arguments come vertical first, while
        // the model stores {horizontal, vertical}.
        RecordWheelZoom(s_.history, vertical, horizontal, old, zoom);
        next.positions = {horizontal, vertical};
        next.zoom = zoom;
        model_.push(std::move(next), limitValue_, kMergeZoom);
    }

    void scrollBoth()
    {
        ModelState next = model_.current();
        const std::array<int32_t, 2> old = s_.owner.positions;
        const std::array<int32_t, 2> now{pick(-20000, 20000), pick(-20000, 20000)};
        // The owner's trackbars are set before the record is made, which is given both the old and
        // the new pair.
        s_.owner.positions = now;
        RecordScrollBoth(s_.history, old[0], old[1], now[0], now[1]);
        next.positions = now;
        model_.push(std::move(next), limitValue_, kMergeScrollBoth);
    }

    void pan()
    {
        ModelState next = model_.current();
        const PanRecord record{s_.owner.positions[0], s_.owner.positions[1], pick(-3000, 3000), pick(-3000, 3000)};
        // The view shifts by up to 3000 on each axis. The model copies the owner's resulting
        // positions, so it does not have to compute the shift itself.
        s_.owner.shiftView(record, false);
        RecordPan(s_.history, record);
        next.positions = s_.owner.positions;
        model_.push(std::move(next), limitValue_);
    }

    void changeLimitAndTrim()
    {
        // A limit of 0 is possible here, unlike in the constructor.
        limitValue_ = pick(0, 6);
        limit_.set(limitValue_);
        s_.history.TrimToLimit();
        model_.trim(limitValue_);
    }

    void compareDrawing()
    {
        // Maps creation number to geometry and colour for the entities that have not been removed.
        // Null layer slots are skipped, and numbers_.at throws on an entity that was never
        // recorded.
        std::map<int, std::pair<PointArray, Colour>> drawn;
        for (DEntity* entity : s_.shape->layer(kLineLayer).entities())
            if (entity && !entity->testState(kStateRemoved))
                drawn[numbers_.at(entity)] = {entity->vertices(), entity->params().penColour};
        std::map<int, std::pair<PointArray, Colour>> expected;
        const auto& list = model_.current().entities;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].alive)
                expected[static_cast<int>(i)] = {list[i].vertices, list[i].colour};
        ASSERT_EQ(drawn, expected);
        const auto& byLeft = s_.shape->layer(kLineLayer).byLeft();
        ASSERT_TRUE(std::is_sorted(byLeft.begin(), byLeft.end(), [](const DBoundRecord* a, const DBoundRecord* b) {
            return a->left < b->left;
        })) << "the layer's index is sorted after every step";
        ASSERT_EQ(s_.owner.positions, model_.current().positions);
        // Exact equality holds because the document and the model go through the same
        // multiplications.
        ASSERT_EQ(s_.shape->view().scale().Zoom, model_.current().zoom);
        const auto& visible = s_.shape->layer(kLineLayer).visibleList();
        ASSERT_TRUE(std::none_of(visible.begin(), visible.end(), [](const DEntity* entity) {
            return entity && entity->testState(kStateRemoved);
        })) << "no deleted entity stays on the visible list";
        // The model's cursor is -1 when nothing can be undone and actions() - 1 when nothing can
        // be redone.
        ASSERT_EQ(s_.history.CanUndo(), model_.cursor >= 0);
        ASSERT_EQ(s_.history.CanRedo(), model_.cursor < model_.actions() - 1);
    }

    void compareTable()
    {
        const auto& rows = model_.current().rows;
        // Rows are read back from the file, so each check covers what was actually written.
        const std::vector<std::vector<std::string>> inFile = table_.rows();
        ASSERT_EQ(inFile.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(inFile[i], (std::vector<std::string>{rows[i].name, rows[i].x, rows[i].status}))
                << "row " << i + 1;
    }

    NamedTable& table_;
    ActionLimit& limit_;
    std::mt19937& random_;
    int limitValue_ = 1;
    HistoryScheme s_;
    ModelHistory model_;
    // Keys are entity addresses. They are looked up only for entities still on the layer.
    std::map<const DEntity*, int> numbers_;
    std::vector<DEntity*> entities_;
    int created_ = 0;
};

TEST(HistoryProperty, RandomSequencesAgreeWithTheReferenceModel)
{
    // One table and one limit serve all 1000 seeds. The table's original bytes are captured once,
    // and every sequence must restore them.
    NamedTable table(kRows);
    ActionLimit limit(15);
    const std::string original = table.bytes();
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The destruction counters are reset for each seed, so each check covers one sequence.
        CountedPolyline::destructions() = 0;
        CountedPolyline::doubleDestructions() = 0;
        int created = 0;
        {
            Sequence sequence(table, limit, random);
            for (int i = 0; i < kStepsPerSequence && !::testing::Test::HasFatalFailure(); ++i)
                sequence.step();
            // A fatal failure stops the test, so later seeds do not run on a broken state.
            if (::testing::Test::HasFatalFailure())
                return;
            sequence.closeWithoutSaving();
            // The inner scope destroys the sequence before the checks. Each created entity must
            // then have been destroyed exactly once, with none left alive.
            created = sequence.created();
        }
        ASSERT_EQ(table.bytes(), original) << "closing without saving leaves the table as it was";
        ASSERT_EQ(CountedPolyline::destructions(), created);
        ASSERT_EQ(CountedPolyline::doubleDestructions(), 0);
        ASSERT_TRUE(CountedPolyline::live().empty());
    }
}

} // namespace
} // namespace tevra::model::testing
