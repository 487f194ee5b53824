// The printable document: its layers, page grid, printing and page drawing.
#include "PrintableShape.h"

#include "PainterCanvas.h"
#include "PageTiling.h"

#include "editor/common/RestoreScope.h"
#include "editor/common/Settings.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/view/ScreenMetrics.h"
#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintStart.h"
#include "platform/ui/UiServices.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace tevra::app {

using model::DEntity;
using model::DLayer;
using model::PixelPoint;

const model::DShapeColors PrintColors{0xFFFFFF, 0x000000, 0x000000, 0xC0C0C0, 0x000000};

DPrintableLayer::DPrintableLayer(std::string name) : DLayer(std::move(name), false) {}

void DPrintableLayer::RecalcBounds(model::DShape& shape)
{
    UpdateBounds(shape);
}

PrinterPage PrinterPageOf(const QPrinter& printer)
{
    // The width and height are the printable area in device pixels; the millimetre sizes are
    // converted to double for the metrics.
    return PrinterPage{printer.width(), printer.height(), double(printer.widthMM()), double(printer.heightMM())};
}

namespace {

model::ScreenMetrics surfaceOf(const PrinterPage& page)
{
    return {page.widthPixels, page.heightPixels, page.widthMillimetres, page.heightMillimetres};
}

} // namespace

// The page size is kept for ViewWidth, ViewHeight, the page centre and the page grid.
DPrintableShape::DPrintableShape(model::DocumentHost& host, const PrinterPage& page)
    : DShape(host, surfaceOf(page), PrintColors), pageWidth_(page.widthPixels), pageHeight_(page.heightPixels)
{}

std::unique_ptr<DPrintableShape> DPrintableShape::Create(model::DocumentHost& host, const PrinterPage& page,
                                                         const model::DShapeExtents& extents)
{
    // new is used rather than make_unique because the constructor is private.
    std::unique_ptr<DPrintableShape> shape(new DPrintableShape(host, page));
    shape->initNewDocument(extents);
    // InitDefaults runs after initNewDocument, so the document ends up with no canvas, no pages
    // and a printable layer at every layer number.
    shape->InitDefaults();
    return shape;
}

void DPrintableShape::InitDefaults()
{
    // The pixels per millimetre come from the page (whole numbers); the printer's canvas
    // exists only while a document is printed.
    PrintCanvas = nullptr;
    Pages.clear();
    for (int number = 0; number < model::kLayerCount; ++number)
        installLayer(number,
                     std::make_unique<DPrintableLayer>(std::string(model::LayerNames[static_cast<size_t>(number)])));
}

DPrintableShape::~DPrintableShape()
{
    for (int number = 0; number < model::kLayerCount; ++number)
        layer(number).ClearAllLists();
}

PixelPoint DPrintableShape::GetScreenCentre() const
{
    // For a page 4961 pixels wide, 2480.5 rounds to 2480.
    return {static_cast<int32_t>(std::nearbyint(pageWidth_ / 2.0)),
            static_cast<int32_t>(std::nearbyint(pageHeight_ / 2.0))};
}

void DPrintableShape::TakeViewOf(const model::DShape& window)
{
    model::DScaleParams& record = view().scale();
    record = window.view().scale();
    // The page draws the grid only when the window shows it, whatever the window's record had
    // requested.
    record.GridRequested = window.view().scale().GridShown;
    view().recomputeScale();

    // Lines and symbols keep their size on paper: the printer-to-screen pixel ratio.
    const double factor = window.view().pixelsPerMmX() > 0 ? view().pixelsPerMmX() / window.view().pixelsPerMmX() : 1.0;
    view().setLineFactors(factor, window.view().lineFactorY() * factor);
    view().setSymbolScale(factor);

    // This is the world point at the window's top-left pixel, read through the window's own view.
    const model::WorldPoint corner = window.ScreenToWorld({0, 0});
    UpdateGridStep();
    const PixelPoint centre = GetScreenCentre();
    const long double fx = view().pixelsPerUnitX();
    const long double fy = view().pixelsPerUnitY();
    // With a page centre of (2480, 3508), 5 pixels per unit and a corner of (10, 20), the offset
    // is (2530, 3408).
    view().setOriginOffset({centre.x + static_cast<int32_t>(std::nearbyint(fx * corner.x)),
                            centre.y - static_cast<int32_t>(std::nearbyint(fy * corner.y))});
    UpdateGridStep();
}

