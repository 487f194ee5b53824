// Fuzz entry point of the scheme file reader: head check, then the body through the converter of
// the version the head names, with the model's object, polyline and text classes. Any input
// either reads or is refused with the format error or the silent abort; it never overruns. A file
// of the current version that reads is saved with the body it had, byte for byte, as the scheme
// file reader keeps it; the body in the program's own form reads and saves to the same bytes.
#include "editor/exchange/schemefile/SchemeConverter.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/texts/TextClasses.h"
#include "editor/model/fragments/StandardEntityFactory.h"

#include <cstdlib>

using namespace tevra::model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        testing::registerObjectClasses();
        RegisterTextClasses(StandardEntityFactory());
        return true;
    }();
    (void)registered;
    static testing::SymbolHost<> host(800, 600);
    try {
        tevra::ByteReader in(std::span<const uint8_t>(data, size));
        const tevra::exchange::DEdMainSvParams head = tevra::exchange::CheckSchemeFileHead(in);
        const size_t headSize = in.position();
        const std::unique_ptr<IConverter> converter = tevra::exchange::CreateSchemeConverter();
        const std::unique_ptr<DShape> shape =
            DShape::CreateFromStream(host, testing::testScreen(), in, builtInShapeColors(0), converter.get());
        // A file whose body leaves bytes over is refused; one that reads is saved.
        if (in.remaining() == 0) {
            const std::string input(reinterpret_cast<const char*>(data), size);
            const std::string body = input.substr(headSize);
            if (converter == nullptr) {
                shape->keepBodyAsRead(body);
                const std::string saved = tevra::exchange::SchemeFileBytes(head, *shape);
                if (saved.size() < body.size() || saved.compare(saved.size() - body.size(), body.size(), body) != 0)
                    std::abort(); // the body read is the body written back
            }
            // The body in the program's own form reads and writes to the same bytes.
            tevra::ByteWriter ownOut;
            shape->writeBody(ownOut);
            const std::string own = ownOut.takeBytes();
            tevra::exchange::SetSchemeStreamVersion(tevra::exchange::SchemeFileVersion);
            tevra::ByteReader again(own);
            const std::unique_ptr<DShape> reread =
                DShape::CreateFromStream(host, testing::testScreen(), again, builtInShapeColors(0));
            tevra::ByteWriter secondOut;
            reread->writeBody(secondOut);
            if (again.remaining() != 0 || secondOut.bytes() != own)
                std::abort();
        }
    } catch (const tevra::exchange::SchemeFormatError&) {
    } catch (const SilentAbort&) {}
    tevra::exchange::SetSchemeStreamVersion(tevra::exchange::SchemeFileVersion);
    return 0;
}
