// TChangeDpiStep: the dialog for a graph's resolution (dots per inch,
// 1..2000) and its scroll step (one byte, wrapping). A new resolution is
// handed to the graph window at once, so the graph changes while the dialog
// is open.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QSlider;
class QToolButton;

namespace viewer {

class TGraphForm;

class TChangeDpiStep : public QDialog {
public:
    explicit TChangeDpiStep(QWidget* parent = nullptr);

    // Sets the values (which sends the resolution to the window), shows the
    // dialog modally and returns the final step.
    std::uint8_t ShowFor(TGraphForm* target, int dotsPerInch, std::uint8_t step);
    // The same without the modal loop: `whileShown` runs in its place.
    std::uint8_t RunFor(TGraphForm* target, int dotsPerInch, std::uint8_t step,
                        const std::function<void()>& whileShown);

    void SetDotsPerInch(int value);
    void SetStep(std::uint8_t value);
    int DotsPerInch() const { return dotsPerInch_; }
    std::uint8_t Step() const { return step_; }

    QSlider* TrackBar() const { return trackBar_; }
    QToolButton* DpiUp() const { return dpiUp_; }
    QToolButton* StepUp() const { return stepUp_; }
    QToolButton* StepDown() const { return stepDown_; }
    QLabel* StepLabel() const { return stepLabel_; }

private:
    TGraphForm* target_ = nullptr;
    int dotsPerInch_ = 1;
    std::uint8_t step_ = 20;
    QSlider* trackBar_ = nullptr;
    QLabel* dpiLabel_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QToolButton *dpiUp_ = nullptr, *dpiDown_ = nullptr, *stepUp_ = nullptr, *stepDown_ = nullptr;
};

} // namespace viewer
