// Qt's print dialog in its two uses, answered in the real dialog as a user answers it: the
// printer set-up chooses a PDF file and offers no pages, takes a file that exists without asking
// whether to replace it (the print asks) and still warns of a folder; the print dialog offers the
// pages.
#include "gui/printing/PrinterDialogs.h"

#include "gui/printing/PrintStart.h"
#include "gui/printing/tests/FifoWithoutReader.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "platform/ui/ScriptedUiServices.h"
#include "gui/qtsupport/QtTranslations.h"
#include "gui/printing/tests/PrintTestApplication.h"
#include "tools/testsupport/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tevra::gui {
namespace {

namespace fs = std::filesystem;

// Runs `answer` on the print dialog once it shows.
testing::ModalAnswers AnswerDialog(const std::function<void(QPrintDialog&)>& answer)
{
    // Each modal that ModalAnswers hands over goes to `answer` only when it is Qt's print dialog;
    // any other modal fails the test and is closed, so the exec under test returns instead of
    // waiting on a window nobody answers.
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

// Looks up the dialog's button box among its children and gives its OK button, or null when no
// button box is found.
QPushButton* OkButton(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

class PrinterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a PDF printer with no file name, so whatever a dialog leaves in
        // `outputFileName()` came from that test's answer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
    }

    // The application comes before the printer.
    struct ApplicationFirst {
        // Members are built in declaration order, so this constructor makes the QApplication
        // before `printer`, declared below, is constructed.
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
    // The dialog's title, OK text, page-range option and printer count are read before answering;
    // typing the file and clicking OK then accepts the dialog.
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

// Whether a message box (Qt's question or warning) showed while the dialog's OK was clicked: it
// is answered "No", or closed, and its text kept.
class NestedBoxes {
public:
    // Polls every 20 ms: a box raised by the OK click runs its own event loop, so the timer still
    // fires inside it and finds the box as the active modal widget.
    NestedBoxes()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Only a visible message box counts; any other active modal is left alone.
            if (box == nullptr || !box->isVisible())
                return;
            texts_.push_back(box->text().toStdString());
            // A question offering No is answered No, so a replace question would leave the file
            // unchosen; a warning without No is only closed.
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->close();
        });
        timer_.start();
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

TEST_F(PrinterDialogsTest, PrinterSetUpTakesAFileThatExistsWithoutAskingToReplaceIt)
{
    const fs::path existing = dir.path() / "printed before.pdf";
    // The temporary stream closes at the end of the statement, so the file holds its 16 bytes
    // before the dialog opens.
    std::ofstream(existing) << "an earlier print";
    const QString file = QString::fromStdString(existing.string());
    std::vector<std::string> boxes;
    const auto answers = AnswerDialog([&](QPrintDialog& dialog) {
        dialog.findChild<QLineEdit*>("filename")->setText(file);
        // Lives only around the click, so the boxes it records are the ones that click raised.
        NestedBoxes nested;
        OkButton(dialog)->click();
        boxes = nested.texts();
        // An OK that was refused leaves the dialog up; rejecting it lets the exec return.
        if (dialog.isVisible())
            dialog.reject();
    });
    EXPECT_TRUE(ExecPrinterSetup(printer, nullptr));
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(printer.outputFileName(), file);
    // Still 16 bytes: choosing the file in the set-up writes nothing into it.
    EXPECT_EQ(fs::file_size(existing), std::string("an earlier print").size()) << "only chosen, not written";
}

TEST_F(PrinterDialogsTest, PrinterSetUpStillRefusesAFolderWithTheDialogsOwnWarning)
{
    const QString folder = QString::fromStdString(dir.path().string());
    std::vector<std::string> boxes;
    bool stayedOpen = false;
    const auto answers = AnswerDialog([&](QPrintDialog& dialog) {
        dialog.findChild<QLineEdit*>("filename")->setText(folder);
        NestedBoxes nested;
        OkButton(dialog)->click();
        boxes = nested.texts();
        // Read right after the click: a refused OK leaves the dialog visible.
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    // The dialog ends by the reject above, so the set-up reports false.
    EXPECT_FALSE(ExecPrinterSetup(printer, nullptr));
    ASSERT_EQ(boxes.size(), 1u) << "the dialog's warning that a folder is no file";
    EXPECT_NE(boxes[0].find(folder.toStdString()), std::string::npos) << boxes[0];
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(printer.outputFileName(), folder);
}

// A FIFO nobody reads named in either dialog: its OK refuses it with the message a print gives and
// the dialog stays open; nothing opens the FIFO (Qt's own check would, and wait for ever).
TEST_F(PrinterDialogsTest, BothDialogsRefuseAFifoOnTheirOkWithoutOpeningIt)
{
    // Each entry gives the trace its name and runs one dialog on the fixture's printer, so both
    // passes share the same printer.
    const std::pair<const char*, std::function<bool(QPrinter&)>> dialogs[] = {
        {"the printer set-up", [](QPrinter& p) { return ExecPrinterSetup(p, nullptr); }},
        {"the print dialog",
         [](QPrinter& p) {
             return ExecPrintDialog(p, PrintDialogOffer{3, false}, nullptr);
         }},
    };
    for (const auto& [which, exec] : dialogs) {
        SCOPED_TRACE(which);
        // A FIFO per dialog, named after it, so the second pass never meets the first pass's path.
        testing::FifoWithoutReader fifo(dir.path() / (std::string(which) + ".pdf"));
        ASSERT_TRUE(fifo.made());
        const QString file = QString::fromStdString(fifo.path().string());
        // While `scope` lives, messages the code under test shows are recorded in `ui`, which the
        // checks below read through `shown()`.
        ScriptedUiServices ui;
        ScopedUiServices scope(ui);
        bool stayedOpen = false;
        const auto answers = AnswerDialog([&](QPrintDialog& dialog) {
            dialog.findChild<QLineEdit*>("filename")->setText(file);
            OkButton(dialog)->click();
            stayedOpen = dialog.isVisible();
            dialog.reject();
        });
        EXPECT_FALSE(exec(printer));
        ASSERT_FALSE(fifo.openedByAWriter()) << "the dialog opened the FIFO";
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.shown()[0].text, kFileNotWritableMessage + fifo.path().string());
        // The refused FIFO is not taken as the printer's file after either pass.
        EXPECT_NE(printer.outputFileName(), file);
    }
}

TEST_F(PrinterDialogsTest, CancelledPrinterSetUpChangesNothing)
{
    // The name is typed but the dialog is rejected, so the printer must keep its empty name.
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
        // Read before answering: with five pages offered, the dialog's last page is 5.
        lastOffered = dialog.maxPage();
        dialog.findChild<QLineEdit*>("filename")->setText(file);
        // Choosing the range button and pages 2 to 3 must come through as a PageRange from 2 to 3
        // on the printer.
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
