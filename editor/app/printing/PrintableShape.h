// `DPrintableShape`, the scheme document printing draws with: it takes over the entities of an
// editor window's document (or of its selection) without owning them, its surface is the
// printer page, it lays a grid of pages over the printed area keeping the pages something falls
// into, and draws a page on the canvas it is given. `DPrintableLayer` is its layer class and
// `PrintColors` its colours.
#pragma once

#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"

#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace tevra::app {

// White background, black substitute, sheet frame and XOR outline, grey grid.
extern const model::DShapeColors PrintColors;

class DPrintableLayer : public model::DLayer {
public:
    explicit DPrintableLayer(std::string name);
    // The bounds of every entry against the given document, leaving its reference point alone.
    void RecalcBounds(model::DShape& shape) override;
};

// The printer page a printable document draws on.
struct PrinterPage {
    int32_t widthPixels = 0;
    int32_t heightPixels = 0;
    double widthMillimetres = 0.0;
    double heightMillimetres = 0.0;
};

// The page of `printer` (its printable area); sizes of 0 when no printer is set up.
PrinterPage PrinterPageOf(const QPrinter& printer);

class DPrintableShape : public model::DShape {
public:
    // An empty printable document on `page` with a copy of `extents`; the host is the editor
    // window's (symbols, scheme names).
    static std::unique_ptr<DPrintableShape> Create(model::DocumentHost& host, const PrinterPage& page,
                                                   const model::DShapeExtents& extents);
    // Empties the lists of every layer; entities and bound records belong to the source.
    ~DPrintableShape() override;

    int32_t ViewWidth() const override { return pageWidth_; }
    int32_t ViewHeight() const override { return pageHeight_; }
    // Half the page, rounded halves to even.
    model::PixelPoint GetScreenCentre() const override;
    // Draws the entity on the canvas; in black when black-and-white printing is set (its fill
    // keeps its colour).
    void DrawEntity(model::DEntity& entity, model::Canvas& canvas) override;

    // Takes the window document's view for the printer page: its scale record (the grid as
    // shown in the window) computed for the page, line and symbol factors of the printer-to-
    // screen pixel ratio, and the view offset that puts the world point at the window view's
    // top-left corner at the page's top-left corner.
    void TakeViewOf(const model::DShape& window);
    // Every entity's bounds computed for the printer page, and the sorted lists put in order
    // again for them: lists shared with the window still carry the screen's largest extents,
    // with which a query on the page would miss entities reaching into it from the left or top.
    void MeasureForPrinter();
    // Fills `Pages` with the view offsets of the pages that hold something, row by row, top to
    // bottom, left to right. No pages when nothing is shown, the page has no size, or more than
    // 1000 pages would be needed (then the refusal is shown).
    void ComputePages();
    // Prints every page as one printer document; `PrintCanvas` is the printer's meanwhile and
    // is put back afterwards, also when printing fails. Empty when printed; otherwise why the
    // print could not start (the printer is left ready for the next one).
    std::string PrintPages(QPrinter& printer);
    // Draws page n (from 1) of `Pages` on the canvas given; the canvas is the document's canvas
    // for this call only. Nothing for a page number outside the pages.
    void DrawPage(int n, model::Canvas& canvas);
    // Empties the four sorted bound lists of every layer.
    void FreePageIndexes();

    // The canvas the document draws on: a preview page's or the printer's; none between calls.
    model::Canvas* PrintCanvas = nullptr;
    // View offsets (printer pixels) of the pages.
    std::vector<model::PixelPoint> Pages;

private:
    DPrintableShape(model::DocumentHost& host, const PrinterPage& page);
    void InitDefaults();

    int32_t pageWidth_;
    int32_t pageHeight_;
};

} // namespace tevra::app
