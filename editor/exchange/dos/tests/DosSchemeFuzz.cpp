// Fuzz entry point of the DOS scheme import: any input is read and converted into a scheme or
// refused with DosFormatError; it never reads past the input, divides by zero or overflows.
#include "editor/exchange/dos/DosSchemeImport.h"

#include "editor/model/document/Shape.h"
#include "editor/model/testsupport/NetworkDrawing.h"

using namespace tevra::model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        testing::registerObjectClasses();
        return true;
    }();
    (void)registered;
    static testing::SymbolHost<> host(800, 600);
    static const bool library = [] {
        host.symbols = tevra::storage::SymbolLibrary(testing::networkSymbolFile(), 1.0f);
        return true;
    }();
    (void)library;
    try {
        const tevra::dos::DDosGrf grf = tevra::dos::ReadDosGrf(std::span<const uint8_t>(data, size));
        tevra::dos::BuildDosScheme(host, testing::testScreen(), builtInShapeColors(0), grf);
    } catch (const tevra::dos::DosFormatError&) {}
    return 0;
}
