// The editor window's symbol lists: the scaled copies of the object symbols and the queries the
// editor makes by subtype and index.
#include "editor/data/library/SymbolLibrary.h"

#include "platform/bytes/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tevra::storage {

namespace {

constexpr double kSmallNetworkObjectFactor = 0.5;
constexpr double kSmallInLineObjectFactor = 0.7;

// Multiplies in double, rounds halves to even and clamps to the int32 range, so a large scale
// cannot wrap: 5 × 0.5 = 2.5 gives 2, 7 × 0.5 = 3.5 gives 4, and 2147483647 × 9 gives 2147483647.
int32_t scaledCoordinate(int32_t value, double factor)
{
    const int64_t rounded = roundHalfEven(static_cast<double>(value) * factor);
    return static_cast<int32_t>(
        std::clamp<int64_t>(rounded, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A copy of the symbol with every point multiplied by the factor and rounded.
ObjectSymbol scaledSymbol(const ObjectSymbol& symbol, double factor)
{
    ObjectSymbol scaled = symbol;
    for (SymbolElement& element : scaled.elements) {
        for (SymbolPoint& point : element.points) {
            point = {scaledCoordinate(point.x, factor), scaledCoordinate(point.y, factor)};
        }
    }
    return scaled;
}

// The list index of a subtype: its absolute value, or -1 outside the list.
int64_t indexIn(size_t listSize, int subtype)
{
    // Taken in 64 bits so that negating the lowest int cannot overflow; with a list of 5, subtype
    // -3 gives 3 and subtype 5 gives -1.
    const int64_t index = std::llabs(static_cast<int64_t>(subtype));
    return index < static_cast<int64_t>(listSize) ? index : -1;
}

template <typename T>
const T* itemAt(const std::vector<T>& list, int index)
{
    // Unlike object subtypes, construction and line-type indices are used as given: a negative
    // index finds nothing rather than its absolute value.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

} // namespace

float ClampedObjectSize(float objectSize)
{
    // NaN fails every comparison, so std::clamp would pass it through unchanged; it is mapped to 1
    // instead, while 12 gives 9 and 0.1 gives 0.2.
    if (std::isnan(objectSize)) {
        return 1.0f;
    }
    return std::clamp(objectSize, 0.2f, 9.0f);
}

SymbolLibrary::SymbolLibrary(const SymbolLibraryFile& file, float objectSize)
    : symbolScale_(ClampedObjectSize(objectSize)),
      networkObjectCount_(file.networkObjectCount),
      inLineObjectCount_(file.inLineObjectCount),
      constructionSymbols_(file.constructionSymbols),
      lineTypes_(file.lineTypes)
{
    normalSymbols_.reserve(file.objectSymbols.size());
    smallSymbols_.reserve(file.objectSymbols.size());
    for (size_t i = 0; i < file.objectSymbols.size(); ++i) {
        ObjectSymbol symbol = file.objectSymbols[i];
        // Set before scaling, so both copies carry the symbol's position in the file's list.
        symbol.index = static_cast<int32_t>(i);
        // Depends on networkObjectCount_ having been set in the initializer list first: with N1 =
        // 3, symbols 0 to 2 get 0.5 and symbol 3 onward gets 0.7.
        const double smallFactor =
            isInLineObjectSymbol(static_cast<int>(i)) ? kSmallInLineObjectFactor : kSmallNetworkObjectFactor;
        // Scaled by the clamped scale, never the raw ObjectSize.
        normalSymbols_.push_back(scaledSymbol(symbol, static_cast<double>(symbolScale_)));
        smallSymbols_.push_back(scaledSymbol(symbol, smallFactor));
    }
}

const std::vector<ObjectSymbol>& SymbolLibrary::objectSymbols() const
{
    // Both copies are built up front, so switching small objects on or off needs no rescaling.
    return smallObjects_ ? smallSymbols_ : normalSymbols_;
}

const ObjectSymbol* SymbolLibrary::objectSymbol(int subtype) const
{
    const std::vector<ObjectSymbol>& active = objectSymbols();
    const int64_t index = indexIn(active.size(), subtype);
    return index < 0 ? nullptr : &active[static_cast<size_t>(index)];
}

std::string SymbolLibrary::objectNamePrefix(int subtype) const
{
    const ObjectSymbol* symbol = objectSymbol(subtype);
    return symbol ? symbol->namePrefix : std::string();
}

std::string SymbolLibrary::objectSymbolName(int subtype) const
{
    const ObjectSymbol* symbol = objectSymbol(subtype);
    return symbol ? symbol->name : std::string();
}

const ConstructionSymbol* SymbolLibrary::constructionSymbol(int index) const
{
    return itemAt(constructionSymbols_, index);
}

std::string SymbolLibrary::constructionNamePrefix(int index) const
{
    const ConstructionSymbol* symbol = constructionSymbol(index);
    return symbol ? symbol->namePrefix : std::string();
}

const LineType* SymbolLibrary::lineType(int index) const
{
    return itemAt(lineTypes_, index);
}

} // namespace tevra::storage
