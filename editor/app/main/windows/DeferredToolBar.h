// A tool bar whose buttons are made when it is first shown: a bar that the mode or the saved
// layout keeps hidden costs nothing while the program starts.
#pragma once

#include <QToolBar>

#include <functional>

namespace tevra::app {

class DeferredToolBar : public QToolBar {
public:
    // `fill` makes the bar's buttons; it runs once, when the bar is first shown or measured.
    DeferredToolBar(const QString& title, QWidget* parent, std::function<void(QToolBar&)> fill);

    // Makes the buttons unless they are made already.
    void EnsureFilled();

    void setVisible(bool visible) override;

private:
    std::function<void(QToolBar&)> fill_;
};

} // namespace tevra::app
