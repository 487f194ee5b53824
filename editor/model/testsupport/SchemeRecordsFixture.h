// The fixtures of the tests of the document's operations on the scheme's tables: a document of
// the test entities in a window whose tables a test creates, of the test's level. The records'
// own tests run them on the host without tools or captions (WindowlessTablesHost); the passes the
// document runs through its tools (the status pass, the name check) on the full one (TablesHost).
#pragma once

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/testsupport/RecordTestEntities.h"
#include "editor/model/testsupport/CodePageText.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace tevra::model::testing {

// The text the name dialog is asked and answers with, in the ANSI code page.
inline std::string ansi(const std::string& utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

template <class Host>
class SchemeRecordsOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }

    template <class T, class... Args>
    T& add(DEntityParams params, Args&&... args)
    {
        return addNewEntity<T>(*shape, std::move(params), std::forward<Args>(args)...);
    }
    RecordObject& addObject(int subtype, WorldPoint at = {0, 0})
    {
        return add<RecordObject>(makeParams(kKindObject, {at}), subtype);
    }
    TestObject& addBuilding()
    {
        return add<TestObject>(makeParams(kKindConstruction, {{1000, 1000}}), kKindConstruction);
    }
    TestPolyline& addPipe() { return add<TestPolyline>(makeParams(kKindPipe, {{0, 0}, {5000, 0}}), kKindPipe); }

    std::string shapeId() const { return std::to_string(shape->GetShapeID()); }
    static std::string id(const DEntity& entity) { return std::to_string(entity.entityId()); }

    Host host;
    std::unique_ptr<DShape> shape;
};

// Objects named in their subtype table (Naim) and in the entity table (Add1).
template <class Host>
class NameValidationOver : public SchemeRecordsOver<Host> {
protected:
    RecordObject& namedObject(int subtype, const std::string& suffix, const std::string& name)
    {
        RecordObject& object = this->addObject(subtype);
        appendRow(this->host.table(suffix), suffix,
                  {{"SHAPEID", this->shapeId()}, {"ENTITYID", this->id(object)}, {"NAIM", name}});
        appendRow(this->host.table(""), "", {{"ENTITYID", this->id(object)}, {"ENTITIES", "3"}, {"ADD1", name}});
        return object;
    }
    void SetUp() override
    {
        SchemeRecordsOver<Host>::SetUp();
        for (const char* suffix : {kSourceTableSuffix, kNodeTableSuffix, kBuildingTableSuffix, kEntityTableSuffix})
            this->host.createTable(suffix);
    }
};

} // namespace tevra::model::testing
