// Writes seed scheme files for the reader's fuzz replay: the test object scheme in the current
// version and in version "00001" (old record layouts).
#include "OldLayoutWriter.h"

#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/model/testsupport/ObjectScheme.h"

#include <fstream>
#include <iostream>

using namespace tevra::model;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: scheme_file_seed_writer <corpus directory>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    testing::SymbolHost<> host(1024, 768);
    const std::unique_ptr<DShape> shape = testing::buildObjectScheme(host);
    const tevra::exchange::DEdMainSvParams head{0, 0, "HEAT.CML", ""};
    std::ofstream(dir / "current.wgrf", std::ios::binary) << tevra::exchange::SchemeFileBytes(head, *shape);
    tevra::ByteWriter old;
    tevra::exchange::WriteSchemeFileHeader(old, head);
    std::string bytes = old.bytes();
    bytes.replace(11, 5, "00001");
    std::ofstream(dir / "old.wgrf", std::ios::binary) << bytes + tevra::exchange::testing::oldBody(*shape);
    return 0;
}
