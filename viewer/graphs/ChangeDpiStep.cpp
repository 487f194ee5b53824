// The resolution and scroll step dialog (see ChangeDpiStep.h).
#include "ChangeDpiStep.h"

#include "GraphForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace viewer {

namespace {

// Bounds of the track bar and of the values SetDotsPerInch accepts.
constexpr int kLowestDpi = 1;
constexpr int kHighestDpi = 2000;

// The button is owned by the parent widget, which deletes it.
QToolButton* Arrow(Qt::ArrowType type, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    return button;
}

} // namespace

TChangeDpiStep::TChangeDpiStep(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(" ");
    trackBar_ = new QSlider(Qt::Horizontal, this);
    trackBar_->setRange(kLowestDpi, kHighestDpi);
    trackBar_->setFocusPolicy(Qt::NoFocus); // entering the track bar gives the focus away
    dpiLabel_ = new QLabel(this);
    stepLabel_ = new QLabel(this);
    dpiUp_ = Arrow(Qt::UpArrow, this);
    dpiDown_ = Arrow(Qt::DownArrow, this);
    stepUp_ = Arrow(Qt::UpArrow, this);
    stepDown_ = Arrow(Qt::DownArrow, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Разрешение:"), this), 0, 0);
    layout->addWidget(dpiLabel_, 0, 1);
    layout->addWidget(dpiUp_, 0, 2);
    layout->addWidget(dpiDown_, 0, 3);
    layout->addWidget(trackBar_, 1, 0, 1, 4);
    layout->addWidget(new QLabel(QString::fromUtf8("Шаг смешения графика:"), this), 2, 0);
    layout->addWidget(stepLabel_, 2, 1);
    layout->addWidget(stepUp_, 2, 2);
    layout->addWidget(stepDown_, 2, 3);

    // Setting the slider from SetDotsPerInch raises valueChanged again. The value == dotsPerInch_
    // check in SetDotsPerInch ends that loop.
    connect(trackBar_, &QSlider::valueChanged, this, [this](int v) { SetDotsPerInch(v); });
    connect(dpiUp_, &QToolButton::clicked, this, [this] { SetDotsPerInch(dotsPerInch_ + 1); });
    connect(dpiDown_, &QToolButton::clicked, this, [this] { SetDotsPerInch(dotsPerInch_ - 1); });
    // The byte cast wraps: 255 + 1 gives 0 and 0 - 1 gives 255.
    connect(stepUp_, &QToolButton::clicked, this, [this] { SetStep(static_cast<std::uint8_t>(step_ + 1)); });
    connect(stepDown_, &QToolButton::clicked, this, [this] { SetStep(static_cast<std::uint8_t>(step_ - 1)); });

    // Initial values are set while target_ is null, so no graph is told about them.
    dotsPerInch_ = trackBar_->minimum();
    step_ = 20;
    trackBar_->setValue(dotsPerInch_);
    dpiLabel_->setNum(dotsPerInch_);
    stepLabel_->setNum(step_);
}

void TChangeDpiStep::SetDotsPerInch(int value)
{
    // Values out of 1..2000 are ignored, so the arrows do nothing at either end. An unchanged
    // value is also ignored.
    if (value < kLowestDpi || value > kHighestDpi || value == dotsPerInch_)
        return;
    dotsPerInch_ = value;
    dpiLabel_->setNum(value);
    trackBar_->setValue(value);
    // target_ is set only during RunFor, so only then does a change reach a graph window.
    if (target_ != nullptr)
        target_->SetGraphDpi(value);
}

void TChangeDpiStep::SetStep(std::uint8_t value)
{
    if (value == step_)
        return;
    step_ = value;
    stepLabel_->setNum(static_cast<int>(value));
}

std::uint8_t TChangeDpiStep::RunFor(TGraphForm* target, int dotsPerInch, std::uint8_t step,
                                    const std::function<void()>& whileShown)
{
    target_ = target;
    // The window's current resolution goes to the window again only if it differs from the
    // dialog's; an equal value returns early.
    SetDotsPerInch(dotsPerInch);
    SetStep(step);
    whileShown();
    // Cleared so that later changes to the dialog do not reach the window.
    target_ = nullptr;
    return step_;
}

std::uint8_t TChangeDpiStep::ShowFor(TGraphForm* target, int dotsPerInch, std::uint8_t step)
{
    return RunFor(target, dotsPerInch, step, [this] { exec(); });
}

} // namespace viewer
