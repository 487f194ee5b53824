// The page set-up dialog and its offsets (see PageSetup.h).
#include "PageSetup.h"

#include "ViewerPrinter.h"
#include "viewer/settings/SettingsValues.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace viewer {

namespace {

// Side of the square preview box in pixels; the preview page's long side is three quarters of it,
// Round(0.75 * 209) = 157.
constexpr int kPreviewBoxSize = 209;
// Printer units an offset moves for each pixel the mouse drags a guide line, so a 3-pixel drag
// moves it by 12.
constexpr int kDragFactor = 4;

// Rounds half-way values by the current floating-point rounding mode, which is to nearest, ties to
// even, unless changed.
int Round(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// --- offsets ------------------------------------------------------------------

int PageOffsets::LeftMaximum() const
{
    // On a landscape page the horizontal extent is the portrait height. With a 4800 x 6800
    // portrait page and minimum extent 100, this gives 4700 in portrait and 6700 in landscape. A
    // page shorter than the minimum extent gives a negative value.
    return (landscape_ ? pageHeight_ : pageWidth_) - minimumExtent_;
}

// Mirror of LeftMaximum: in landscape the vertical extent is the portrait width.
int PageOffsets::TopMaximum() const
{
    return (landscape_ ? pageWidth_ : pageHeight_) - minimumExtent_;
}

// Clamps the stored offset into range as well as returning it, so callers use it after the page or
// orientation changes to pull the offset back onto the page. A negative maximum is treated as 0.
int PageOffsets::GetOffsetX()
{
    left_ = std::clamp(left_, 0, std::max(0, LeftMaximum()));
    return left_;
}

// Same clamping for the top offset against TopMaximum.
int PageOffsets::GetOffsetY()
{
    top_ = std::clamp(top_, 0, std::max(0, TopMaximum()));
    return top_;
}

// All or nothing: if either new coordinate falls outside its range, neither offset changes. Unlike
// the getters, there is no floor at 0 here, so while a maximum is negative every move is refused.
bool PageOffsets::Move(int dx, int dy)
{
    const int left = left_ + dx;
    const int top = top_ + dy;
    if (left < 0 || left > LeftMaximum() || top < 0 || top > TopMaximum())
        return false;
    left_ = left;
    top_ = top;
    return true;
}

// --- dialog -------------------------------------------------------------------

TParamPage::TParamPage(QPrinter& printer, SettingsValues& settings, QWidget* parent)
    : QDialog(parent), printer_(printer), settings_(settings)
{
    // The menu actions are checkable but not grouped; SetColourPrinting keeps exactly one of them
    // checked, even when an already checked action is clicked again.
    setWindowTitle(QString::fromUtf8("Параметры страницы"));

    paintBox_ = new QWidget(this);
    paintBox_->setFixedSize(kPreviewBoxSize, kPreviewBoxSize);
    paintBox_->setMouseTracking(true);
    paintBox_->installEventFilter(this);
    paintBox_->setContextMenuPolicy(Qt::DefaultContextMenu);

    menu_ = new QMenu(this);
    QMenu* print = menu_->addMenu(QString::fromUtf8("Печать"));
    colourAction_ = print->addAction(QString::fromUtf8("Цветная"));
    blackWhiteAction_ = print->addAction(QString::fromUtf8("Чернобелая"));
    colourAction_->setCheckable(true);
    blackWhiteAction_->setCheckable(true);
    menu_->addSeparator();
    saveAction_ = menu_->addAction(QString::fromUtf8("Сохранить по умолчанию"));
    connect(colourAction_, &QAction::triggered, this, [this] { SetColourPrinting(true); });
    connect(blackWhiteAction_, &QAction::triggered, this, [this] { SetColourPrinting(false); });
    connect(saveAction_, &QAction::triggered, this, [this] { SaveDefaults(); });

    auto* orientation = new QGroupBox(QString::fromUtf8("Ориентация"), this);
    portrait_ = new QRadioButton(QString::fromUtf8("Книжная"), orientation);
    landscapeButton_ = new QRadioButton(QString::fromUtf8("Альбомная"), orientation);
    portrait_->setChecked(true);
    auto* orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscapeButton_);
    // Landscape is read from the radio button, the offsets are reclamped to the new page shape,
    // and the edits and preview follow. The lambda is connected only to the portrait button, whose
    // toggled signal fires for either choice.
    auto orientationChanged = [this] {
        offsets_.SetLandscape(landscapeButton_->isChecked());
        offsets_.GetOffsetX();
        offsets_.GetOffsetY();
        ShowOffsets();
        Repaint();
    };
    connect(portrait_, &QRadioButton::toggled, this, orientationChanged);

    leftEdit_ = new QSpinBox(this);
    topEdit_ = new QSpinBox(this);
    for (QSpinBox* edit : {leftEdit_, topEdit_})
        edit->setRange(0, 9999);
    // The spin box value is turned into a delta from the stored offset. Changes that ShowOffsets
    // makes itself are ignored, so setting a value never feeds back into Move.
    connect(leftEdit_, &QSpinBox::valueChanged, this, [this](int v) {
        if (showingValues_)
            return;
        if (offsets_.Move(v - offsets_.RawLeft(), 0))
            Repaint();
    });
    connect(topEdit_, &QSpinBox::valueChanged, this, [this](int v) {
        if (showingValues_)
            return;
        if (offsets_.Move(0, v - offsets_.RawTop()))
            Repaint();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* edits = new QVBoxLayout;
    edits->addWidget(orientation);
    edits->addWidget(new QLabel(QString::fromUtf8("Отступ слева"), this));
    edits->addWidget(leftEdit_);
    edits->addWidget(new QLabel(QString::fromUtf8("Отступ сверху"), this));
    edits->addWidget(topEdit_);
    edits->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(paintBox_);
    row->addLayout(edits);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // From the settings.
    SetColourPrinting(settings.colourPrinting != 0);
    // Settings are applied first, then the page is measured, then the offsets are clamped;
    // clamping before MeasurePage would use an unmeasured page.
    offsets_.SetOffsets(settings.pageLeft, settings.pageTop);
    offsets_.SetLandscape(settings.landscape != 0);
    printer_.setPageOrientation(offsets_.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    offsets_.SetMinimumExtent(100);
    MeasurePage();
    offsets_.GetOffsetX();
    offsets_.GetOffsetY();
    ShowOffsets();
}

// Stores the printable area in printer pixels as a portrait page. A landscape paint rect of 6800 x
// 4800 becomes a 4800 x 6800 page.
void TParamPage::MeasurePage()
{
    // The maxima are defined on a portrait page.
    const QRect page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const int w = std::min(page.width(), page.height());
    const int h = std::max(page.width(), page.height());
    const bool portraitNow = printer_.pageLayout().orientation() == QPageLayout::Portrait;
    offsets_.SetPortraitPage(portraitNow ? page.width() : w, portraitNow ? page.height() : h);
}

// Re-measures first, because the printer's page size or orientation may have changed since the
// last measurement.
int TParamPage::GetOffsetX()
{
    MeasurePage();
    return offsets_.GetOffsetX();
}

int TParamPage::GetOffsetY()
{
    MeasurePage();
    return offsets_.GetOffsetY();
}

void TParamPage::SetColourPrinting(bool colour)
{
    colour_ = colour;
    colourAction_->setChecked(colour);
    blackWhiteAction_->setChecked(!colour);
}

// The flag stays set while the widgets are updated, so the spin box slots skip the valueChanged
// signals this raises.
void TParamPage::ShowOffsets()
{
    showingValues_ = true;
    leftEdit_->setValue(offsets_.RawLeft());
    topEdit_->setValue(offsets_.RawTop());
    portrait_->setChecked(!offsets_.Landscape());
    landscapeButton_->setChecked(offsets_.Landscape());
    showingValues_ = false;
}

// Also refreshes the edits, so a drag in the preview shows its values in the spin boxes.
void TParamPage::Repaint()
{
    ShowOffsets();
    paintBox_->update();
}

// While the dialog runs, the printer is kept in portrait and the landscape choice lives only in
// the offsets. On accept the printer takes the chosen orientation; otherwise it gets back the
// orientation it had before. The offsets are not rolled back. The answer callback decides
// acceptance; ExecutePageSetup passes one that runs exec().
bool TParamPage::RunPageSetup(int minimumExtent, const std::function<bool(TParamPage&)>& answer)
{
    offsets_.SetMinimumExtent(minimumExtent);
    const QPageLayout::Orientation before = printer_.pageLayout().orientation();
    offsets_.SetLandscape(before == QPageLayout::Landscape);
    printer_.setPageOrientation(QPageLayout::Portrait);
    MeasurePage();
    offsets_.GetOffsetX();
    offsets_.GetOffsetY();
    ShowOffsets();
    const bool accepted = answer(*this);
    if (accepted) {
        printer_.setPageOrientation(offsets_.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    } else {
        printer_.setPageOrientation(before);
    }
    return accepted;
}

bool TParamPage::ExecutePageSetup(int minimumExtent, QWidget* opener)
{
    // The dialog lives with the main window between uses; while it shows it
    // belongs to the window that opened it, and closing it hands that window
    // the focus back instead of raising the main window over it.
    QWidget* const keeper = parentWidget();
    QWidget* const owner = opener != nullptr ? opener->window() : keeper;
    // Passing windowFlags() keeps the dialog a top-level window, since setParent otherwise resets
    // its flags.
    if (owner != keeper)
        setParent(owner, windowFlags());
    const bool accepted =
        RunPageSetup(minimumExtent, [](TParamPage& dialog) { return dialog.exec() == QDialog::Accepted; });
    if (owner != keeper)
        setParent(keeper, windowFlags());
    if (opener != nullptr && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    return accepted;
}

// Offsets are reclamped against a freshly measured page before they are narrowed to 16 bits. Only
// the in-memory settings object changes here.
void TParamPage::SaveDefaults()
{
    settings_.pageLeft = static_cast<std::int16_t>(GetOffsetX());
    settings_.pageTop = static_cast<std::int16_t>(GetOffsetY());
    settings_.landscape = offsets_.Landscape() ? 1 : 0;
    settings_.colourPrinting = colourAction_->isChecked() ? 1 : 0;
}

void TParamPage::showEvent(QShowEvent* event)
{
    // Centres the dialog on the primary screen each time it is shown, if there is one.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

// The long side is always 157 pixels, and the short side keeps the printer page's aspect. For 4800
// x 6800: Round(4800 * 157 / 6800) = 111, centred at (49, 26). A landscape choice swaps the sides.
// Sizes are floored at 1 to avoid dividing by zero.
QRect TParamPage::PreviewPage() const
{
    QRect printerPage = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const int pw = std::max(printerPage.width(), 1), ph = std::max(printerPage.height(), 1);
    const int longSide = Round(0.75 * kPreviewBoxSize);
    const int shortSide = Round(static_cast<double>(std::min(pw, ph)) * longSide / std::max(pw, ph));
    int w = shortSide, h = longSide;
    if (pw > ph)
        std::swap(w, h);
    if (offsets_.Landscape())
        std::swap(w, h);
    return QRect((kPreviewBoxSize - w) / 2, (kPreviewBoxSize - h) / 2, w, h);
}

// Maps offsets from printer pixels to preview pixels using the ratio of the short sides. With 111
// / 4800 and a left offset of 480, Round(11.1) + 49 gives x = 60.
QPoint TParamPage::PreviewPosition() const
{
    const QRect page = PreviewPage();
    const QRect printerPage = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const double scale = static_cast<double>(std::min(page.width(), page.height())) /
                         std::max(1, std::min(printerPage.width(), printerPage.height()));
    return {Round(offsets_.RawLeft() * scale) + page.left(), Round(offsets_.RawTop() * scale) + page.top()};
}

void TParamPage::PaintPreview(QWidget* box)
{
    QPainter p(box);
    const QRect page = PreviewPage();
    // The shadow is drawn 10 pixels down and right before the page, which covers all of it but
    // that offset strip.
    p.fillRect(page.translated(10, 10), box->palette().color(QPalette::Shadow));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Shrunk by one pixel, because a pen-drawn rectangle covers one pixel more than its size.
    p.drawRect(page.adjusted(0, 0, -1, -1));
    const QPoint at = PreviewPosition();
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::CustomDashLine);
    dotted.setDashPattern({1, 2}); // every third pixel set
    p.setPen(dotted);
    // The two guide lines start one pixel past their crossing point and stop 3 pixels short of the
    // page's right and bottom edges.
    p.drawLine(at.x(), at.y() + 1, at.x(), page.bottom() - 3);
    p.drawLine(at.x() + 1, at.y(), page.right() - 3, at.y());
}

// The corner test comes first: within 2 pixels of the crossing moves both offsets. Otherwise the
// cursor must be within 1 pixel of a line, anywhere along the box, to move a single offset.
TParamPage::DragMode TParamPage::CursorAt(QPoint at) const
{
    const QPoint line = PreviewPosition();
    const int dx = std::abs(at.x() - line.x());
    const int dy = std::abs(at.y() - line.y());
    if (dx <= 2 && dy <= 2)
        return DragMode::Both;
    if (dx <= 1)
        return DragMode::Left;
    if (dy <= 1)
        return DragMode::Top;
    return DragMode::None;
}

void TParamPage::BeginDrag(QPoint at)
{
    drag_ = CursorAt(at);
    dragFrom_ = at;
}

void TParamPage::DragTo(QPoint to)
{
    if (drag_ == DragMode::None)
        return;
    // Only the axis the drag grabbed moves. The delta is measured from the last mouse event, not
    // from the press.
    const int dx = drag_ == DragMode::Top ? 0 : (to.x() - dragFrom_.x()) * kDragFactor;
    const int dy = drag_ == DragMode::Left ? 0 : (to.y() - dragFrom_.y()) * kDragFactor;
    // The anchor advances even when Move refuses the step, so motion past a page limit is dropped
    // rather than stored up.
    dragFrom_ = to;
    if (offsets_.Move(dx, dy))
        Repaint();
}

void TParamPage::EndDrag()
{
    drag_ = DragMode::None;
}

// The filter does all painting and mouse handling for the preview box and returns true so the
// plain widget does nothing more.
bool TParamPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != paintBox_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        PaintPreview(paintBox_);
        return true;
    // Mouse tracking delivers moves with no button held; these only change the cursor shape to
    // show what a press would drag.
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (drag_ != DragMode::None) {
            DragTo(at);
        } else {
            switch (CursorAt(at)) {
            case DragMode::Left:
                paintBox_->setCursor(Qt::SizeHorCursor);
                break;
            case DragMode::Top:
                paintBox_->setCursor(Qt::SizeVerCursor);
                break;
            case DragMode::Both:
                paintBox_->setCursor(Qt::SizeFDiagCursor);
                break;
            case DragMode::None:
                paintBox_->unsetCursor();
                break;
            }
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            BeginDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return true;
    // Any button's release ends a drag, though only the left button starts one.
    case QEvent::MouseButtonRelease:
        EndDrag();
        return true;
    case QEvent::ContextMenu:
        menu_->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace viewer
