// The work area dialog.
#include "editor/app/measure/WorkAreaDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/common/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tevra::app {

namespace {

// The preview size. WorkAreaPixel maps the whole −kWorkAreaLimit..kWorkAreaLimit range across
// these pixels.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 180;

int32_t metres(int64_t worldUnits)
{
    // World units are millimetres. nearbyint in the default rounding mode rounds halves to even,
    // so 12499 gives 12 and 12500 gives 12.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(worldUnits) / 1000.0));
}

QSpinBox* readOnlySpin(QWidget* parent)
{
    // The spin boxes only display values; the track bars are what the user moves.
    auto* spin = new QSpinBox(parent);
    spin->setReadOnly(true);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setRange(-kWorkAreaLimit, kWorkAreaLimit);
    return spin;
}

QSlider* trackBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QSlider(orientation, parent);
    bar->setRange(-kWorkAreaLimit, kWorkAreaLimit);
    bar->setFocusPolicy(Qt::NoFocus); // entering a trackbar leaves no active control
    return bar;
}

// Narrows both controls to [minimum, maximum]. The bar is re-set to its old position with its
// signals blocked, so any clamping does not reach trackBarChanged. The spin box's own setRange
// clamps it the same way, so both end in step without a signal.
void setLimits(QSpinBox* spin, QSlider* bar, int minimum, int maximum)
{
    spin->setRange(minimum, maximum);
    const int position = bar->value();
    const QSignalBlocker block(bar);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
}

} // namespace

WorkAreaBounds BoundsInMetres(const model::DShapeExtents& extents)
{
    // Horizontal min and max become left and right; vertical min and max become top and bottom.
    return {metres(extents.horizontalMin), metres(extents.horizontalMax), metres(extents.verticalMin),
            metres(extents.verticalMax)};
}

int WorkAreaPixel(int32_t value, int size)
{
    // The mapping is linear from −kWorkAreaLimit..kWorkAreaLimit onto 0..size, so 0 lands in the
    // middle. For size 240, value 0 gives 120 and kWorkAreaLimit gives 240.
    return static_cast<int>(std::nearbyint(static_cast<double>(size) * (value + static_cast<double>(kWorkAreaLimit)) /
                                           (2.0 * kWorkAreaLimit)));
}

TfrmShapeExtent::TfrmShapeExtent(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShapeExtent"));
    setWindowTitle(QStringLiteral("Рабочая область"));
    gui::MakeFixedDialog(*this);
    auto* layout = new QGridLayout(this);
    auto* horizontal = new QGroupBox(QStringLiteral(" Протяженность по горизонтали "), this);
    auto* hGrid = new QGridLayout(horizontal);
    speHorzMin_ = readOnlySpin(horizontal);
    speHorzMax_ = readOnlySpin(horizontal);
    horzMin_ = trackBar(Qt::Horizontal, horizontal);
    horzMax_ = trackBar(Qt::Horizontal, horizontal);
    hGrid->addWidget(new QLabel(QStringLiteral("Левая координата, м"), horizontal), 0, 0);
    hGrid->addWidget(speHorzMin_, 0, 1);
    hGrid->addWidget(horzMin_, 1, 0, 1, 2);
    hGrid->addWidget(new QLabel(QStringLiteral("Правая координата, м"), horizontal), 2, 0);
    hGrid->addWidget(speHorzMax_, 2, 1);
    hGrid->addWidget(horzMax_, 3, 0, 1, 2);
    layout->addWidget(horizontal, 0, 0);

    auto* vertical = new QGroupBox(QStringLiteral(" Протяженность по вертикали "), this);
    auto* vGrid = new QGridLayout(vertical);
    speVertMin_ = readOnlySpin(vertical);
    speVertMax_ = readOnlySpin(vertical);
    vertMin_ = trackBar(Qt::Vertical, vertical);
    vertMax_ = trackBar(Qt::Vertical, vertical);
    vGrid->addWidget(new QLabel(QStringLiteral("Верхняя координата, м"), vertical), 0, 0);
    vGrid->addWidget(speVertMin_, 1, 0);
    vGrid->addWidget(new QLabel(QStringLiteral("Нижняя координата, м"), vertical), 2, 0);
    vGrid->addWidget(speVertMax_, 3, 0);
    vGrid->addWidget(vertMin_, 0, 1, 4, 1);
    vGrid->addWidget(vertMax_, 0, 2, 4, 1);
    layout->addWidget(vertical, 0, 1, 2, 1);

    pboxExtent_ = new QLabel(this);
    pboxExtent_->setObjectName(QStringLiteral("pboxExtent"));
    pboxExtent_->setFrameShape(QFrame::Box);
    // The label is two pixels larger than the picture in each direction, leaving room for the box
    // frame.
    pboxExtent_->setFixedSize(kPictureWidth + 2, kPictureHeight + 2);
    layout->addWidget(pboxExtent_, 1, 0);
    // The picture is redrawn by DrawExtent and copied into pboxExtent_ on every update.
    Picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const std::pair<QSlider*, QSpinBox*> pairs[] = {
        {horzMin_, speHorzMin_}, {horzMax_, speHorzMax_}, {vertMin_, speVertMin_}, {vertMax_, speVertMax_}};
    for (const auto& [bar, spin] : pairs) {
        // Plain local copies are made because structured bindings cannot be captured by a lambda
        // before C++20. Each bar then drives its own spin box.
        QSlider* b = bar;
        QSpinBox* s = spin;
        connect(b, &QSlider::valueChanged, this, [this, b, s] { trackBarChanged(b, s); });
    }
}

