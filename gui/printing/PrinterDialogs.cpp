// Qt's print dialog as the printer set-up and before a print (see PrinterDialogs.h).
#include "PrinterDialogs.h"

#include "PrintFileReplacement.h"
#include "PrintStart.h"
#include "platform/ui/UiServices.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace tevra::gui {

namespace {

// Qt's dialog tries a file on its OK by opening it, which waits for ever on a FIFO nobody reads
// and hangs the program: a name no print may go into (PrintFileReplacement.h) is refused first,
// with the message a print gives, and the dialog stays open.
//
// The set-up only chooses where later prints go; whatever replaces a file asks when it prints (the
// report's and the preview's "Печать", Qt's print dialog). Qt's dialog asks on its OK already
// whether to replace a file that exists, so a print set up here asked twice. With
// `takeExistingFile` its OK therefore takes at once what exists, is no folder and may be written
// ("/dev/full" too, which Qt asks about as well); every other choice (a printer, a new file, a
// folder, a file it may not write) still goes through the dialog's own checks, which warn.
void CheckTheFileOnOk(QPrintDialog& dialog, QDialogButtonBox& buttons, bool takeExistingFile)
{
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (file == nullptr)
        return;
    QObject::disconnect(&buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(&buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file, takeExistingFile] {
        const QFileInfo chosen(file->text());
        if (file->isEnabled() && chosen.exists() && !chosen.isDir()) {
            if (!MayPrintInto(file->text())) {
                currentUiServices().showMessage(MessageKind::Error, dialog.windowTitle().toStdString(),
                                                kFileNotWritableMessage + file->text().toStdString(),
                                                MessageButtons::Ok);
                return;
            }
            if (takeExistingFile && chosen.isWritable()) {
                dialog.accept();
                return;
            }
        }
        // The slot Qt connects the OK to: its checks, their warnings and its question. A Qt built
        // without it accepts at once, as its dialog then does itself.
        if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields"))
            dialog.accept();
    });
}

} // namespace

bool ExecPrinterSetup(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8(kPrinterSetupCaption));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        // It only chooses: its button says so instead of "Печать".
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
        CheckTheFileOnOk(dialog, *buttons, true);
    }
    return dialog.exec() == QDialog::Accepted;
}

bool ExecPrintDialog(QPrinter& printer, const PrintDialogOffer& offer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (offer.lastPage > 0)
        options |= QAbstractPrintDialog::PrintPageRange;
    if (offer.selection)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    if (offer.lastPage > 0) {
        dialog.setMinMax(1, offer.lastPage);
        dialog.setFromTo(1, offer.lastPage);
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        CheckTheFileOnOk(dialog, *buttons, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tevra::gui
