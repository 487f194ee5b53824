// `TRyPrinter`, the print-preview engine: it records the pages of a document as pictures made
// against the printer, shows them in the modal preview form, prints one page or asks the owner
// to print all, and saves pages as ".EMF" files. The preview always shows the first recorded
// page: every page it moves to is drawn into that page again by the owner, so `PageTotal` (set
// by the owner) is independent of how many pages were recorded.
//
// Use: create it on the program's printer with the program's build, `BeginDocument`, draw page
// 1 on `PageCanvas(1)`, set `PageTotal` (and `PageShown` := 1), then `Preview(owner)`; free it
// afterwards (which aborts a print job still running).
#pragma once

#include "PagePicture.h"
#include "PreviewBuild.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace tevra::gui {

class PreviewOwner;
class TRyPreviewFrm;

class TRyPrinter {
public:
    TRyPrinter(QPrinter& printer, PreviewBuild build);
    ~TRyPrinter();
    TRyPrinter(const TRyPrinter&) = delete;
    TRyPrinter& operator=(const TRyPrinter&) = delete;

    // Drops every page, reads the printer's printing offset and resolution, opens page 1.
    void BeginDocument();
    // Opens a new page (clear brush, Arial 10 points at the printer's resolution) and returns
    // its number; 0 once the document is finished.
    int NewPage();
    int PageCount() const;
    // The canvas of page n (from 1) until the document is finished; none otherwise.
    QPainter* PageCanvas(int n);
    // The recorded page n once the document is finished; none before or out of range.
    const PagePicture* PageMetafile(int n) const;
    // The paper in device units.
    QSize GetPhysPageSize() const;
    // The printable page in device units (what the owner draws on).
    QSize PrintablePageSize() const;
    // Closes every page canvas, which completes its picture.
    void EndDocument();
    // Finishes the document when needed and shows the preview modally for `owner`.
    void Preview(PreviewOwner& owner);
    // Saves pages 1..PageTotal as name1.EMF, name2.EMF, ...; the build decides whether the
    // owner's directory goes in front. A page that cannot be written is reported and the next
    // one follows.
    void SaveAsEMF(const QString& name);

    // --- what the preview form uses ---------------------------------------------------------
    // Draws page `pageNumber` of the owner's document into the first recorded page.
    void RedrawFirstPage(int pageNumber);
    // Prints page `pageNumber` alone as one printer document; a print that cannot start says why.
    void PrintOnePage(int pageNumber);
    // Asks the owner to print its whole document.
    void PrintFromPreview();
    // Shows recorded page `n` in the preview form: its status line and page buttons follow
    // `PageShown`, and the paint box is drawn again.
    void ShowPage(int n);
    // Draws recorded page `n` as paper into a paint box of `box` pixels (the frame of "Поля"
    // when `showMargins`).
    void DrawPage(QPainter& painter, QSize box, int n, bool showMargins) const;
    const PreviewBuild& build() const { return build_; }
    PreviewOwner* owner() const { return owner_; }
    void setOwner(PreviewOwner* owner) { owner_ = owner; }
    QPrinter& printer() const { return printer_; }

    int CurrentPage = 0;
    bool Finished = false;
    TRyPreviewFrm* PreviewForm = nullptr;
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    QPoint PrintingOffset;
    int PageShown = 1;
    int PageTotal = 0;

private:
    void prepareCanvas(QPainter& canvas) const;
    void sendDrawPage(int pageNumber, QPainter& canvas);

    QPrinter& printer_;
    PreviewBuild build_;
    PreviewOwner* owner_ = nullptr;
    std::vector<std::unique_ptr<PagePicture>> Metafiles;
    std::vector<std::unique_ptr<QPainter>> Canvases;
};

// The name of a saved page file: the name followed by the page number and ".EMF".
QString PageFileName(const QString& name, int pageNumber);

} // namespace tevra::gui
