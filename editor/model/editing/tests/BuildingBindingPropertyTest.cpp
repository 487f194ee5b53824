// Random sequences of buildings drawn over a field of chambers, deleted, undone, redone and
// trimmed, on real tables, against a reference model that keeps which building each chamber is
// bound to after every action. A new building binds the chambers inside it (a later one takes
// them over), a deleted one lets its chambers go; undo and redo put the bindings back exactly, as
// read back from the chambers' table after every step, and closing without saving leaves that
// table as it was, byte for byte.
#include "editor/model/testsupport/FragmentTestSupport.h"
#include "editor/model/testsupport/SnapshotHistory.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/model/objects/Construction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace tevra::model::testing {
namespace {

constexpr int kColumns = 4;
constexpr int kChamberRows = 3;
constexpr int32_t kCell = 40000; // building edges lie on cell lines, chambers in cell centres
constexpr int kSteps = 20;

struct BindingState {
    std::vector<bool> alive;  // by building number
    std::vector<int> boundTo; // by chamber: the building number, -1 for none
};

class BindingSequence {
public:
    explicit BindingSequence(uint32_t seed) : random_(seed)
    {
        host_.createNetworkTables();
        host_.canvas = &canvas_;
        shape_ = makeNetworkShape(host_);
        host_.owner.shape = shape_.get();
        for (int row = 0; row < kChamberRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                chambers_.push_back(&placeObject(*shape_, 4, {kCell / 2 + column * kCell, kCell / 2 + row * kCell}));
        shape_->SetRecordsStatus({-1}, 0);
        host_.list.ClearAll(true); // the scheme as opened
        asOpened_ = chamberTableBytes();
        limit_ = pick(1, 6);
        actionLimit_.set(limit_);
        model_.snapshots.push_back({{}, std::vector<int>(chambers_.size(), -1)});
    }
    ~BindingSequence()
    {
        host_.list.ClearAll(true);
        shape_.reset();
        registerTestEntities();
    }

    void step()
    {
        const int what = pick(0, 9);
        if (what <= 3)
            create();
        else if (what <= 5)
            remove();
        else if (what <= 7) {
            host_.list.Undo();
            model_.undo();
        } else if (what == 8) {
            host_.list.Redo();
            model_.redo();
        } else {
            limit_ = pick(0, 6);
            actionLimit_.set(limit_);
            host_.list.TrimToLimit();
            model_.trim(limit_);
        }
        compare();
    }

    void closeWithoutSaving()
    {
        host_.list.ClearAll(false);
        EXPECT_EQ(chamberTableBytes(), asOpened_) << "closing without saving leaves the bindings as opened";
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string chamberTableBytes()
    {
        std::ifstream in(host_.table("tk").file_name(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void create()
    {
        const int left = pick(0, kColumns - 1);
        const int right = pick(left + 1, kColumns);
        const int bottom = pick(0, kChamberRows - 1);
        const int top = pick(bottom + 1, kChamberRows);
        const int32_t x1 = left * kCell, x2 = right * kCell, y1 = bottom * kCell, y2 = top * kCell;
        auto building = std::make_unique<DConstruction>();
        building->createFromParams(*shape_, makeParams(kKindConstruction, {{x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}));
        building->params().EntityID = shape_->generateId();
        DConstruction& house = *building;
        shape_->creation().Begin(std::move(building));
        shape_->CommitCreatedEntity(true);
        tip_ = std::to_string(house.TipCode());

        BindingState next = model_.current();
        const int number = static_cast<int>(buildings_.size());
        buildings_.push_back(&house);
        ids_.push_back(std::to_string(house.entityId()));
        next.alive.resize(buildings_.size(), false);
        next.alive[static_cast<size_t>(number)] = true;
        for (size_t c = 0; c < chambers_.size(); ++c) {
            const WorldPoint p = chambers_[c]->vertices().front();
            if (p.x > x1 && p.x < x2 && p.y > y1 && p.y < y2)
                next.boundTo[c] = number; // a later building takes the chamber over
        }
        model_.push(std::move(next), limit_);
    }

    void remove()
    {
        std::vector<int> alive;
        const BindingState& now = model_.current();
        for (size_t b = 0; b < now.alive.size(); ++b)
            if (now.alive[b])
                alive.push_back(static_cast<int>(b));
        if (alive.empty())
            return;
        const int number = alive[static_cast<size_t>(pick(0, static_cast<int>(alive.size()) - 1))];
        ASSERT_TRUE(shape_->DeleteEntities(true, {buildings_[static_cast<size_t>(number)]}));
        BindingState next = now;
        next.alive[static_cast<size_t>(number)] = false;
        for (int& bound : next.boundTo)
            if (bound == number)
                bound = -1; // its chambers are let go, not handed to another building
        model_.push(std::move(next), limit_);
    }

    void compare()
    {
        dbf::Table& table = host_.table("tk");
        const BindingState& expected = model_.current();
        for (size_t c = 0; c < chambers_.size(); ++c) {
            ASSERT_TRUE(chambers_[c]->SeekRecord(*shape_, &table));
            const int bound = expected.boundTo[c];
            const std::string id = bound < 0 ? std::string() : ids_[static_cast<size_t>(bound)];
            ASSERT_EQ(storage::TrimmedField(table, "Nomer2"), id) << "chamber " << c;
            ASSERT_EQ(storage::TrimmedField(table, "Tip2"), bound < 0 ? std::string() : tip_) << "chamber " << c;
        }
        ASSERT_EQ(host_.list.CanUndo(), model_.cursor >= 0);
        ASSERT_EQ(host_.list.CanRedo(), model_.cursor < model_.actions() - 1);
    }

    std::mt19937 random_;
    ActionLimit actionLimit_{15};
    int limit_ = 15;
    FragmentHost host_;
    NullCanvas canvas_;
    std::unique_ptr<DShape> shape_;
    std::vector<DObject*> chambers_;
    std::vector<DConstruction*> buildings_;
    std::vector<std::string> ids_;
    std::string tip_;
    std::string asOpened_;
    SnapshotHistory<BindingState> model_;
};

TEST(BuildingBindingProperty, RandomSequencesKeepTheBindingsOfTheReferenceModel)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BindingSequence sequence(seed);
        for (int i = 0; i < kSteps && !::testing::Test::HasFatalFailure(); ++i)
            sequence.step();
        if (::testing::Test::HasFatalFailure())
            return;
        sequence.closeWithoutSaving();
    }
}

} // namespace
} // namespace tevra::model::testing
