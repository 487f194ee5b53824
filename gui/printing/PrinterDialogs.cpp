// Qt's print dialog as the printer set-up and before a print (see PrinterDialogs.h).
#include "PrinterDialogs.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace tevra::gui {

bool ExecPrinterSetup(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8(kPrinterSetupCaption));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // It only chooses: its button says so instead of "Печать".
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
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
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tevra::gui