void DPrintableShape::MeasureForPrinter()
{
    RecalcAllBounds();
    // Sorting comes after the bounds are recalculated, because the lists are ordered by those
    // bounds.
    SortIndexes();
}

void DPrintableShape::DrawEntity(DEntity& entity, model::Canvas& canvas)
{
    if (!tevra::GetPrintBlackWhite()) {
        DShape::DrawEntity(entity, canvas);
        return;
    }
    // The guard lasts until the function ends, so the base call below draws with pen colour 0.
    auto black = TemporaryValue(entity.params().penColour, model::Colour{0});
    DShape::DrawEntity(entity, canvas);
}

namespace {

// The entity of a bound record when it is drawn and not removed.
const DEntity* liveEntityOf(const DLayer& layer, const model::DBoundRecord* record)
{
    const int32_t index = record->entityIndex;
    // An index outside the layer, a null entry or an entity marked removed all give no entity.
    if (index < 0 || index >= layer.Count())
        return nullptr;
    const DEntity* entity = layer.entities()[static_cast<size_t>(index)];
    return entity && !entity->testState(model::kStateRemoved) ? entity : nullptr;
}

struct PrintedArea {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

// The union of the index bounds of the live entities of the visible layers; none when no layer
// has a live entity.
std::optional<PrintedArea> printedAreaOf(const model::DShape& shape)
{
    std::optional<PrintedArea> area;
    for (int number = 0; number < model::kLayerCount; ++number) {
        const DLayer& layer = shape.layer(number);
        if (!layer.visible() || layer.Count() == 0)
            continue;
        // Each list is searched from its small end for the least left and top, and from its large
        // end for the greatest right and bottom, skipping records whose entity is not live.
        const auto first = [&](const std::vector<model::DBoundRecord*>& list) -> const model::DBoundRecord* {
            for (const model::DBoundRecord* record : list)
                if (liveEntityOf(layer, record))
                    return record;
            return nullptr;
        };
        const auto last = [&](const std::vector<model::DBoundRecord*>& list) -> const model::DBoundRecord* {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (liveEntityOf(layer, *it))
                    return *it;
            return nullptr;
        };
        const model::DBoundRecord* left = first(layer.byLeft());
        const model::DBoundRecord* top = first(layer.byTop());
        const model::DBoundRecord* right = last(layer.byRight());
        const model::DBoundRecord* bottom = last(layer.byBottom());
        // A layer whose entities are all removed adds nothing to the area.
        if (!left || !top || !right || !bottom)
            continue;
        if (!area) {
            // The first layer with a live entity starts the area and later layers widen it, so a
            // left of 50 followed by a left of 20 gives a left of 20.
            area = PrintedArea{left->left, top->top, right->right, bottom->bottom};
            continue;
        }
        area->left = std::min<int64_t>(area->left, left->left);
        area->top = std::min<int64_t>(area->top, top->top);
        area->right = std::max<int64_t>(area->right, right->right);
        area->bottom = std::max<int64_t>(area->bottom, bottom->bottom);
    }
    return area;
}

} // namespace

void DPrintableShape::ComputePages()
{
    // The list is cleared first, so every early return below leaves no pages.
    Pages.clear();
    const std::optional<PrintedArea> area = printedAreaOf(*this);
    if (!area)
        return;
    // Example: an area 2500 by 1200 on a 2480 by 3508 page gives 2 columns and 1 row.
    const std::optional<PageGrid> grid =
        ComputePageGrid(area->right - area->left, area->bottom - area->top, pageWidth_, pageHeight_);
    if (!grid)
        return;
    // The count is checked before any page is tried; when it is over the limit, the refusal is
    // shown and the list stays empty.
    if (grid->count() > kMaxPrintPages) {
        currentUiServices().showMessage(MessageKind::Error, "Ошибка", TooManyPagesMessage(grid->count()),
                                        MessageButtons::Ok);
        return;
    }
    // The page loop moves the view, so the offset from before the loop is put back at the end,
    // together with the grid step and the visible lists.
    const PixelPoint saved = view().originOffset();
    for (int64_t row = 0; row < grid->rows; ++row) {
        for (int64_t column = 0; column < grid->columns; ++column) {
            // Pages step by whole page sizes from the area's corner: a left of 100, a page width
            // of 2480 and column 2 give 5060.
            const PixelPoint origin{static_cast<int32_t>(area->left + pageWidth_ * column),
                                    static_cast<int32_t>(area->top + pageHeight_ * row)};
            view().setOriginOffset(origin);
            // The grid step and the visible lists are brought up to date for the new offset before
            // the layers are asked what the page shows.
            UpdateGridStep();
            UpdateVisible();
            // A page is kept when any layer has something visible on it; the break stops it from
            // being added once per layer.
            for (int number = 0; number < model::kLayerCount; ++number) {
                if (!layer(number).visibleList().empty()) {
                    Pages.push_back(origin);
                    break;
                }
            }
        }
    }
    view().setOriginOffset(saved);
    UpdateGridStep();
    UpdateVisible();
}

std::string DPrintableShape::PrintPages(QPrinter& printer)
{
    // Restore's destructor puts back the canvas and the offset on every return, including a print
    // that could not start.
    model::Canvas* const kept = PrintCanvas;
    const PixelPoint keptOrigin = view().originOffset();
    struct Restore {
        DPrintableShape& shape;
        model::Canvas* canvas;
        PixelPoint origin;
        ~Restore()
        {
            shape.PrintCanvas = canvas;
            shape.view().setOriginOffset(origin);
        }
    } restore{*this, kept, keptOrigin};

    QPainter painter;
    // A non-empty answer means the print did not start, and it is returned before anything is
    // drawn.
    const std::string failure = gui::BeginPrinting(painter, printer);
    if (!failure.empty())
        return failure;
    // Arial at 10 points becomes the surface font that PainterCanvas uses for texts whose font has
    // no height.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    // canvas is declared after restore, so it is destroyed first, and PrintCanvas never points at
    // it after the return.
    PainterCanvas canvas(painter);
    PrintCanvas = &canvas;
    for (size_t i = 0; i < Pages.size(); ++i) {
        view().setOriginOffset(Pages[i]);
        UpdateVisible();
        Paint(canvas);
        // A new page is started only between pages, so no blank sheet follows the last one.
        if (i + 1 < Pages.size())
            printer.newPage();
    }
    // A job that did not come out (a file that took nothing) is said like one that could not start.
    return gui::EndPrinting(painter, printer);
}

void DPrintableShape::DrawPage(int n, model::Canvas& canvas)
{
    // Page numbers start at 1; page 0 and numbers past the list draw nothing.
    if (n < 1 || n > static_cast<int>(Pages.size()))
        return;
    // The canvas given is the one to draw on, for this call only: a preview page's canvas is
    // gone once its page is recorded.
    PrintCanvas = &canvas;
    // Forget sets PrintCanvas back to null when the function returns.
    struct Forget {
        model::Canvas*& canvas;
        ~Forget() { canvas = nullptr; }
    } forget{PrintCanvas};
    // Page n is Pages[n - 1], and the view offset stays at that page after the call.
    view().setOriginOffset(Pages[static_cast<size_t>(n - 1)]);
    UpdateVisible();
    Paint(*PrintCanvas);
}

void DPrintableShape::FreePageIndexes()
{
    for (int number = 0; number < model::kLayerCount; ++number)
        layer(number).FreeIndexes();
}

} // namespace tevra::app
