// The page engine of the preview: recorded pages, the owner's messages, one-page printing and
// the ".EMF" files.
#include "PreviewPrinter.h"

#include "PreviewForm.h"
#include "PreviewGeometry.h"
#include "PreviewOwner.h"
#include "WaitCursor.h"

#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintFile.h"
#include "gui/printing/PrintStart.h"
#include "platform/bytes/AtomicFile.h"
#include "platform/emf/EmfPaintDevice.h"
#include "platform/ui/UiServices.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace tevra::gui {

namespace {

constexpr const char* kErrorCaption = "Ошибка";
constexpr const char* kPrintPageCaption = "Печать страницы";

// A page file not written. Another user's link put at its name is refused rather than followed;
// the box then says so, since the failure would otherwise look like one of the disk.
void showSaveFailure(const std::string& fileName)
{
    std::string text = "Ошибка создания файла - " + fileName;
    if (const std::string reason = refusedLinkReason(fileName); !reason.empty())
        text += "\n" + reason;
    currentUiServices().showError(kErrorCaption, text);
}

} // namespace

QString PageFileName(const QString& name, int pageNumber)
{
    // The number is appended with no separator: "page" and 3 give "page3.EMF".
    return name + QString::number(pageNumber) + QStringLiteral(".EMF");
}

TRyPrinter::TRyPrinter(QPrinter& printer, PreviewBuild build) : printer_(printer), build_(std::move(build)) {}

TRyPrinter::~TRyPrinter()
{
    // Painters go before the pictures they paint on, and a print still active on the printer is
    // aborted.
    Canvases.clear();
    Metafiles.clear();
    if (printer_.printerState() == QPrinter::Active)
        printer_.abort();
}

void TRyPrinter::BeginDocument()
{
    // Earlier recording is dropped, and the offset and resolutions are read from the printer now,
    // for the whole document.
    Canvases.clear();
    Metafiles.clear();
    CurrentPage = 0;
    Finished = false;
    const QPageLayout layout = printer_.pageLayout();
    PrintingOffset = layout.paintRectPixels(printer_.resolution()).topLeft();
    PixelsPerInchX = printer_.logicalDpiX();
    PixelsPerInchY = printer_.logicalDpiY();
    // NewPage opens page 1, so a begun document always has a canvas.
    NewPage();
}

void TRyPrinter::prepareCanvas(QPainter& canvas) const
{
    // The same set-up is used for new pages, re-recorded pages and one-page prints, so each is
    // laid out alike.
    canvas.setBrush(Qt::NoBrush);
    // 10 points at the page's resolution: the page reports the printer's.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    canvas.setFont(font);
}

int TRyPrinter::NewPage()
{
    // After EndDocument no page is added and 0 is returned.
    if (Finished)
        return 0;
    // Picture and painter are appended together, so index n−1 of both is page n; the painter is
    // opened on the picture and cleared before it.
    Metafiles.push_back(std::make_unique<PagePicture>(PrintablePageSize(), PixelsPerInchX, PixelsPerInchY));
    Canvases.push_back(std::make_unique<QPainter>(Metafiles.back().get()));
    prepareCanvas(*Canvases.back());
    CurrentPage = static_cast<int>(Metafiles.size());
    return CurrentPage;
}

int TRyPrinter::PageCount() const
{
    return static_cast<int>(Metafiles.size());
}

QPainter* TRyPrinter::PageCanvas(int n)
{
    // Canvases exist only while recording; pages are numbered from 1.
    if (Finished || n < 1 || n > static_cast<int>(Canvases.size()))
        return nullptr;
    return Canvases[static_cast<size_t>(n - 1)].get();
}

const PagePicture* TRyPrinter::PageMetafile(int n) const
{
    // Pictures are given out only after EndDocument, when their recording is complete.
    if (!Finished || n < 1 || n > static_cast<int>(Metafiles.size()))
        return nullptr;
    return Metafiles[static_cast<size_t>(n - 1)].get();
}

QSize TRyPrinter::GetPhysPageSize() const
{
    // The whole paper in device pixels; PrintablePageSize is the printer's paintable width and
    // height.
    return printer_.pageLayout().fullRectPixels(printer_.resolution()).size();
}

QSize TRyPrinter::PrintablePageSize() const
{
    return QSize(printer_.width(), printer_.height());
}

void TRyPrinter::EndDocument()
{
    // A second call does nothing; ending each painter completes its picture, and Finished then
    // turns PageCanvas off and PageMetafile on.
    if (Finished)
        return;
    for (auto& canvas : Canvases)
        canvas->end();
    Canvases.clear();
    Finished = true;
}

void TRyPrinter::Preview(PreviewOwner& owner)
{
    EndDocument();
    // owner_ is set only while the modal form runs, so messages reach the owner only during the
    // preview.
    owner_ = &owner;
    TRyPreviewFrm form(*this, owner.previewParentWindow());
    PreviewForm = &form;
    {
        NormalCursor normal;
        form.exec();
    }
    // Cleared after exec, so ShowPage and the messages do nothing once the form is gone.
    PreviewForm = nullptr;
    owner_ = nullptr;
}

