// Qt's print dialog in its two uses, answered in the real dialog as a user answers it: the
// printer set-up chooses a PDF file and offers no pages; the print dialog offers the pages.
#include "gui/printing/PrinterDialogs.h"

#include "gui/printing/tests/ModalAnswers.h"
#include "gui/qtsupport/QtTranslations.h"
#include "gui/printing/tests/PrintTestApplication.h"
#include "tools/testsupport/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tevra::gui {
namespace {

// Runs `answer` on the print dialog once it shows.
testing::ModalAnswers AnswerDialog(const std::function<void(QPrintDialog&)>& answer)
{
    return testing::ModalAnswers({[answer](QWidget& modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(&modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "not Qt's print dialog: " << modal.metaObject()->className();
            modal.close();
            return;
        }
        answer(*dialog);
    }});
}

QPushButton* OkButton(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

class PrinterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
    }

    // The application comes before the printer.
    struct ApplicationFirst {
        ApplicationFirst() { testing::EnsurePrintTestApplication(); }
    } application;
    tevra::testing::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrinterDialogsTest, PrinterSetUpChoosesThePrinterAndOffersNoPages)
{
    const QString file = QString::fromStdString((dir.path() / "chosen.pdf").string());
    QString title, okText;
    bool pagesOffered = true;
    int printers = 0;
    const auto answers = AnswerDialog([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        okText = OkButton(dialog)->text();
        pagesOffered = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
        printers = dialog.findChild<QComboBox*>("printers")->count();
        dialog.findChild<QLineEdit*>("filename")->setText(file);
        OkButton(dialog)->click();
    });
    EXPECT_TRUE(ExecPrinterSetup(printer, nullptr));
    EXPECT_EQ(title, QString::fromUtf8(kPrinterSetupCaption));
    EXPECT_EQ(okText, "OK");
    EXPECT_FALSE(pagesOffered);
    EXPECT_GE(printers, 1) << "the printer choice, printing into a PDF file at least";
    EXPECT_EQ(printer.outputFileName(), file);
}

TEST_F(PrinterDialogsTest, CancelledPrinterSetUpChangesNothing)
{
    const auto answers = AnswerDialog([](QPrintDialog& dialog) {
        dialog.findChild<QLineEdit*>("filename")->setText("/tmp/never.pdf");
        dialog.reject();
    });
    EXPECT_FALSE(ExecPrinterSetup(printer, nullptr));
    EXPECT_TRUE(printer.outputFileName().isEmpty());
}

TEST_F(PrinterDialogsTest, PrintDialogOffersThePagesAndTakesTheRange)
{
    const QString file = QString::fromStdString((dir.path() / "printed.pdf").string());
    int lastOffered = 0;
    const auto answers = AnswerDialog([&](QPrintDialog& dialog) {
        lastOffered = dialog.maxPage();
        dialog.findChild<QLineEdit*>("filename")->setText(file);
        dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
        dialog.findChild<QSpinBox*>("from")->setValue(2);
        dialog.findChild<QSpinBox*>("to")->setValue(3);
        OkButton(dialog)->click();
    });
    EXPECT_TRUE(ExecPrintDialog(printer, PrintDialogOffer{5, false}, nullptr));
    EXPECT_EQ(lastOffered, 5);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 3);
}

} // namespace
} // namespace tevra::gui
