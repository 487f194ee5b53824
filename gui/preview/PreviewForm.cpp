// The preview form: its components, layout and handlers.
#include "PreviewForm.h"

#include "PreviewGeometry.h"
#include "PreviewOwner.h"
#include "PreviewPrinter.h"
#include "WaitCursor.h"

#include "gui/qtsupport/MaximisedWindow.h"
#include "platform/ui/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tevra::gui {

// The white page surface; it hands its painting and its clicks to the form.
class PreviewPaintBox : public QWidget {
public:
    // The white Window colour with auto-fill makes the whole box white before PaintBox1Paint draws
    // the paper.
    PreviewPaintBox(TRyPreviewFrm& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setCursor(Qt::CrossCursor);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Drawing is handed to the form, which has the printer draw the shown page at the box's
        // current size.
        form_.PaintBox1Paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The position is in the paint box's own coordinates, the frame ZoomIn and ZoomOut expect
        // for the click.
        form_.PaintBox1MouseDown(event->button(), event->position().toPoint());
    }

private:
    TRyPreviewFrm& form_;
};

namespace {

// Fixed bar height; FitPageWidth reads Panel1's height, so this also fixes the page-width fit's
// top.
constexpr int kButtonBarHeight = 33;
constexpr const char* kErrorCaption = "Ошибка";

QFont arialPixels(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// Builds the widgets, lays them out and connects the buttons, then runs FormCreate, which needs
// Printer, sb, Panel2 and PaintBox1 to exist.
TRyPreviewFrm::TRyPreviewFrm(TRyPrinter& printer, QWidget* parent) : QDialog(parent), Printer(&printer)
{
    const PreviewBuild& build = printer.build();
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Maximised, and as large where no window manager maximises it.
    tevra::gui::MakeMaximised(*this);
    setFont(arialPixels(build.formFontPixels));

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(kButtonBarHeight);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(4);
    // Each button gets the build's font and width; autoDefault is off so Enter in the dialog does
    // not press whichever button has focus.
    const auto makeButton = [&](const QString& caption) {
        auto* button = new QPushButton(caption, Panel1);
        button->setFont(arialPixels(build.buttonFontPixels));
        // Black while the button can be pressed; a disabled button keeps the style's grey, or
        // "Назад" on the first page would look as live as the others.
        QPalette colours = button->palette();
        colours.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
        colours.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
        button->setPalette(colours);
        button->setFixedWidth(build.buttonWidth);
        button->setAutoDefault(false);
        bar->addWidget(button);
        return button;
    };
    PriorBtn = makeButton(QStringLiteral("Назад"));
    NextBtn = makeButton(QStringLiteral("Далее"));
    Button5 = makeButton(QStringLiteral("Мас&штаб"));
    PrintBtn = makeButton(QStringLiteral("&Печать..."));
    Button1 = makeButton(QStringLiteral("Печать страницы"));
    // This caption is longer, so its button is 30 pixels wider than the build's width.
    Button1->setFixedWidth(build.buttonWidth + 30);
    Button4 = makeButton(QStringLiteral("Поля"));
    Button3 = makeButton(QStringLiteral("Сохранить"));
    Button3->setToolTip(QStringLiteral("Сохранить в формате EMF"));
    Button6 = makeButton(QStringLiteral("&Закрыть"));
    // The trailing stretch keeps the buttons packed at the left of the bar.
    bar->addStretch(1);

    sb = new QScrollArea(this);
    // The surface is not resized by the scroll area: setPaintBoxGeometry sizes it, possibly larger
    // than the viewport for a zoomed page.
    sb->setWidgetResizable(false);
    sb->horizontalScrollBar()->setSingleStep(16);
    sb->verticalScrollBar()->setSingleStep(16);
    auto* surface = new QWidget;
    sb->setWidget(surface);
    // The paint box is a child of the scrolled surface so it can sit anywhere within it.
    PaintBox1 = new PreviewPaintBox(*this, surface);

    Panel2 = new QLabel(this);
    Panel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    // Stretch 1 gives the scroll box all the height the bar and the status line leave.
    layout->addWidget(sb, 1);
    layout->addWidget(Panel2);

    connect(PriorBtn, &QPushButton::clicked, this, [this] { PriorBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Button4 toggles the margin frame; Button6's reject ends exec in TRyPrinter::Preview.
    connect(Button4, &QPushButton::clicked, this, [this] { ShwGrdBtnClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { reject(); });

    FormCreate();
}

void TRyPreviewFrm::FormCreate()
{
    // Starts on the whole-page fit with margins hidden; Button7Click places the box and marks it
    // fitted, then showRecordedPage fills the status line and enables the page buttons.
    WholePage = true;
    ShowMargins = false;
    ShownMetafile = 1;
    Button7Click();
    showRecordedPage(1);
}

void TRyPreviewFrm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a fitted page follows the size; after a mouse zoom the box keeps its place. activate
    // makes the layout resize sb first, since fitPage reads sb->height().
    if (fitted_) {
        layout()->activate();
        fitPage();
    }
}

void TRyPreviewFrm::fitPage()
{
    // Whole page fits the scroll box's height; page width fits the form's width below the button
    // bar.
    if (WholePage)
        setPaintBoxGeometry(FitWholePage(Printer->GetPhysPageSize(), sb->height(), width()));
    else
        setPaintBoxGeometry(FitPageWidth(Printer->GetPhysPageSize(), Panel1->height(), width()));
}

QRect TRyPreviewFrm::paintBoxGeometry() const
{
    // The box's position on the surface less the scroll offset is its place in the visible area,
    // the frame setPaintBoxGeometry takes.
    const QPoint scrolled(sb->horizontalScrollBar()->value(), sb->verticalScrollBar()->value());
    return QRect(PaintBox1->pos() - scrolled, PaintBox1->size());
}

void TRyPreviewFrm::setPaintBoxGeometry(const QRect& box)
{
    // The box is placed relative to the visible part of the scroll box; the scrolled surface
    // grows to hold it and the visible part, and is scrolled so the visible part stays put.
    PaintBox1->hide();
    // Example: viewport 800×600, box at (-100,20) sized 1000×700; the union is 1000×720 from
    // (-100,0), the box lands at (20... ) surface (0,20), ranges are 0–200 and 0–120, and values
    // 100 and 0 keep the viewport over the same area.
    const QRect visible(QPoint(0, 0), sb->viewport()->size());
    const QRect all = visible.united(box);
    sb->widget()->resize(all.size());
    PaintBox1->setGeometry(box.translated(-all.topLeft()));
    sb->horizontalScrollBar()->setRange(0, std::max(0, all.width() - visible.width()));
    sb->verticalScrollBar()->setRange(0, std::max(0, all.height() - visible.height()));
    sb->horizontalScrollBar()->setValue(-all.left());
    sb->verticalScrollBar()->setValue(-all.top());
    PaintBox1->show();
}

void TRyPreviewFrm::Button7Click()
{
    setPaintBoxGeometry(FitWholePage(Printer->GetPhysPageSize(), sb->height(), width()));
    // Always fits the whole page, whatever WholePage holds.
    fitted_ = true;
}

void TRyPreviewFrm::Button5Click()
{
    // Toggles between whole page and page width; the fit cancels any mouse zoom, so resizes refit
    // again.
    WholePage = !WholePage;
    fitPage();
    fitted_ = true;
}

void TRyPreviewFrm::PaintBox1Paint(QPainter& canvas)
{
    // PageMetafile gives null until recording has ended, and then only the paper is drawn.
    Printer->DrawPage(canvas, PaintBox1->size(), ShownMetafile, ShowMargins);
}

void TRyPreviewFrm::showRecordedPage(int n)
{
    ShownMetafile = n;
    // The status line shows the printer's PageShown and PageTotal, the document pages, not n, the
    // recorded picture they are drawn into.
    Panel2->setText(
        QStringLiteral("Предварительный просмотр: страница %1 из %2").arg(Printer->PageShown).arg(Printer->PageTotal));
    // Back is disabled on page 1 and Next on the last page.
    PriorBtn->setEnabled(Printer->PageShown != 1);
    NextBtn->setEnabled(Printer->PageShown < Printer->PageTotal);
    PaintBox1->update();
}

void TRyPreviewFrm::PriorBtnClick()
{
    // The guard repeats the buttons' rule, so a call with the button disabled cannot go below page
    // 1.
    if (Printer->PageShown < 2)
        return;
    WaitCursor wait;
    // The owner draws the new page into the first recorded picture; ShowPage(1) then updates the
    // status line and repaints from it.
    --Printer->PageShown;
    Printer->RedrawFirstPage(Printer->PageShown);
    Printer->ShowPage(1);
}

void TRyPreviewFrm::NextBtnClick()
{
    if (Printer->PageShown >= Printer->PageTotal)
        return;
    WaitCursor wait;
    ++Printer->PageShown;
    Printer->RedrawFirstPage(Printer->PageShown);
    Printer->ShowPage(1);
}

void TRyPreviewFrm::ShwGrdBtnClick()
{
    // Only the paint box repaints; DrawPage reads ShowMargins.
    ShowMargins = !ShowMargins;
    PaintBox1->update();
}

void TRyPreviewFrm::PaintBox1MouseDown(Qt::MouseButton button, QPoint point)
{
    // The whole form's size is the client the click is centred in.
    const QSize client = size();
    if (button == Qt::LeftButton) {
        // A mouse zoom leaves the fitted state, so later resizes keep the box; other buttons do
        // nothing.
        setPaintBoxGeometry(ZoomIn(paintBoxGeometry(), point, client));
        fitted_ = false;
    } else if (button == Qt::RightButton) {
        setPaintBoxGeometry(ZoomOut(paintBoxGeometry(), point, client));
        fitted_ = false;
    }
}

void TRyPreviewFrm::PrintBtnClick()
{
    Printer->PrintFromPreview();
}

void TRyPreviewFrm::Button1Click()
{
    UiServices& ui = currentUiServices();
    // The shown page is offered as the answer; a cancelled box returns nothing and nothing is
    // printed.
    const std::optional<std::string> typed = ui.askText(
        "Печать страницы", Printer->build().pageNumberPrompt.toStdString(), std::to_string(Printer->PageShown));
    if (!typed)
        return;
    bool isNumber = false;
    // A non-number becomes 0, so it fails the range check like 7 does when PageTotal is 5.
    int number = QString::fromStdString(*typed).trimmed().toInt(&isNumber);
    if (!isNumber)
        number = 0;
    if (number < 1 || number > Printer->PageTotal) {
        ui.showError(kErrorCaption, "Не правильно введен номер страницы");
        return;
    }
    Printer->PrintOnePage(number);
}

void TRyPreviewFrm::Button3Click()
{
    // Without an owner no name is proposed.
    const QString proposed = Printer->owner() ? Printer->owner()->proposedPageFileName() : QString();
    const std::optional<std::string> typed =
        currentUiServices().askText("Сохранить в формате EMF", "Имя файла", proposed.toStdString());
    if (!typed)
        return;
    const QString name = QString::fromStdString(*typed).trimmed();
    // A blank name is dropped without a message, like a cancel.
    if (name.isEmpty())
        return;
    Printer->SaveAsEMF(name);
}

} // namespace tevra::gui
