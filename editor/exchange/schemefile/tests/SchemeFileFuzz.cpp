// Fuzz entry point of the scheme file reader: head check, then the body through the converter of
// the version the head names, with the model's object, polyline and text classes. Any input
// either reads or is refused with the format error or the silent abort; it never overruns. A file
// that reads is saved, and the saved file reads and saves to the same bytes.
#include "editor/exchange/schemefile/SchemeConverter.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/texts/TextClasses.h"

#include <cstdlib>

using namespace tevra::model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        testing::registerObjectClasses();
        RegisterTextClasses(EntityFactory::standard());
        return true;
    }();
    (void)registered;
    static testing::SymbolHost<> host(800, 600);
    try {
        tevra::ByteReader in(std::span<const uint8_t>(data, size));
        const tevra::exchange::DEdMainSvParams head = tevra::exchange::CheckSchemeFileHead(in);
        const std::unique_ptr<IConverter> converter = tevra::exchange::CreateSchemeConverter();
        const std::unique_ptr<DShape> shape =
            DShape::CreateFromStream(host, testing::testScreen(), in, builtInShapeColors(0), converter.get());
        // A file whose body leaves bytes over is refused; one that reads is saved, and the saved
        // file reads and saves to the same bytes.
        if (in.remaining() == 0) {
            tevra::exchange::SetSchemeStreamVersion(tevra::exchange::SchemeFileVersion);
            const std::string saved = tevra::exchange::SchemeFileBytes(head, *shape);
            tevra::ByteReader again(saved);
            const tevra::exchange::DEdMainSvParams againHead = tevra::exchange::CheckSchemeFileHead(again);
            const std::unique_ptr<DShape> reread =
                DShape::CreateFromStream(host, testing::testScreen(), again, builtInShapeColors(0));
            if (again.remaining() != 0 || tevra::exchange::SchemeFileBytes(againHead, *reread) != saved)
                std::abort();
        }
    } catch (const tevra::exchange::SchemeFormatError&) {
    } catch (const SilentAbort&) {
    }
    tevra::exchange::SetSchemeStreamVersion(tevra::exchange::SchemeFileVersion);
    return 0;
}
