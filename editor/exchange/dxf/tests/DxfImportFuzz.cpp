// Fuzz entry point of the DXF import: any text is parsed and its entities made, or refused with
// DxfLineError; it never hangs, overruns or overflows.
#include "editor/exchange/dxf/DxfImport.h"

#include "editor/model/document/Shape.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/fragments/StandardEntityFactory.h"

using namespace tevra::model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        testing::registerObjectClasses();
        RegisterConstructionClasses(StandardEntityFactory());
        return true;
    }();
    (void)registered;
    static FixedViewHost host(800, 600);
    try {
        const auto root = tevra::dxf::ParseDxf(std::string_view(reinterpret_cast<const char*>(data), size));
        auto shape = DShape::Create(host, testing::testScreen(), DShapeExtents{}, builtInShapeColors(0));
        tevra::dxf::AddDxfEntities(*shape, *root, 1000.0);
    } catch (const tevra::dxf::DxfLineError&) {}
    return 0;
}
