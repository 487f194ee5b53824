// A heat-network scheme for the tests of pipe sections and constructions: a window with real
// tables made from the product schema and the network test symbols, over a windowless host of
// the test's level: the full one (NetworkHost) for the tests of the tools and above, the one with
// the captions and no tools (CaptionNetworkHost) for the tests of the kinds below them.
#pragma once

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/RecordTestEntities.h"

namespace tevra::model::testing {

template <class Base>
class NetworkHostOver : public Base {
public:
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    std::optional<std::string> groundLevelDefault() const override { return std::string("100"); }
    std::string constructionNamePrefix(int index) const override { return symbols.constructionNamePrefix(index); }
    void setCursor(CursorShape shape) override { cursor = shape; }
    void popUpObjectMenu(PixelPoint point) override { menuPoints.push_back(point); }
    void moveMouseCursor(PixelPoint point) override { cursorMoves.push_back(point); }
    Canvas* paintCanvas() override { return canvas; }
    // The tables a heat-network scheme keeps its network in (their names from the editor's list).
    void createNetworkTables()
    {
        for (const char* suffix :
             {kEntityTableSuffix, kSourceTableSuffix, kNodeTableSuffix, kJumperNodeTableSuffix, kConsumerTableSuffix,
              kBoosterStationTableSuffix, kRegulatorTableSuffix, kPipeSectionTableSuffix, kShutOffValveTableSuffix,
              kDrainTableSuffix, kAirVentTableSuffix, kBuildingTableSuffix, kConstructionTableSuffix})
            this->createTable(suffix);
    }

    storage::SymbolLibrary symbols{networkSymbolFile(), 1.0f};
    CursorShape cursor = CursorShape::Default;
    std::vector<PixelPoint> menuPoints;
    std::vector<PixelPoint> cursorMoves; // where the mouse cursor was put, in order
    Canvas* canvas = nullptr;
};
using NetworkHost = NetworkHostOver<TablesHost>;
using CaptionNetworkHost = NetworkHostOver<CaptionTablesHost>;

} // namespace tevra::model::testing
