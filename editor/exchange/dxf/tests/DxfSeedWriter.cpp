// Writes the seeds of the DXF import fuzz replay: a file of every entity the import takes and
// one with sections it reads over.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Each pair is split at its first blank. The code is written after two blanks and each line ends
// in CRLF, as the import test writes its files. Nothing is appended, so each list carries its own
// "0 EOF".
void save(const std::string& path, const std::vector<std::string>& pairs)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& pair : pairs) {
        const size_t blank = pair.find(' ');
        out << "  " << pair.substr(0, blank) << "\r\n" << pair.substr(blank + 1) << "\r\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: dxf_seed_writer <corpus directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    // This seed has one of each entity the import takes. The ARC crosses zero degrees, the closed
    // POLYLINE has three vertices and the SOLID has four corners.
    save(dir + "/entities.dxf",
         {"0 SECTION",  "2 ENTITIES", "0 LINE",   "8 0",      "10 1",         "20 2",     "11 3",    "21 4",
          "0 POLYLINE", "70 1",       "0 VERTEX", "10 0",     "20 0",         "0 VERTEX", "10 5",    "20 0",
          "0 VERTEX",   "10 5",       "20 5",     "0 SEQEND", "0 LWPOLYLINE", "70 0",     "10 0",    "20 0",
          "10 1",       "20 1",       "0 CIRCLE", "10 0",     "20 0",         "40 2",     "0 ARC",   "10 0",
          "20 0",       "40 3",       "50 350",   "51 10",    "0 SOLID",      "62 3",     "10 0",    "20 0",
          "11 1",       "21 0",       "12 0",     "22 1",     "13 1",         "23 1",     "0 TRACE", "10 0",
          "20 0",       "11 1",       "21 0",     "12 0",     "22 1",         "0 ENDSEC", "0 EOF"});
    // This seed has the same pairs as the import test's skipped sections. HEADER, BLOCKS, TEXT and
    // INSERT are all read over.
    save(dir + "/sections.dxf",
         {"0 SECTION", "2 HEADER", "9 $ACADVER", "1 AC1009",   "0 ENDSEC", "0 SECTION", "2 BLOCKS",
          "0 BLOCK",   "2 X",      "0 LINE",     "10 0",       "20 0",     "11 1",      "21 1",
          "0 ENDBLK",  "0 ENDSEC", "0 SECTION",  "2 ENTITIES", "0 TEXT",   "10 0",      "20 0",
          "1 T",       "0 INSERT", "2 X",        "10 0",       "20 0",     "0 ENDSEC",  "0 EOF"});
    return 0;
}
