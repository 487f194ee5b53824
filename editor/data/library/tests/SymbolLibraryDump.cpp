// symbol_library_dump <library file> <ObjectSize>: prints what the library reader holds (counts,
// names, prefixes, normal and small points, constructions, line types) as JSON, texts in UTF-8,
// for the independent decoder of the tests to compare with. Exit code 1 when the file did not
// read whole.
#include "editor/data/library/ReadSymbolLibrary.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace tevra;
using namespace tevra::storage;

std::string jsonText(const std::string& ansi)
{
    std::string out = "\"";
    for (char c : toUtf8(CodePage::Ansi1251, ansi)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// std::to_chars without a format gives the shortest text that reads back to the same double, for
// example 0.75 gives "0.75" and 2.0 gives "2".
std::string jsonNumber(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Writes points as nested pairs, for example "[[3, -5], [6, 1]]". An empty list gives "[]".
std::string jsonPoints(const std::vector<SymbolPoint>& points)
{
    std::string out = "[";
    for (size_t i = 0; i < points.size(); ++i) {
        out += (i ? ", [" : "[") + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + "]";
    }
    return out + "]";
}

// Prints each element's normal and small points side by side. small must have at least as many
// elements as normal, because its elements are indexed by normal's positions.
void printObjectSymbol(std::ostream& out, const ObjectSymbol& normal, const ObjectSymbol& small)
{
    out << "{\"index\": " << normal.index << ", \"oriented\": " << (normal.oriented ? "true" : "false")
        << ", \"prefix\": " << jsonText(normal.namePrefix) << ", \"name\": " << jsonText(normal.name)
        << ", \"elements\": [";
    for (size_t i = 0; i < normal.elements.size(); ++i) {
        const SymbolElement& element = normal.elements[i];
        out << (i ? ", " : "") << "{\"kind\": " << static_cast<int>(element.kind) << ", \"colour\": " << element.colour
            << ", \"filledWithPen\": " << (element.filledWithPen ? "true" : "false")
            << ", \"normal\": " << jsonPoints(element.points) << ", \"small\": " << jsonPoints(small.elements[i].points)
            << "}";
    }
    out << "]}";
}

// Object symbols pair normalSymbols()[i] with smallSymbols()[i] for i below objectSymbolCount().
// Constructions and line types are fetched by index within their counts. Within each list, the
// first item is preceded by a newline and indent, and every later item by a comma.
void printLibrary(std::ostream& out, const SymbolLibrary& library)
{
    out << "{\"symbolScale\": " << jsonNumber(library.symbolScale())
        << ",\n \"networkObjectCount\": " << library.networkObjectCount()
        << ",\n \"inLineObjectCount\": " << library.inLineObjectCount() << ",\n \"objectSymbols\": [";
    for (int i = 0; i < library.objectSymbolCount(); ++i) {
        out << (i ? ",\n  " : "\n  ");
        printObjectSymbol(out, library.normalSymbols()[i], library.smallSymbols()[i]);
    }
    out << "],\n \"constructionSymbols\": [";
    for (int i = 0; i < library.constructionSymbolCount(); ++i) {
        const ConstructionSymbol& symbol = *library.constructionSymbol(i);
        out << (i ? ",\n  " : "\n  ") << "{\"menuScale\": " << symbol.menuScale
            << ", \"prefix\": " << jsonText(symbol.namePrefix) << ", \"name\": " << jsonText(symbol.name)
            << ", \"points\": " << jsonPoints(symbol.points) << "}";
    }
    out << "],\n \"lineTypes\": [";
    for (int i = 0; i < library.lineTypeCount(); ++i) {
        const LineType& lineType = *library.lineType(i);
        out << (i ? ",\n  " : "\n  ") << "{\"name\": " << jsonText(lineType.name) << ", \"elements\": [";
        for (size_t e = 0; e < lineType.elements.size(); ++e) {
            const LineTypeElement& element = lineType.elements[e];
            out << (e ? ", " : "") << "{\"symbolIndex\": " << element.symbolIndex
                << ", \"position\": " << jsonNumber(element.position)
                << ", \"placement\": " << static_cast<int>(element.placement) << "}";
        }
        out << "]}";
    }
    out << "]}\n";
}

} // namespace

// Exit code 2 means wrong arguments or an unreadable ObjectSize, 1 means the file did not read
// whole, and 0 means it did.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: symbol_library_dump <library file> <ObjectSize>\n";
        return 2;
    }
    float objectSize = 1.0f;
    const std::string sizeText = argv[2];
    // from_chars reads the number locale-free with a dot, for example "1.5". A comma form such as
    // "2,0" stops at the comma.
    if (std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), objectSize).ec != std::errc()) {
        std::cerr << "symbol_library_dump: ObjectSize is not a number: " << sizeText << "\n";
        return 2;
    }
    SymbolLibrary library;
    // The library is printed even after a failed read, so the output shows what was kept up to the
    // failure.
    const bool whole = ReadSymbolLibraryFile(argv[1], objectSize, library, currentUiServices());
    printLibrary(std::cout, library);
    return whole ? 0 : 1;
}
