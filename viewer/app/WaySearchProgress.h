// Shows a running way search in a progress dialog with a cancel button and
// keeps the windows answering while the search runs on the main thread.
#pragma once

#include "viewer/network/Way.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace viewer {

class WaySearchProgress : public WaySearchObserver {
public:
    // The dialog appears only when the search takes longer than a moment.
    static constexpr int kShowAfterMs = 300;
    static constexpr int kRange = 1000;

    // `stopRequested` is asked with every report; true stops the search as
    // the cancel button does.
    WaySearchProgress(QWidget* owner, std::function<bool()> stopRequested = {});
    ~WaySearchProgress() override;

    bool Progress(std::size_t waysFound, double doneFraction) override;
    // The dialog while it exists (for tests that press its cancel button).
    QProgressDialog* Dialog() const { return dialog_.get(); }

private:
    QWidget* owner_;
    std::function<bool()> stopRequested_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    bool cancelled_ = false;
};

} // namespace viewer
