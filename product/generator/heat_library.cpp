// The symbols of the heat-network library. Coordinates are in symbol units (screen pixels at
// ObjectSize 1) around the insertion point, y up. Fill flag off means the object's own fill
// colour, which for valves, drains and air vents shows their open or closed state.
#include "generator/heat_library.h"

#include "product/symbols/SymbolLibraryEncoder.h"
#include "platform/bytes/AtomicFile.h"
#include "platform/codepage/CodePage.h"

#include <stdexcept>

namespace tevra::product {
namespace {

using storage::ConstructionSymbol;
using storage::LinePlacement;
using storage::LineType;
using storage::ObjectSymbol;
using storage::SymbolElement;
using storage::SymbolElementKind;
using storage::SymbolPoint;

std::string ansi(const char* utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

SymbolElement polyline(std::vector<SymbolPoint> points)
{
    return {SymbolElementKind::OpenPolyline, 0, false, std::move(points)};
}

// A closed figure filled with the object's fill colour.
SymbolElement polygon(std::vector<SymbolPoint> points)
{
    return {SymbolElementKind::FilledPolygon, 0, false, std::move(points)};
}

// A closed figure filled with the pen colour.
SymbolElement solid(std::vector<SymbolPoint> points)
{
    return {SymbolElementKind::FilledPolygon, 0, true, std::move(points)};
}

SymbolElement ellipse(SymbolPoint centre, int32_t radius, bool filled_with_pen)
{
    return {SymbolElementKind::Ellipse, 0, filled_with_pen, {centre, {centre.x + radius, centre.y + radius}}};
}

ObjectSymbol symbol(const char* name, const char* prefix, std::vector<SymbolElement> elements)
{
    ObjectSymbol result;
    result.name = ansi(name);
    result.namePrefix = ansi(prefix);
    result.elements = std::move(elements);
    return result;
}

// The house outline of consumers.
std::vector<SymbolPoint> house()
{
    return {{-7, -6}, {7, -6}, {7, 3}, {0, 9}, {-7, 3}};
}

// Network objects, in subtype order: pos, nas, ctp, krd, tk, zdv, obp, pot.
std::vector<ObjectSymbol> network_objects()
{
    return {
        symbol("Источник теплоты", "Ист-",
               {polygon({{-8, -8}, {8, -8}, {8, 8}, {-8, 8}}), solid({{-5, -5}, {5, -5}, {0, 5}})}),
        symbol("Подкачивающая насосная станция", "НС-",
               {ellipse({0, 0}, 7, false), solid({{-3, -4}, {5, 0}, {-3, 4}})}),
        symbol("Смесительная насосная станция (ЦТП)", "ЦТП-",
               {polygon({{-10, -7}, {10, -7}, {10, 7}, {-10, 7}}), ellipse({0, 0}, 4, true)}),
        symbol(
            "Регулятор давления", "РД-",
            {polygon({{-7, -5}, {7, 5}, {7, -5}, {-7, 5}}), polyline({{0, 0}, {0, 9}}), polyline({{-4, 9}, {4, 9}})}),
        symbol("Точка", "ТК-", {ellipse({0, 0}, 3, true)}),
        symbol("Точка с перемычкой", "ТП-", {ellipse({0, 0}, 5, false), polyline({{-5, 0}, {5, 0}})}),
        symbol("Обобщенный потребитель", "ОП-", {solid(house())}),
        symbol("Абонент", "Аб-", {polygon(house()), polyline({{-2, -6}, {-2, 0}, {2, 0}, {2, -6}})}),
    };
}

// Objects on pipes, in subtype order from 8: zad, compensator, dre, voz.
std::vector<ObjectSymbol> objects_on_pipes()
{
    return {
        symbol("Задвижка", "Зд-", {polygon({{-6, -4}, {-6, 4}, {6, -4}, {6, 4}})}),
        symbol("Компенсатор", "Км-", {polyline({{-6, 0}, {-3, 0}, {-3, 8}, {3, 8}, {3, 0}, {6, 0}})}),
        symbol("Дренаж", "Др-", {polyline({{0, 0}, {0, -5}}), polygon({{-3, -5}, {3, -5}, {0, -10}})}),
        symbol("Воздушник", "Вз-", {polyline({{0, 0}, {0, 5}}), polygon({{-3, 5}, {3, 5}, {0, 10}})}),
    };
}

// Symbols 0 and 1 are the thermal chamber and the inspection pit, whose records go to k-k.
std::vector<ConstructionSymbol> constructions()
{
    return {
        {1, ansi("Кам-"), ansi("Тепловая камера"), {{-10, -6}, {10, -6}, {10, 6}, {-10, 6}}},
        {1,
         ansi("Кол-"),
         ansi("Смотровой колодец"),
         {{8, 3}, {3, 8}, {-3, 8}, {-8, 3}, {-8, -3}, {-3, -8}, {3, -8}, {8, -3}}},
        {1, ansi("Пав-"), ansi("Павильон"), {{-12, -8}, {12, -8}, {12, 4}, {4, 4}, {4, 8}, {-12, 8}}},
    };
}

constexpr int32_t kValveSymbol = 8;
constexpr int32_t kDrainSymbol = 10;
constexpr int32_t kAirVentSymbol = 11;

// Line types 0 to 2 have the tables lik, jun and dop.
std::vector<LineType> line_types()
{
    return {
        {ansi("Трубопровод"), {}},
        {ansi("Трубопровод с задвижками"),
         {{kValveSymbol, 0.2, LinePlacement::FirstSegment}, {kValveSymbol, 0.8, LinePlacement::LastSegment}}},
        {ansi("Трубопровод с дренажом и воздушником"),
         {{kDrainSymbol, 0.3, LinePlacement::FirstSegment}, {kAirVentSymbol, 0.7, LinePlacement::LastSegment}}},
    };
}

} // namespace

storage::SymbolLibraryFile heat_library()
{
    storage::SymbolLibraryFile library;
    library.objectSymbols = network_objects();
    library.networkObjectCount = static_cast<int32_t>(library.objectSymbols.size());
    for (ObjectSymbol& on_pipe : objects_on_pipes())
        library.objectSymbols.push_back(std::move(on_pipe));
    library.inLineObjectCount = static_cast<int32_t>(library.objectSymbols.size()) - library.networkObjectCount;
    for (size_t i = 0; i < library.objectSymbols.size(); ++i)
        library.objectSymbols[i].index = static_cast<int32_t>(i);
    library.constructionSymbols = constructions();
    library.lineTypes = line_types();
    return library;
}

void write_heat_library(const std::string& output_dir)
{
    const std::string path = output_dir + "/" + kHeatLibraryFileName;
    std::string error;
    if (!writeFileAtomically(path, storage::EncodeSymbolLibrary(heat_library()), error))
        throw std::runtime_error(path + ": " + error);
}

} // namespace tevra::product
