// Fuzz entry: the header reader and a read of every field of every record
// must never crash on any bytes; damaged files end in FatalFileError.
#include "engine/tables/dbf_field_access.h"
#include "engine/tables/dbf_header.h"
#include "engine/tables/run_errors.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace netcalc;
    MemoryFile file("fuzz.dbf", std::string(reinterpret_cast<const char*>(data), size));
    try {
        const TableHeader header = readTableHeader(file);
        for (int64_t r = 1; r <= header.recordCount && r <= 64; ++r) {
            const int64_t position = header.recordPosition(r);
            (void)isLiveRecord(file, position);
            for (const FLD_DESCR& field : header.fields) {
                FLD_LOC located;
                located.OFFSET = field.OFFSET;
                located.WIDTH = field.WIDTH;
                located.decimals = field.DEC;
                (void)DBF_GETC(file, position, located);
                try {
                    (void)DBF_GETR(file, position, located);
                } catch (const FatalFileError&) {}
            }
        }
    } catch (const FatalFileError&) {}
    return 0;
}
