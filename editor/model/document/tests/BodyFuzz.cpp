// Fuzz entry point of the scheme body reader: any input either reads or ends in the silent
// abort. A body that reads, kept as the scheme file reader keeps it, is written back byte for
// byte; the body in the program's own form reads and writes back the same bytes.
#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/PolylineClasses.h"

#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "editor/common/SilentAbort.h"

#include <cstdlib>

using namespace tevra::model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        testing::registerTestEntities();
        // The model's own readers of polylines, objects, pipe sections and constructions.
        RegisterPolylineClasses(StandardEntityFactory());
        RegisterObjectClasses(StandardEntityFactory());
        RegisterPipeClass(StandardEntityFactory());
        RegisterConstructionClasses(StandardEntityFactory());
        return true;
    }();
    (void)registered;
    FixedViewHost host(800, 600);
    const ScreenMetrics screen{1024, 768, 256.0, 192.0};
    std::unique_ptr<DShape> shape;
    try {
        tevra::ByteReader in(std::span<const uint8_t>(data, size));
        shape = DShape::CreateFromStream(host, screen, in, builtInShapeColors(0));
        if (in.remaining() != 0)
            return 0; // bytes no record declares: the scheme file reader refuses such a body
    } catch (const SilentAbort&) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    shape->keepBodyAsRead(input);
    if (testing::bodyOf(*shape) != input)
        std::abort();
    tevra::ByteWriter ownOut;
    shape->writeBody(ownOut);
    const std::string own = ownOut.takeBytes();
    // Most bodies are in the program's own form already (a mutant of a value the writer writes
    // back as read): their own form is the input, just read, and reading it again gives the same
    // body, so the fixed point holds without a second reading.
    if (own == input)
        return 0;
    tevra::ByteReader again(own);
    const std::unique_ptr<DShape> reread = DShape::CreateFromStream(host, screen, again, builtInShapeColors(0));
    tevra::ByteWriter secondOut;
    reread->writeBody(secondOut);
    if (again.remaining() != 0 || secondOut.bytes() != own)
        std::abort();
    return 0;
}
