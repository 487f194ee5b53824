// The platform's dialogs for the report window (see ReportDialogs.h). The
// print preview here is Qt's own; the program's shared preview takes its
// place through InstallReportDialogs when the shell provides it.
#include "ReportDialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace viewer {

std::optional<QString> QtReportDialogs::AskText(QWidget* owner, const QString& caption, const QString& prompt,
                                                const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QFont> QtReportDialogs::ChooseFont(QWidget* owner, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, owner);
    if (!ok) return std::nullopt;
    return font;
}

std::optional<QString> QtReportDialogs::SaveFileName(QWidget* owner, const QString& proposed, const QString& directory,
                                                     const QString& filter, const QString& selectedFilter) {
    QFileDialog dialog(owner, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(selectedFilter);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtReportDialogs::PrinterSetup(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
}

void QtReportDialogs::PageSetup(QWidget* owner, QPrinter& printer, int) {
    QPageSetupDialog dialog(&printer, owner);
    dialog.exec();
}

void QtReportDialogs::Preview(QWidget* owner, QPrinter& printer, int pageCount, const PageDrawer& drawPage,
                              const std::function<void()>&) {
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        QPainter painter(target);
        for (int page = 1; page <= pageCount; ++page) {
            if (page > 1) target->newPage();
            drawPage(painter, page);
        }
    });
    dialog.exec();
}

namespace {
ReportDialogs* installed = nullptr;
} // namespace

ReportDialogs& CurrentReportDialogs() {
    static QtReportDialogs platform;
    return installed != nullptr ? *installed : platform;
}

void InstallReportDialogs(ReportDialogs* dialogs) { installed = dialogs; }

} // namespace viewer
