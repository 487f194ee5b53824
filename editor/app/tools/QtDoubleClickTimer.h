// The double-click wait of the drawing tools on a single-shot Qt timer: the press waits while
// the event loop goes on, so a second press can arrive.
#pragma once

#include "editor/model/document/DoubleClickTimer.h"

#include <QObject>
#include <QTimer>

namespace tevra::app {

class QtDoubleClickTimer : public model::DoubleClickTimer {
public:
    explicit QtDoubleClickTimer(QObject* parent = nullptr);
    void start(int milliseconds, std::function<void()> timeout) override;
    void stop() override;
    bool isActive() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> timeout_;
};

} // namespace tevra::app