void TfrmShapeExtent::trackBarChanged(QSlider* bar, QSpinBox* spin)
{
    // Value changes made by Execute or UpdateLimits are ignored, so their intermediate steps
    // neither copy values nor re-enter UpdateLimits.
    if (loading_)
        return;
    spin->setValue(bar->value());
    UpdateLimits();
}

bool TfrmShapeExtent::Execute(model::DShape& shape, const ModalRunner& run)
{
    // The stored extents become the initial bar positions. The drawn content is computed
    // separately and bounds the bars.
    const WorkAreaBounds extents = BoundsInMetres(shape.extents());
    SchemeEmpty = shape.isEmpty();
    // What the scheme draws on its visible layers, as it is drawn; the extents when nothing is.
    model::DShapeExtents drawn;
    shape.CalcExtent(drawn, 0.0f);
    Content = BoundsInMetres(drawn);
    loading_ = true;
    // The spin boxes are widened to the full range first, so that a narrower range from an earlier
    // run cannot clamp the new values.
    for (QSpinBox* spin : {speHorzMin_, speHorzMax_, speVertMin_, speVertMax_})
        spin->setRange(-kWorkAreaLimit, kWorkAreaLimit);
    if (!SchemeEmpty) {
        // The content is fixed inside the bounds.
        setLimits(speHorzMin_, horzMin_, -kWorkAreaLimit, Content.left);
        setLimits(speHorzMax_, horzMax_, Content.right, kWorkAreaLimit);
        setLimits(speVertMin_, vertMin_, -kWorkAreaLimit, Content.top);
        setLimits(speVertMax_, vertMax_, Content.bottom, kWorkAreaLimit);
    }
    const std::pair<QSlider*, QSpinBox*> values[] = {
        {horzMin_, speHorzMin_}, {horzMax_, speHorzMax_}, {vertMin_, speVertMin_}, {vertMax_, speVertMax_}};
    const int32_t positions[] = {extents.left, extents.right, extents.top, extents.bottom};
    for (int i = 0; i < 4; ++i) {
        values[i].first->setValue(positions[i]);
        // The spin box copies the bar's value after the bar has clamped it. Both show the same
        // number even when the stored extents cut into the content.
        values[i].second->setValue(values[i].first->value());
    }
    // loading_ is cleared before UpdateLimits so that later bar moves are synced again.
    // UpdateLimits then draws the preview and sets the title once.
    loading_ = false;
    UpdateLimits();
    // Only whether OK was pressed is returned; the caller reads the bounds through Chosen().
    return run(*this);
}

WorkAreaBounds TfrmShapeExtent::Chosen() const
{
    // The values are read from the bars, which the spin boxes mirror.
    return {horzMin_->value(), horzMax_->value(), vertMin_->value(), vertMax_->value()};
}

void TfrmShapeExtent::UpdateLimits()
{
    // For an empty scheme, each bar is bounded by its opposite: with right at 100, left ranges
    // over −kWorkAreaLimit..100, so the two never cross. loading_ keeps these range changes from
    // re-entering this method.
    if (SchemeEmpty) {
        // Only the order of the bounds is kept.
        loading_ = true;
        setLimits(speHorzMin_, horzMin_, -kWorkAreaLimit, speHorzMax_->value());
        setLimits(speHorzMax_, horzMax_, speHorzMin_->value(), kWorkAreaLimit);
        setLimits(speVertMin_, vertMin_, -kWorkAreaLimit, speVertMax_->value());
        setLimits(speVertMax_, vertMax_, speVertMin_->value(), kWorkAreaLimit);
        loading_ = false;
    }
    DrawExtent();
    const WorkAreaBounds b = Chosen();
    // The values are widened to 64 bits before subtracting, so the difference of two int32 values
    // cannot overflow. For example, left −100 and right 400 give a width of 500 in the title.
    const int64_t width = std::llabs(static_cast<int64_t>(b.left) - b.right);
    const int64_t length = std::llabs(static_cast<int64_t>(b.top) - b.bottom);
    setWindowTitle(QStringLiteral("Рабочая область - (ширина ") + QString::fromStdString(FormatThousands(width)) +
                   QStringLiteral(" м, длина ") + QString::fromStdString(FormatThousands(length)) +
                   QStringLiteral(" м"));
}

void TfrmShapeExtent::DrawExtent()
{
    const int w = Picture.width();
    const int h = Picture.height();
    Picture.fill(Qt::white);
    QPainter painter(&Picture);
    const QColor shadow = palette().color(QPalette::Dark);
    // A small square at the centre marks value 0, which WorkAreaPixel maps to the middle.
    painter.fillRect(w / 2 - 3, h / 2 - 3, 6, 6, shadow);
    auto rect = [&](const WorkAreaBounds& b) {
        return QRect(QPoint(WorkAreaPixel(b.left, w), WorkAreaPixel(b.top, h)),
                     QPoint(WorkAreaPixel(b.right, w), WorkAreaPixel(b.bottom, h)));
    };
    // The content rectangle is painted with a raster operation, so its pixels are combined with
    // what lies below. Its colour depends on SchemeEmpty.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.fillRect(rect(Content), SchemeEmpty ? QColor(0xFF, 0x88, 0x88) : QColor(0, 0, 0xFF));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(shadow);
    // The chosen bounds are drawn last with a hatched brush, so the content rectangle stays
    // visible through it.
    painter.setBrush(QBrush(QColor(0, 0x80, 0), Qt::DiagCrossPattern));
    painter.drawRect(rect(Chosen()));
    painter.end();
    // painter.end() comes first so that the picture is complete before it is converted and shown.
    pboxExtent_->setPixmap(QPixmap::fromImage(Picture));
}

} // namespace tevra::app
