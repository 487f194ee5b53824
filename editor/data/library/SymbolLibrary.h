// The symbol library of an editor window: the object symbols in a normal and a small copy (the
// active list switches between them), the counts of network-object symbols and symbols of
// objects on pipes, the construction symbols unscaled and the line types.
//
// Normal copy: every point (x, y) becomes (Round(x * s), Round(y * s)) with s the ObjectSize
// setting clamped to 0.2..9. Small copy: every point multiplied by 0.5 for network-object symbols
// and by 0.7 for symbols of objects on pipes, rounded alike (Round: halves to even).
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

#include <string>
#include <vector>

namespace tevra::storage {

// The scale of normal symbols for an ObjectSize value: clamped to 0.2..9 (NaN gives 1).
float ClampedObjectSize(float objectSize);

class SymbolLibrary {
public:
    // An empty library: no symbols, no line types, scale 1.
    SymbolLibrary() = default;
    // The lists of a library file (read whole or in part) at the given ObjectSize.
    SymbolLibrary(const SymbolLibraryFile& file, float objectSize);

    // The ObjectSize the normal copies were scaled by, clamped (`TfrmEdMain.SymbolScale`).
    float symbolScale() const { return symbolScale_; }

    // N1 and N2 as the file declared them (`TfrmEdMain.NetworkObjectCount`,
    // `TfrmEdMain.InLineObjectCount`). A library read in part may hold fewer symbols.
    int networkObjectCount() const { return networkObjectCount_; }
    int inLineObjectCount() const { return inLineObjectCount_; }
    // The object symbols held.
    int objectSymbolCount() const { return static_cast<int>(normalSymbols_.size()); }
    // True for the index of a symbol of objects on pipes (N1 and above).
    bool isInLineObjectSymbol(int index) const { return index >= networkObjectCount_; }

    // The active list (`TfrmEdMain.ObjectSymbols`): the normal copies unless small objects are on
    // ("Маленькие объекты").
    const std::vector<ObjectSymbol>& objectSymbols() const;
    const std::vector<ObjectSymbol>& normalSymbols() const { return normalSymbols_; }
    const std::vector<ObjectSymbol>& smallSymbols() const { return smallSymbols_; }
    bool smallObjects() const { return smallObjects_; }
    void setSmallObjects(bool small) { smallObjects_ = small; }

    // The symbol of an object subtype in the active list, by its absolute value (objects on pipes
    // keep their subtype negated); none when the library has no such symbol.
    const ObjectSymbol* objectSymbol(int subtype) const;
    // The name prefix given to new objects of a subtype (absolute value; ANSI code page); empty
    // without such a symbol.
    std::string objectNamePrefix(int subtype) const;
    // The name of an object subtype's symbol (absolute value); empty without such a symbol.
    std::string objectSymbolName(int subtype) const;

    // `TfrmEdMain.ConstructionSymbols`, points unscaled.
    const std::vector<ConstructionSymbol>& constructionSymbols() const { return constructionSymbols_; }
    int constructionSymbolCount() const { return static_cast<int>(constructionSymbols_.size()); }
    const ConstructionSymbol* constructionSymbol(int index) const;
    std::string constructionNamePrefix(int index) const;

    // `TfrmEdMain.LineTypes`.
    const std::vector<LineType>& lineTypes() const { return lineTypes_; }
    int lineTypeCount() const { return static_cast<int>(lineTypes_.size()); }
    const LineType* lineType(int index) const;

private:
    float symbolScale_ = 1.0f;
    int networkObjectCount_ = 0;
    int inLineObjectCount_ = 0;
    std::vector<ObjectSymbol> normalSymbols_;
    std::vector<ObjectSymbol> smallSymbols_;
    bool smallObjects_ = false;
    std::vector<ConstructionSymbol> constructionSymbols_;
    std::vector<LineType> lineTypes_;
};

} // namespace tevra::storage
