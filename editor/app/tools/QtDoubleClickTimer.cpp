// The Qt timer of the double-click wait.
#include "editor/app/tools/QtDoubleClickTimer.h"

namespace tevra::app {

QtDoubleClickTimer::QtDoubleClickTimer(QObject* parent) : timer_(parent)
{
    // Named, so that the window's timer is found among its objects as its other parts are.
    timer_.setObjectName(QStringLiteral("doubleClickTimer"));
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto run = std::move(timeout_);
        timeout_ = nullptr;
        if (run)
            run();
    });
}

void QtDoubleClickTimer::start(int milliseconds, std::function<void()> timeout)
{
    timeout_ = std::move(timeout);
    timer_.start(milliseconds);
}

void QtDoubleClickTimer::stop()
{
    timer_.stop();
    timeout_ = nullptr;
}

} // namespace tevra::app
