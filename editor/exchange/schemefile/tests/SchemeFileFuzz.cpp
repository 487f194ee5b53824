// Fuzz entry point of the scheme file reader: head check, then the body through the converter of
// the version the head names, with the model's object, polyline and text classes. Any input
// either reads or is refused with the format error or the silent abort; it never overruns.
#include "editor/exchange/schemefile/SchemeConverter.h"
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/model/tests/ObjectScheme.h"
#include "editor/model/texts/TextClasses.h"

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
        tevra::exchange::CheckSchemeFileHead(in);
        const std::unique_ptr<IConverter> converter = tevra::exchange::CreateSchemeConverter();
        DShape::CreateFromStream(host, testing::testScreen(), in, builtInShapeColors(0), converter.get());
    } catch (const tevra::exchange::SchemeFormatError&) {
    } catch (const SilentAbort&) {
    }
    tevra::exchange::SetSchemeStreamVersion(tevra::exchange::SchemeFileVersion);
    return 0;
}
