// The start-up benchmark's switch (tools/benchmark/startup_benchmark.py). With
// the named environment variable set to anything not empty, the process ends
// once the program's content widget has been painted for the first time:
// exit code 0, without the program's usual end, so that the benchmark times
// the start to the first paint and nothing after it. Without the variable
// nothing changes.
#pragma once

#include <QObject>

#include <functional>

namespace tevra::gui {

class QuitAfterFirstPaint : public QObject {
public:
    // Which widget's paint counts as the program's first paint.
    using ContentTest = std::function<bool(const QObject* painted)>;

    // Watches the application's paint events when `variable` is set; the
    // application object must exist.
    QuitAfterFirstPaint(const char* variable, ContentTest isContent);
    ~QuitAfterFirstPaint() override;

    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ContentTest isContent_;
    bool active_ = false;
};

} // namespace tevra::gui
