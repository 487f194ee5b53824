// The graph window's preview on the shared preview engine (see
// GraphPreview.h): page 1 is recorded first, the preview asks the window
// for every page it shows and for printing.
#include "GraphPreview.h"

#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"

#include "gui/preview/PreviewOwner.h"
#include "gui/preview/PreviewPrinter.h"

#include <QPainter>

namespace viewer {

namespace {

// Passes the preview engine's messages to the window's callbacks. It keeps references to the build
// and to both callbacks, so it may only be used while the Show call that made it is still running.
class GraphPreviewOwner : public tevra::gui::PreviewOwner {
public:
    GraphPreviewOwner(const tevra::gui::PreviewBuild& build, QWidget* window,
                      const std::function<void(int, QPainter&)>& drawPage, const std::function<void()>& print,
                      QString fileName)
        : build_(build), window_(window), drawPage_(drawPage), print_(print), fileName_(std::move(fileName))
    {}

    void previewMessage(const tevra::gui::PreviewMessage& message) override
    {
        // A draw request without a canvas is ignored. With one, the window draws the page the
        // engine names, so pages after the first are drawn only when the preview asks for them.
        if (message.id == build_.drawPageMessage && message.canvas != nullptr) {
            drawPage_(message.pageNumber, *message.canvas);
        } else if (message.id == build_.printMessage) {
            print_();
        }
    }
    QString proposedPageFileName() const override { return fileName_; }
    QWidget* previewParentWindow() const override { return window_; }

private:
    const tevra::gui::PreviewBuild& build_;
    QWidget* window_;
    const std::function<void(int, QPainter&)>& drawPage_;
    const std::function<void()>& print_;
    QString fileName_;
};

} // namespace

void SharedGraphPreview::Show(QWidget* owner, int pageCount,
                              const std::function<void(int page, QPainter& painter)>& drawPage,
                              const std::function<void()>& print, const QString& pageFileName)
{
    // Without a viewer there is no page set-up, and the preview starts from zero offsets.
    TParamPage* pageSetup = viewer_ != nullptr ? viewer_->EnsurePageSetup() : nullptr;
    const QPoint offsets =
        pageSetup != nullptr ? QPoint(pageSetup->GetOffsetX(), pageSetup->GetOffsetY()) : QPoint(0, 0);
    const tevra::gui::PreviewBuild build = tevra::gui::ViewerPreviewBuild(offsets);
    tevra::gui::TRyPrinter engine(PrinterOf(viewer_), build);
    // The page total is set before the document begins, and only page 1 is recorded here; the
    // other pages come through the owner's draw messages.
    engine.PageTotal = pageCount;
    engine.BeginDocument();
    if (QPainter* first = engine.PageCanvas(1)) {
        // Page 1 is drawn in the owner window's font, so owner must not be null.
        first->setFont(owner->font()); // the window's font
        drawPage(1, *first);
    }
    engine.EndDocument();
    engine.PageShown = 1;
    GraphPreviewOwner previewOwner(build, owner, drawPage, print, pageFileName);
    engine.Preview(previewOwner);
}

} // namespace viewer
