// The calling order of the scheme's print preview and the answers to the preview's messages.
#include "SchemePrintPreview.h"

#include "PainterCanvas.h"

#include "gui/printing/PrintStart.h"
#include "gui/printing/PrinterDialogs.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include "editor/model/selection/ChosenShape.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/common/RestoreScope.h"
#include "editor/model/core/LayerTable.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace tevra::app {

namespace {

// The hourglass for one scope, where there is a GUI application to show it.
class WaitCursor {
public:
    WaitCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_;
};

} // namespace

SchemePrintPreview::SchemePrintPreview(model::DShape& document, QPrinter& printer, QWidget* parentWindow)
    : document_(document), printer_(printer), parent_(parentWindow)
{
    WaitCursor wait;
    // The window's document is put back also when the preview cannot be prepared.
    RestoreScope prepared([this] { cleanUp(); });
    engine_ = std::make_unique<gui::TRyPrinter>(printer, gui::EditorPreviewBuild());
    engine_->PageTotal = 1;
    engine_->BeginDocument();

    PreviewShape = DPrintableShape::Create(document.host(), PrinterPageOf(printer), document.extents());
    PreviewShape->TakeViewOf(document);
    fillLayers();
    measureForPrinter();

    PreviewShape->ComputePages();
    if (!PreviewShape->Pages.empty()) {
        engine_->PageTotal = pageCount();
        DrawPreviewPage(1, *engine_->PageCanvas(1));
        engine_->PageShown = 1;
    }
    prepared.commit();
}

void SchemePrintPreview::fillLayers()
{
    if (document_.SelectedCount() >= 2) {
        selectionCopy_ = document_.CreateChosenShape("PrintFragment");
        if (selectionCopy_ && !selectionCopy_->isEmpty()) {
            PreviewShape->CopyLayersFrom(*selectionCopy_, false);
            return;
        }
        selectionCopy_.reset();
    }
    PreviewShape->CopyLayersFrom(document_, true);
}

void SchemePrintPreview::measureForPrinter()
{
    if (selectionCopy_) {
        // The copy's entities keep their own bound records aside while the printable document
        // indexes them with its own.
        for (int number = 0; number < model::kLayerCount; ++number)
            for (model::DEntity* entity : PreviewShape->layer(number).entities())
                if (entity)
                    keptBoundRecords_.emplace(entity, entity->boundRecord());
        PreviewShape->RebuildIndexes();
    } else {
        PreviewShape->MeasureForPrinter();
    }
}

SchemePrintPreview::~SchemePrintPreview()
{
    cleanUp();
}

void SchemePrintPreview::cleanUp()
{
    engine_.reset();
    if (selectionCopy_) {
        for (const auto& [entity, record] : keptBoundRecords_)
            entity->setBoundRecord(record);
        if (PreviewShape)
            PreviewShape->FreePageIndexes();
        selectionCopy_.reset();
    }
    PreviewShape.reset();
    WaitCursor wait;
    document_.RecalcAllBounds();
    document_.UpdateVisible();
}

bool SchemePrintPreview::PrintPreview(model::DShape& document, QPrinter& printer, QWidget* parentWindow)
{
    SchemePrintPreview preview(document, printer, parentWindow);
    if (preview.pageCount() == 0)
        return false;
    preview.Preview();
    return true;
}

void SchemePrintPreview::Preview()
{
    engine_->Preview(*this);
}

void SchemePrintPreview::DrawPreviewPage(int n, QPainter& canvas)
{
    PainterCanvas page(canvas);
    PreviewShape->DrawPage(n, page);
}

void SchemePrintPreview::previewMessage(const gui::PreviewMessage& message)
{
    const gui::PreviewBuild& build = engine_->build();
    if (message.id == build.drawPageMessage && message.canvas)
        DrawPreviewPage(message.pageNumber, *message.canvas);
    else if (message.id == build.printMessage)
        PrintDocument();
}

void SchemePrintPreview::PrintDocument()
{
    // The printer (or a PDF file, where no printer is installed) is chosen in Qt's print dialog.
    const PrinterPage laidOutFor = PrinterPageOf(printer_);
    if (!gui::ExecPrintDialog(printer_, gui::PrintDialogOffer{}, parent_))
        return;
    // The pages were laid out for the paper as it was.
    const PrinterPage chosen = PrinterPageOf(printer_);
    if (chosen.widthPixels != laidOutFor.widthPixels || chosen.heightPixels != laidOutFor.heightPixels) {
        currentUiServices().showMessage(MessageKind::Information, "", gui::kPrinterChangedMessage, MessageButtons::Ok);
        return;
    }
    const std::string failure = PreviewShape->PrintPages(printer_);
    if (!failure.empty())
        currentUiServices().showError("Ошибка", failure);
}

QString SchemePrintPreview::proposedPageFileName() const
{
    // The scheme's name and directory are file-system names (UTF-8), shown as they are.
    return QString::fromStdString(document_.GetSchemeName());
}

QString SchemePrintPreview::pageFileDirectory() const
{
    return QString::fromStdString(document_.GetSchemeDir());
}

} // namespace tevra::app
