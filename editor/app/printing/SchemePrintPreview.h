// The editor's print preview of a scheme: the calling order the editor window's print command
// runs. A printable document takes over the window document's entities (or a copy of its
// selection when two or more entities are selected), gets the window's scale for the printer
// page, lays out its pages and records page 1; the modal preview then asks for each page it
// moves to and for printing. Afterwards everything the printable document changed is put back
// and the window's document is measured for the screen again.
#pragma once

#include "PrintableShape.h"

#include "gui/preview/PreviewOwner.h"
#include "gui/preview/PreviewPrinter.h"

#include <memory>
#include <unordered_map>

class QPrinter;
class QWidget;

namespace tevra::model {
class DChosenShape;
class DShape;
struct DBoundRecord;
class DEntity;
} // namespace tevra::model

namespace tevra::app {

class SchemePrintPreview : public gui::PreviewOwner {
public:
    // Prepares the preview of `document` on `printer`: pages laid out, page 1 recorded. With no
    // page (nothing to print, or too many pages, which is reported) nothing is recorded.
    SchemePrintPreview(model::DShape& document, QPrinter& printer, QWidget* parentWindow = nullptr);
    // Frees the engine and the printable document, gives a printed selection its bound records
    // back and measures the window's document for the screen again.
    ~SchemePrintPreview() override;
    SchemePrintPreview(const SchemePrintPreview&) = delete;
    SchemePrintPreview& operator=(const SchemePrintPreview&) = delete;

    // The editor window's print command: prepares, shows the preview modally when there are
    // pages, and cleans up. False when there was nothing to show.
    static bool PrintPreview(model::DShape& document, QPrinter& printer, QWidget* parentWindow);

    int pageCount() const { return PreviewShape ? static_cast<int>(PreviewShape->Pages.size()) : 0; }
    // Shows the preview modally (the pages must exist).
    void Preview();

    // What the preview asks of the window: draw a page (`DrawPreviewPage`) or print the whole
    // scheme (`PrintDocument`).
    void previewMessage(const gui::PreviewMessage& message) override;
    // The preview's "Печать...": Qt's print dialog (the printer, or a PDF file where there is no
    // printer), then every page (`DPrintableShape::PrintPages`). A print that cannot start, or a
    // printer or paper changed in the dialog after the pages were laid out, is said in a message.
    void PrintDocument();
    // The scheme's name and directory for the page files.
    QString proposedPageFileName() const override;
    QString pageFileDirectory() const override;
    QWidget* previewParentWindow() const override { return parent_; }

    // Draws page n of the printable document on a canvas of the preview or the printer.
    void DrawPreviewPage(int n, QPainter& canvas);

    gui::TRyPrinter& engine() { return *engine_; }
    // The printable document while the preview runs.
    std::unique_ptr<DPrintableShape> PreviewShape;

private:
    void fillLayers();
    // Frees the engine and the printable document and puts the window's document back.
    void cleanUp();
    void measureForPrinter();

    model::DShape& document_;
    QPrinter& printer_;
    QWidget* parent_;
    std::unique_ptr<gui::TRyPrinter> engine_;
    std::unique_ptr<model::DChosenShape> selectionCopy_;
    // The bound records the selection copy's entities had before the printable document made
    // its own.
    std::unordered_map<model::DEntity*, model::DBoundRecord*> keptBoundRecords_;
};

} // namespace tevra::app
