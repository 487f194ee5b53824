// Group lines of a DXF text file.
#include "editor/exchange/dxf/DxfWriter.h"

#include "editor/exchange/dxf/DxfColors.h"
#include "editor/model/core/LayerTable.h"
#include "platform/bytes/NumberText.h"

namespace tevra::dxf {

// Negative zero would format as "-0", so it is written as "0".
std::string FormatDxfReal(double value)
{
    std::string text = formatNumber(value, NumberFormat::General, 15);
    if (text == "-0")
        text = "0";
    return text;
}

void DxfWriter::codeLine(int code)
{
    // Two blanks precede each code; endBlock writes its code line without them.
    out_ += "  ";
    out_ += std::to_string(code);
    out_ += "\r\n";
}

void DxfWriter::text(int code, std::string_view value)
{
    codeLine(code);
    out_ += value;
    out_ += "\r\n";
}

void DxfWriter::integer(int code, int64_t value)
{
    text(code, std::to_string(value));
}

void DxfWriter::real(int code, double value)
{
    text(code, FormatDxfReal(value));
}

void DxfWriter::endBlock()
{
    out_ += "0\r\nENDBLK\r\n";
}

void DxfWriter::layerAndColour(int layerIndex, uint32_t colour)
{
    // For example, index 1 writes LayerDxfNames[0], and DxfColorIndex maps the colour to its
    // number.
    if (layerIndex <= 0) {
        text(8, "0");
        integer(62, 0);
        return;
    }
    text(8, model::LayerDxfNames[static_cast<size_t>(layerIndex - 1)]);
    integer(62, DxfColorIndex(colour));
}

} // namespace tevra::dxf
