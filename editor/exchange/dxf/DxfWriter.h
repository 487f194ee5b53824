// The group writer of DXF text files: every group is a code line ("  " and the code) and a value
// line, lines end in CR LF, reals in the shortest general form with up to 15 significant digits
// and '.' as decimal separator whatever the process locale is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra::dxf {

// A real as DXF writes it: "1100000", "0.25", "1e-20" (never a locale's separator).
std::string FormatDxfReal(double value);

class DxfWriter {
public:
    void text(int code, std::string_view value);
    void integer(int code, int64_t value);
    void real(int code, double value);
    // The end of a block: the code line without its two blanks, as CAD programs have it.
    void endBlock();
    // Layer and colour groups of a layer index: 0 is layer "0" with colour 0, k > 0 the DXF name
    // of scheme layer k - 1 with the colour's index.
    void layerAndColour(int layerIndex, uint32_t colour);

    const std::string& bytes() const { return out_; }

private:
    void codeLine(int code);
    std::string out_;
};

} // namespace tevra::dxf
