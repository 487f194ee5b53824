// Reads a DXF file with the import and lists what it made, one entity a line:
//   <kind> <layer> <pen colour hex> <fill colour hex> <point count> x0 y0 x1 y1 ...
//
//   dxf_import_dump <file.dxf> <scale factor> [HEAT.CML]
// The third argument makes the scheme a heat-network one (closed outlines become constructions).
#include "editor/exchange/dxf/DxfImport.h"

#include "editor/model/core/Entity.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "platform/ui/ScriptedUiServices.h"

#include <cstdio>
#include <iostream>

using namespace tevra;
using namespace tevra::model;

namespace {

class DumpHost : public FixedViewHost {
public:
    DumpHost() : FixedViewHost(800, 600) {}
    std::string libraryName() const override { return library; }
    std::string library;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: dxf_import_dump <file.dxf> <scale factor> [HEAT.CML]\n";
        return 2;
    }
    testing::registerObjectClasses();
    ScriptedUiServices ui;
    installUiServices(&ui);
    ui.typeNext(std::string(argv[2]));
    DumpHost host;
    if (argc > 3)
        host.library = argv[3];
    auto shape = dxf::ReadDxfFile(host, testing::testScreen(), builtInShapeColors(0), argv[1]);
    for (const ShownMessage& message : ui.shown()) {
        std::string text = message.text;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n"))
            text.replace(at, 2, "|");
        std::cout << "message " << text << "\n";
    }
    if (!shape)
        return 1;
    for (DEntity* entity : shape->allEntities()) {
        std::printf("%d %d %06x %06x %zu", entity->kind(), entity->layerNumber(), entity->params().penColour,
                    entity->params().fillColour, entity->vertices().size());
        for (const WorldPoint& p : entity->vertices())
            std::printf(" %d %d", p.x, p.y);
        std::printf("\n");
    }
    installUiServices(nullptr);
    return 0;
}
