// The platform's dialogs for the report window (see ReportDialogs.h), and
// the program's shared print preview in the viewer's build.
#include "ReportDialogs.h"

#include "gui/preview/PreviewOwner.h"
#include "gui/preview/PreviewPrinter.h"
#include "gui/qtsupport/FontChoice.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPainter>
#include <QPrinter>

namespace viewer {

namespace {

// Answers the preview's two requests: draw a page, print the document.
class ReportPreviewOwner : public tevra::gui::PreviewOwner {
public:
    ReportPreviewOwner(QWidget* window, const tevra::gui::PreviewBuild& build, const PageDrawer& drawPage,
                       const std::function<void()>& print, const QString& pageFileName)
        : window_(window), build_(build), drawPage_(drawPage), print_(print), pageFileName_(pageFileName)
    {}

    void previewMessage(const tevra::gui::PreviewMessage& message) override
    {
        if (message.id == build_.drawPageMessage && message.canvas != nullptr) {
            drawPage_(*message.canvas, message.pageNumber);
        } else if (message.id == build_.printMessage && print_) {
            print_();
        }
    }
    QString proposedPageFileName() const override { return pageFileName_; }
    QWidget* previewParentWindow() const override { return window_; }

private:
    QWidget* window_;
    const tevra::gui::PreviewBuild& build_;
    const PageDrawer& drawPage_;
    const std::function<void()>& print_;
    QString pageFileName_;
};

} // namespace

std::optional<QString> QtReportDialogs::AskText(QWidget* owner, const QString& caption, const QString& prompt,
                                                const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QFont> QtReportDialogs::ChooseFont(QWidget* owner, const QFont& initial)
{
    // The chosen style comes back in the font's weight and slant only: a style name would
    // outweigh them, and the report's bold header would be matched as the regular style.
    return tevra::gui::ChooseFontInDialog(owner, initial);
}

std::optional<QString> QtReportDialogs::SaveFileName(QWidget* owner, const QString& proposed, const QString& directory,
                                                     const QString& filter, const QString& selectedFilter)
{
    QFileDialog dialog(owner, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog lists its filters with runs of blanks made one ("Результаты
    // расчета (*.prn)") and selects only a text it lists: the filter is
    // looked for as listed.
    for (const QString& listed : dialog.nameFilters()) {
        if (listed == selectedFilter.simplified())
            dialog.selectNameFilter(listed);
    }
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtReportDialogs::Preview(QWidget* owner, QPrinter& printer, QPoint pageOffset, int pageCount,
                              const PageDrawer& drawPage, const std::function<void()>& print,
                              const QString& pageFileName)
{
    const tevra::gui::PreviewBuild build = tevra::gui::ViewerPreviewBuild(pageOffset);
    tevra::gui::TRyPrinter engine(printer, build);
    engine.BeginDocument();
    if (QPainter* canvas = engine.PageCanvas(1))
        drawPage(*canvas, 1);
    engine.PageTotal = pageCount;
    engine.PageShown = 1;
    ReportPreviewOwner previewOwner(owner, build, drawPage, print, pageFileName);
    engine.Preview(previewOwner);
}

ReportDialogs& PlatformReportDialogs()
{
    // It holds nothing: one object serves every window.
    static QtReportDialogs platform;
    return platform;
}

} // namespace viewer