void TRyPrinter::sendDrawPage(int pageNumber, QPainter& canvas)
{
    // Without an owner the canvas stays as prepared and the page is blank.
    if (owner_)
        owner_->previewMessage(PreviewMessage{build_.drawPageMessage, pageNumber, &canvas});
}

void TRyPrinter::RedrawFirstPage(int pageNumber)
{
    // The first page is recorded again; while the document is open its canvas still paints it.
    if (!Finished || Metafiles.empty())
        return;
    // Each page the preview shows or saves is recorded anew into this one picture, with NewPage's
    // canvas set-up.
    QPainter canvas(Metafiles.front().get());
    prepareCanvas(canvas);
    sendDrawPage(pageNumber, canvas);
    canvas.end();
}

void TRyPrinter::PrintOnePage(int pageNumber)
{
    // Straight to the current printer: a print file of an earlier print is replaced only when
    // the user says so.
    if (!MayReplacePrintFile(printer_, kPrintPageCaption))
        return;
    WaitCursor wait;
    QPainter canvas;
    // A non-empty result is the error text; the owner is then not asked to draw.
    const std::string failure = BeginPrinting(canvas, printer_);
    if (!failure.empty()) {
        currentUiServices().showError(kErrorCaption, failure);
        return;
    }
    prepareCanvas(canvas);
    sendDrawPage(pageNumber, canvas);
    // Printing is ended even when the owner drew nothing; its error is shown afterwards.
    const std::string fault = EndPrinting(canvas, printer_);
    if (!fault.empty())
        currentUiServices().showError(kErrorCaption, fault);
}

void TRyPrinter::PrintFromPreview()
{
    WaitCursor wait;
    if (owner_)
        owner_->previewMessage(PreviewMessage{build_.printMessage, 0, nullptr});
}

void TRyPrinter::ShowPage(int n)
{
    // Does nothing when no form is open.
    if (PreviewForm)
        PreviewForm->showRecordedPage(n);
}

void TRyPrinter::DrawPage(QPainter& painter, QSize box, int n, bool showMargins) const
{
    const int w = box.width();
    const int h = box.height();
    painter.save();
    // The paper: white inside a black one-pixel frame.
    const auto fillPaper = [&] { painter.fillRect(QRect(1, 1, w - 2, h - 2), Qt::white); };
    const auto framePaper = [&] {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, w - 1, h - 1));
    };
    if (build_.frameBeforeFill) {
        framePaper();
        fillPaper();
    } else {
        fillPaper();
        framePaper();
    }

    const QSize paper = GetPhysPageSize();
    const QSize page = PrintablePageSize();
    // The picture is mapped onto the printable area: moved to its corner and scaled from page
    // pixels. Example: box 500 wide, paper 5000, printable 4800 give sx 0.1, area width 480, scale
    // 480/4800 = 0.1.
    const PixelBox area = PrintableAreaBox(box, paper, PrintingOffset, page);
    const PagePicture* picture = PageMetafile(n);
    // Nothing is played before recording ends or when the area or page is empty, which would give
    // a zero scale or a division by zero.
    if (picture && !area.isEmpty() && page.width() > 0 && page.height() > 0) {
        painter.save();
        if (build_.clipToPrintableArea)
            painter.setClipRect(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
        painter.translate(area.left, area.top);
        painter.scale(double(area.right - area.left) / page.width(), double(area.bottom - area.top) / page.height());
        PlayPage(painter, *picture);
        painter.restore();
    }

    if (showMargins) {
        const PixelBox frame = build_.marginFrame == MarginFrame::PrintableArea
                                   ? area
                                   : PageSetupAreaBox(box, paper, PrintingOffset, page, build_.pageSetupOffset);
        if (!frame.isEmpty()) {
            painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // One less on each side keeps the pen inside the excluded right and bottom edges.
            painter.drawRect(QRect(frame.left, frame.top, frame.right - frame.left - 1, frame.bottom - frame.top - 1));
        }
    }
    painter.restore();
}

void TRyPrinter::SaveAsEMF(const QString& name)
{
    // The owner's directory is put in front only when the build asks for it and an owner is set.
    const QString fullName = build_.pageFilesInOwnerDirectory && owner_ ? owner_->pageFileDirectory() + name : name;
    WaitCursor wait;
    // Saving records each page into the first picture, so the shown page is remembered and
    // recorded again at the end to restore the screen.
    const int shown = PageShown;
    if (Finished && !Metafiles.empty()) {
        const PagePicture& first = *Metafiles.front();
        for (int i = 1; i <= PageTotal; ++i) {
            RedrawFirstPage(i);
            // The file takes the recorded page's size and resolution, and PlayPage removes
            // QPicture's scaling, so the file holds the page in its own pixels.
            emf::EmfPaintDevice file(first.pageSize().width(), first.pageSize().height(), first.dpiX(), first.dpiY());
            file.setDescription(QCoreApplication::applicationName(), fullName);
            {
                // The painter ends with the block, so the file is complete before it is saved.
                QPainter painter(&file);
                PlayPage(painter, first);
            }
            const QString fileName = PageFileName(fullName, i);
            std::string error;
            // A failed page is reported and the loop goes on with the next.
            if (!file.save(fileName, error))
                showSaveFailure(fileName.toStdString());
        }
    }
    PageShown = shown;
    RedrawFirstPage(PageShown);
}

} // namespace tevra::gui
