// The fixtures of the pipe section and construction tests: a heat-network scheme on real tables
// in a window of the test's level. The tests of the kinds run them on the host without tools
// (CaptionNetworkHost); those that draw, commit or edit through the tools on the full one
// (NetworkHost).
#pragma once

#include "editor/model/testsupport/NetworkScheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tevra::model::testing {

// A document of the model's network classes with every network table created.
template <class Host>
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.createNetworkTables();
        shape = makeNetworkShape(host);
    }
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    // A field of the entity's record in the table of the suffix, trimmed.
    std::string field(const char* suffix, const DEntity& entity, const char* name)
    {
        dbf::Table& table = host.table(suffix);
        if (!entity.SeekRecord(*shape, &table))
            return "<no record>";
        return storage::TrimmedField(table, name);
    }

    Host host;
    std::unique_ptr<DShape> shape;
};

template <class Host>
class PipesOver : public NetworkFixture<Host> {
protected:
    static std::string id(const DEntity& entity) { return std::to_string(entity.entityId()); }
    // The section's uch record: a field of it, trimmed.
    std::string uch(const DEntity& section, const char* field)
    {
        dbf::Table& table = this->host.table(kPipeSectionTableSuffix);
        EXPECT_TRUE(section.SeekRecord(*this->shape, &table));
        return storage::TrimmedField(table, field);
    }
    std::string name(DEntity& entity) { return storage::TrimBlanks(*entity.GetName(*this->shape)); }
};

template <class Host>
class ConstructionsOver : public NetworkFixture<Host> {
protected:
    // A building with the outline, committed as the drawing tool commits it.
    DConstruction& addBuilding(PointArray outline)
    {
        DShape& shape = *this->shape;
        auto building = std::make_unique<DConstruction>();
        building->createFromParams(shape, makeParams(kKindConstruction, std::move(outline)));
        building->params().EntityID = shape.generateId();
        DConstruction& made = *building;
        shape.creation().Begin(std::move(building));
        shape.CommitCreatedEntity(true);
        shape.RebuildIndexes();
        shape.UpdateVisible();
        return made;
    }
};

} // namespace tevra::model::testing
