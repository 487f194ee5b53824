// A heat-network scheme for the tests of pipe sections and constructions: a window with real
// tables made from the product schema and the network test symbols.
#pragma once

#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/RecordTestEntities.h"

namespace tevra::model::testing {

class NetworkHost : public TablesHost {
public:
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    std::optional<std::string> groundLevelDefault() const override { return std::string("100"); }
    std::string constructionNamePrefix(int index) const override { return symbols.constructionNamePrefix(index); }
    void setCursor(CursorShape shape) override { cursor = shape; }
    void popUpObjectMenu(PixelPoint point) override { menuPoints.push_back(point); }
    void moveMouseCursor(PixelPoint point) override { cursorMoves.push_back(point); }
    Canvas* paintCanvas() override { return canvas; }
    // The tables a heat-network scheme keeps its network in.
    void createNetworkTables()
    {
        for (const char* suffix :
             {"", "pos", "tk", "zdv", "pot", "nas", "krd", "uch", "zad", "dre", "voz", "bui", "k-k"})
            createTable(suffix);
    }

    storage::SymbolLibrary symbols{networkSymbolFile(), 1.0f};
    CursorShape cursor = CursorShape::Default;
    std::vector<PixelPoint> menuPoints;
    std::vector<PixelPoint> cursorMoves; // where the mouse cursor was put, in order
    Canvas* canvas = nullptr;
};

} // namespace tevra::model::testing
