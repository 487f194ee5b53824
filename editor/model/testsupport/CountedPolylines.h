// A polyline class that counts its destructions, and a document of the program's level to put
// them in (the history's tests keep them in a document with a history, HistoryTestSupport.h).
#pragma once

#include "editor/model/testsupport/ModelTestHost.h"
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/TestEntities.h"

#include <memory>
#include <set>

namespace tevra::model::testing {

// The layer the counting polylines live on.
constexpr int kLineLayer = defaultLayerOfKind(kKindPolyline);

// Every destruction is checked against the set of live instances, so a second destruction of the
// same entity is reported instead of passing unnoticed.
class CountedPolyline : public TestPolyline {
public:
    CountedPolyline() : TestPolyline(kKindPolyline) { live().insert(asEntity()); }
    ~CountedPolyline() override
    {
        if (live().erase(asEntity()) == 0)
            ++doubleDestructions();
        ++destructions();
    }
    // Kept as entity addresses, so asking about an entity that is already freed compares
    // addresses and never casts a dangling pointer.
    static std::set<const DEntity*>& live()
    {
        static std::set<const DEntity*> set;
        return set;
    }
    static int& destructions()
    {
        static int count = 0;
        return count;
    }
    static int& doubleDestructions()
    {
        static int count = 0;
        return count;
    }
    static bool isLive(const DEntity* entity) { return live().count(entity) > 0; }

private:
    const DEntity* asEntity() const { return this; }
};

// A polyline of the counting class at (x, y), (x + 1000, y), not yet in a document.
inline std::unique_ptr<CountedPolyline> countedLine(DShape& shape, int32_t x, int32_t y, Colour colour = 0x0000FF)
{
    return makeEntity<CountedPolyline>(shape, makeParams(kKindPolyline, {{x, y}, {x + 1000, y}}, colour));
}

// A document for the counting polylines, with no history.
struct CountedScheme {
    CountedScheme()
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    ModelTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
};

} // namespace tevra::model::testing
