// The grid dialog: its controls, their handlers and the OK path that records the change.
#include "ScalesDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "gui/widgets/DBevel.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace tevra::app {

using model::DScaleParams;

TfrmScales::TfrmScales(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Сетка"));
    gui::MakeFixedDialog(*this);
    buildControls();
}

// The default modal runner: it reports true only when the dialog was accepted with OK.
bool TfrmScales::runExec(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void TfrmScales::buildControls()
{
    dBevel1_ = new DBevel(this);
    dBevel1_->setKwCtl3D(obs3d);

    QFont bold = font();
    bold.setBold(true);
    QFont boldUnderlined = bold;
    boldUnderlined.setUnderline(true);

    label5_ = new QLabel(QStringLiteral("Приближение"), this);
    label5_->setFont(bold);
    sbApproximation_ = new QScrollBar(Qt::Horizontal, this);
    lblApproximation_ = new QLabel(this);
    lblApproximation_->setFont(bold);
    lblApproximation_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbScales_ = new QComboBox(this);
    cbShowGrid_ = new QCheckBox(QStringLiteral("Показывать сетку"), this);
    checkBox1_ = new QCheckBox(QStringLiteral("Выравнивание по сетке"), this);
    // This check box is disabled, but it is still connected to the same handler as the grid check
    // box.
    checkBox1_->setEnabled(false);
    label1_ = new QLabel(QStringLiteral("Шаг сетки, мм"), this);
    label1_->setFont(boldUnderlined);
    label3_ = new QLabel(QStringLiteral("по оси Х"), this);
    label4_ = new QLabel(QStringLiteral("по оси Y"), this);
    spdXSize_ = new QSpinBox(this);
    spdYSize_ = new QSpinBox(this);
    bitBtn1_ = new QPushButton(QStringLiteral("OK"), this);
    bitBtn1_->setDefault(true);
    bitBtn2_ = new QPushButton(QStringLiteral("Отмена"), this);

    // What FormCreate does: the scroll bar spans the denominators of the first and last scale.
    sbApproximation_->setRange(model::scaleDenominator(model::ScaleFactors.front()),
                               model::scaleDenominator(model::ScaleFactors.back()));
    for (std::string_view name : model::ScaleNames)
        cmbScales_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // Up to 13 scales show in the drop-down before it scrolls.
    cmbScales_->setMaxVisibleItems(13);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(label5_, 0, 0);
    layout->addWidget(lblApproximation_, 0, 1);
    layout->addWidget(sbApproximation_, 1, 0, 1, 2);
    layout->addWidget(cmbScales_, 2, 0, 1, 2);
    layout->addWidget(cbShowGrid_, 3, 0, 1, 2);
    layout->addWidget(checkBox1_, 4, 0, 1, 2);
    layout->addWidget(label1_, 5, 0, 1, 2);
    layout->addWidget(label3_, 6, 0);
    layout->addWidget(spdXSize_, 6, 1);
    layout->addWidget(label4_, 7, 0);
    layout->addWidget(spdYSize_, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bitBtn1_);
    buttons->addWidget(bitBtn2_);
    layout->addLayout(buttons, 8, 0, 1, 2);

    // Every handler edits only workScale_. The window's scale changes only when Execute reaches
    // its OK path.
    connect(sbApproximation_, &QScrollBar::valueChanged, this, &TfrmScales::sbApproximationChange);
    connect(cmbScales_, &QComboBox::currentIndexChanged, this, &TfrmScales::cmbScalesChange);
    connect(cbShowGrid_, &QCheckBox::toggled, this, &TfrmScales::cbShowGridClick);
    connect(checkBox1_, &QCheckBox::toggled, this, &TfrmScales::cbShowGridClick);
    connect(spdXSize_, &QSpinBox::valueChanged, this, &TfrmScales::spdXSizeChange);
    connect(spdYSize_, &QSpinBox::valueChanged, this, &TfrmScales::spdYSizeChange);
    connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmScales::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // On each resize the bevel is stretched over the whole dialog and sent behind the other
    // controls.
    dBevel1_->setGeometry(rect());
    dBevel1_->lower();
}

bool TfrmScales::Execute(model::DShape& window, const ModalRunner& runModal)
{
    // window_ must be set before LoadControls, because the handlers it triggers call RecalcLimits,
    // which does nothing while window_ is null.
    window_ = &window;
    workScale_ = window.view().scale();
    cbShowGrid_->setChecked(workScale_.GridRequested != 0);
    {
        const QSignalBlocker blocker(cmbScales_);
        // Signals are blocked so that clearing the selection does not run cmbScalesChange; no
        // scale is preselected.
        cmbScales_->setCurrentIndex(-1);
    }
    LoadControls(workScale_);

    // If the dialog is cancelled, the view keeps its scale and the edits in workScale_ are
    // discarded.
    if (!runModal(*this))
        return false;

    const DScaleParams before = window.view().scale();
    workScale_.RequestedStepX = spdXSize_->value();
    workScale_.RequestedStepY = spdYSize_->value();
    workScale_.GridRequested = cbShowGrid_->isChecked() ? 1 : 0;
    model::ComputeScaleRecord(workScale_, window.view().screenWidth(), window.view().screenHeight(),
                              window.view().pixelsPerMmX(), window.view().pixelsPerMmY());
    // The change is recorded with the old record taken before the assignment below, so it holds
    // the scale in effect before OK.
    window.host().addScaleChange(before, workScale_);
    window.view().scale() = workScale_;
    window.host().applyScale();
    return true;
}

void TfrmScales::spdXSizeChange(int value)
{
    // Only the step in effect changes here. The requested steps are taken from the spin boxes when
    // OK is pressed.
    workScale_.StepX = value;
}

void TfrmScales::spdYSizeChange(int value)
{
    workScale_.StepY = value;
}

void TfrmScales::loadStep(QSpinBox* spin, int32_t minimum, int32_t maximum, int32_t value)
{
    {
        // Signals are blocked so that setting the range and value does not run the change handler.
        // The maximum is raised to the minimum when it is lower: with minimum 5 and maximum 3, the
        // range becomes 5..5 and the value is clamped to 5, while the tooltip still shows 3.
        const QSignalBlocker blocker(spin);
        spin->setRange(minimum, std::max(minimum, maximum));
        spin->setValue(value);
        spin->setToolTip(QStringLiteral("Минимальный размер %1, максимальный размер %2").arg(minimum).arg(maximum));
    }
    // As the change handler would: the step in effect is what the spin edit shows.
    (spin == spdXSize_ ? workScale_.StepX : workScale_.StepY) = spin->value();
}

void TfrmScales::LoadControls(const DScaleParams& record)
{
    // Setting the scroll bar and the check box runs their handlers, which may update the record
    // (the working record is often the one passed); the steps are read after them.
    sbApproximation_->setValue(static_cast<int>(std::nearbyint(1.0 / record.Zoom)));
    cbShowGrid_->setChecked(record.GridShown != 0);
    // A copy is taken because the record is often workScale_, and the first loadStep writes
    // workScale_.StepX. The Y values are read from the copy, before any write.
    const DScaleParams values = record;
    loadStep(spdXSize_, values.MinStepX, values.MaxStepX, values.StepX);
    loadStep(spdYSize_, values.MinStepY, values.MaxStepY, values.StepY);
}

void TfrmScales::RecalcLimits(DScaleParams& record)
{
    // This does nothing before Execute has set the window.
    if (!window_)
        return;
    model::RecalcScaleLimits(record, window_->view().screenWidth(), window_->view().screenHeight(),
                             window_->view().pixelsPerMmX(), window_->view().pixelsPerMmY());
}

void TfrmScales::sbApproximationChange(int position)
{
    // A position of p means a scale of 1:p. For example, 500 gives the label "1: 500" and a Zoom
    // of 0.002.
    lblApproximation_->setText(QStringLiteral("1: %1").arg(position));
    workScale_.Zoom = 1.0 / position;
    RecalcLimits(workScale_);
    // LoadControls sets the scroll bar to the same position again. QScrollBar emits valueChanged
    // only on a change, so this handler does not run again.
    LoadControls(workScale_);
}

void TfrmScales::cmbScalesChange(int index)
{
    // Index -1, set by Execute when it clears the combo box, falls outside the range and is
    // ignored.
    if (index < 0 || index >= model::kScaleCount)
        return;
    // This moves the scroll bar to the chosen scale's denominator, which runs
    // sbApproximationChange only if the position changes.
    sbApproximation_->setValue(model::scaleDenominator(model::ScaleFactors[static_cast<size_t>(index)]));
}

void TfrmScales::cbShowGridClick()
{
    // Both check boxes call this handler, but only the grid check box's state is read.
    workScale_.GridShown = cbShowGrid_->isChecked() ? 1 : 0;
    RecalcLimits(workScale_);
    LoadControls(workScale_);
}

} // namespace tevra::app
