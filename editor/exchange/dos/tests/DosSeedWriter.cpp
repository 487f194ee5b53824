// Writes the seeds of the DOS import fuzz replay: the sample network in both variants of the
// layout, and an empty scheme.
#include "DosGrfWriter.h"

#include <fstream>
#include <iostream>

using namespace tevra::dos::testing;

namespace {

void save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: dos_seed_writer <corpus directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    GrfFile network = sampleNetwork();
    save(dir + "/network-new.grf", writeGrf(network));
    network.newer = false;
    save(dir + "/network-old.grf", writeGrf(network));
    save(dir + "/empty.grf", writeGrf(GrfFile{}));
    return 0;
}
