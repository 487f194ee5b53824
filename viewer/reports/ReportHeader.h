// The multi-level column header of a report, built from a header
// description: a short text language of nested cells "( ... )" with
// alignment flags (+ # - vertical, < ! > horizontal), border removers
// ({ } ^ _), line breaks (&) and an escape (') for the next character.
// Every cell without children is a leaf and gives one column, in the order
// the leaves close. The tree is measured per canvas (0 screen, 1 printer),
// its widths shared out top-down and its column heights made equal.
#pragma once

#include "ReportCanvas.h"

#include <memory>
#include <string>
#include <vector>

namespace viewer {

// Shown once when a description does not close every cell it opens, or
// closes more than it opened.
inline constexpr const char* kHeaderSyntaxMessage = "Не правильно составлено предложение";

inline constexpr int kCanvasCount = 2; // 0 screen, 1 printer

class THeader {
public:
    explicit THeader(THeader* parent);
    virtual ~THeader() = default;
    THeader(const THeader&) = delete;
    THeader& operator=(const THeader&) = delete;

    struct Geometry {
        int left = 0; // offset within the parent
        int height = 0;
        int width = 0;
    };

    THeader* parent;
    std::vector<std::string> lines{std::string()};
    Geometry geometry[kCanvasCount];
    unsigned char vertical = kAlignUnset;
    unsigned char horizontal = kAlignUnset;
    unsigned char borders = kBorderAll;
    bool adjusted = false;
    std::vector<std::unique_ptr<THeader>> children;

    // Heights and minimum widths for one canvas, children first.
    virtual void Measure(ReportCanvas& canvas, int index);

    // Gives the cell's extra width to its children, then to theirs.
    void Distribute(int index);
};

class TColumn {
public:
    explicit TColumn(THeader* leaf);
    THeader* leaf;
    unsigned char vertical = kAlignMiddle;  // of the data cells
    unsigned char horizontal = kAlignUnset; // of the data cells
    int chainHeight = 0;
};

class TMainHeader : public THeader {
public:
    TMainHeader(THeader* parent, std::string description);

    std::vector<std::unique_ptr<TColumn>> columns;
    int totalHeight = 0;
    int firstVisible[kCanvasCount] = {0, 0}; // column index, set by the report window
    int columnCount = 0;                     // recorded when the description is balanced
    std::string description;
    bool escape = false;
    // Empty, or kHeaderSyntaxMessage when the description was unbalanced.
    std::string errorMessage;

    void Measure(ReportCanvas& canvas, int index) override;

    // Measures the whole header for a canvas, then equalises the column
    // heights. The caller first sets every leaf's width to its data width.
    void LayoutHeader(ReportCanvas& canvas, int index);

    // Draws the slices of the header cells above one column; the columns drawn beside it end at
    // `right` (the page's or the window's right edge). A cell's text is written once, by the first
    // of its columns that is drawn, clipped to the cell's part up to `right`: a caption spanning
    // columns is one text, which a search or a copy of the page finds whole.
    void DrawColumnHeader(ReportCanvas& canvas, std::size_t column, int x, int bottom, int index, int right) const;

private:
    void Parse();
    void ParseCharacter(THeader*& current, char c);
    void EqualiseHeights(int index);
};

// Sets the width of a cell and of all its descendants.
void SetWidthAll(THeader& cell, int value, int index);

} // namespace viewer
