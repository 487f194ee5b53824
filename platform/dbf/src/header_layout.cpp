// Writing the little-endian numbers of a table header.
#include "tevra/dbf/header_layout.h"

namespace tevra::dbf {

void write_u32(char* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void write_u16(char* p, std::uint16_t value)
{
    p[0] = static_cast<char>(value & 0xFF);
    p[1] = static_cast<char>(value >> 8);
}

} // namespace tevra::dbf
