// A small library for the tests: two network-object symbols, one symbol of objects on pipes,
// one construction symbol and two line types, with texts in the ANSI code page.
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

namespace tevra::storage::samples {

inline SymbolLibraryFile sampleLibraryFile()
{
    SymbolLibraryFile file;
    file.networkObjectCount = 2;
    file.inLineObjectCount = 1;

    ObjectSymbol source;
    source.index = 0;
    source.namePrefix = "\xC8\xF1\xF2-";              // "Ист-"
    source.name = "\xC8\xF1\xF2\xEE\xF7\xED\xE8\xEA"; // "Источник"
    source.elements.push_back({SymbolElementKind::FilledPolygon, 0x0000FF, true, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}}});
    source.elements.push_back({SymbolElementKind::OpenPolyline, 0, false, {{3, -5}, {-3, 5}}});
    file.objectSymbols.push_back(source);

    ObjectSymbol node;
    node.index = 1;
    node.namePrefix = "TK-";
    node.name = "Node";
    node.elements.push_back({SymbolElementKind::Ellipse, 0, false, {{0, 0}, {5, 5}}});
    file.objectSymbols.push_back(node);

    ObjectSymbol valve;
    valve.index = 2;
    valve.oriented = true;
    valve.namePrefix = "ABCDEFGHIJK"; // the longest prefix
    valve.name = "Valve";
    valve.elements.push_back({SymbolElementKind::FilledPolygon, 0, false, {{-5, 3}, {5, -3}, {5, 3}, {-5, -3}}});
    file.objectSymbols.push_back(valve);

    file.constructionSymbols.push_back({3, "K-", "Chamber", {{-10, -6}, {10, -6}, {10, 6}, {-10, 6}}});

    file.lineTypes.push_back({"Plain", {}});
    file.lineTypes.push_back(
        {"Valves", {{2, 0.25, LinePlacement::FirstSegment}, {2, 0.75, LinePlacement::LastSegment}}});
    return file;
}

} // namespace tevra::storage::samples
