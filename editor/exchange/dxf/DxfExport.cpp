// The DXF file of a scheme: tables, blocks and entities sections.
#include "editor/exchange/dxf/DxfExport.h"

#include "editor/exchange/dxf/DxfEntityExport.h"
#include "editor/exchange/dxf/DxfWriter.h"

#include "editor/common/Paths.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "platform/bytes/AtomicFile.h"
#include "platform/ui/UiServices.h"

#include <cmath>
#include <filesystem>
#include <optional>

namespace tevra::dxf {

using namespace tevra::model;

namespace {

void writeLayerTable(DxfWriter& out)
{
    out.text(0, "SECTION");
    out.text(2, "TABLES");
    out.text(0, "TABLE");
    out.text(2, "LAYER");
    out.integer(70, 16);
    for (int index = 0; index <= 12; ++index) {
        out.text(0, "LAYER");
        out.text(2, index == 0 ? std::string_view("0") : LayerDxfNames[static_cast<size_t>(index - 1)]);
        out.integer(70, 64);
        out.integer(62, 1);
        out.text(6, "CONTINUOUS");
    }
    out.text(0, "ENDTAB");
    out.text(0, "ENDSEC");
}

void writeSymbolBlock(DxfWriter& out, const storage::ObjectSymbol& symbol)
{
    out.text(0, "BLOCK");
    out.integer(8, 0);
    out.integer(70, 64);
    out.integer(10, 0);
    out.integer(20, 0);
    out.integer(30, 0);
    out.text(2, "obj" + std::to_string(symbol.index));
    for (const storage::SymbolElement& element : symbol.elements) {
        switch (element.kind) {
        case storage::SymbolElementKind::OpenPolyline:
            WriteDxfPolyline(out, false, 0, 0, element.points, 0);
            break;
        case storage::SymbolElementKind::FilledPolygon:
            WriteDxfPolyline(out, true, 0, 0, element.points, 0);
            break;
        case storage::SymbolElementKind::Ellipse:
            WriteDxfCircle(out, 0, 0, element.points);
            break;
        }
    }
    out.endBlock();
}

void writeBlocks(DxfWriter& out, const DShape& shape)
{
    out.text(0, "SECTION");
    out.text(2, "BLOCKS");
    if (const storage::SymbolLibrary* library = shape.host().symbolLibrary())
        for (const storage::ObjectSymbol& symbol : library->objectSymbols())
            writeSymbolBlock(out, symbol);
    out.text(0, "ENDSEC");
}

void writeEntities(DxfWriter& out, DShape& shape)
{
    out.text(0, "SECTION");
    out.text(2, "ENTITIES");
    // Layer 12 holds a fragment being inserted: never part of the drawing.
    for (int number = 0; number < kLayerInsertions; ++number) {
        DLayer& layer = shape.layer(number);
        if (!layer.visible())
            continue;
        for (DEntity* entity : layer.entities())
            if (entity != nullptr && !entity->testState(kStateRemoved))
                ExportDxfEntity(out, shape, *entity);
    }
    out.text(0, "ENDSEC");
    out.text(0, "EOF");
}

} // namespace

double WorldUnitsPerPixel(const DShape& shape)
{
    return static_cast<double>(1.0L / shape.view().pixelsPerUnitX());
}

std::string DxfFileBytes(DShape& shape)
{
    shape.UnitsPerPixel = std::abs(shape.ScreenToWorldX(1) - shape.ScreenToWorldX(2));
    DxfWriter out;
    writeLayerTable(out);
    writeBlocks(out, shape);
    writeEntities(out, shape);
    return out.bytes();
}

bool WriteDxfFile(DShape& shape, const std::string& path)
{
    try {
        // An earlier export under the name is replaced only by a whole new one: a write that
        // fails part-way (a full disk) leaves it as it was.
        std::string error;
        return writeFileAtomically(path, DxfFileBytes(shape), error);
    } catch (const std::exception&) {
        return false;
    }
}

bool ExportDxf(DShape& shape, const std::string& path)
{
    const std::string target = ChangeExtToDxf(path);
    if (WriteDxfFile(shape, target))
        return true;
    std::string text = "Произошла ошибка в процессе экспорта схемы в файл " + path;
    // Another user's link put where the drawing goes is not followed: the box says so, for the
    // export would otherwise look like a failure of the disk.
    if (const std::string reason = refusedLinkReason(target); !reason.empty())
        text += "\n" + reason;
    currentUiServices().showMessage(MessageKind::Error, "", text, MessageButtons::Ok);
    return false;
}

} // namespace tevra::dxf
