// The way search's progress dialog (see WaySearchProgress.h).
#include "WaySearchProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include <cmath>

namespace viewer {

WaySearchProgress::WaySearchProgress(QWidget* owner, std::function<bool()> stopRequested)
    : owner_(owner), stopRequested_(std::move(stopRequested))
{
    // The delay before the dialog appears counts from the construction, so the observer should be
    // made when the search starts.
    clock_.start();
}

WaySearchProgress::~WaySearchProgress() = default;

bool WaySearchProgress::Progress(std::size_t waysFound, double doneFraction)
{
    // The dialog is made on the first report after 300 ms, unless the search is already done.
    if (!dialog_ && clock_.elapsed() >= kShowAfterMs && doneFraction < 1.0) {
        dialog_ = std::make_unique<QProgressDialog>("Поиск путей...", "Отмена", 0, kRange, owner_);
        dialog_->setWindowTitle("Обзор");
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    if (dialog_) {
        dialog_->setLabelText(QString("Поиск путей... Найдено путей: %1").arg(waysFound));
        // The fraction maps onto 0..1000; e.g. 0.4567 gives 457.
        dialog_->setValue(static_cast<int>(std::lround(doneFraction * kRange)));
        // Handing out events here keeps the windows painting and lets a click on Отмена arrive
        // while the search holds the main thread.
        QApplication::processEvents();
        if (dialog_->wasCanceled())
            cancelled_ = true;
    }
    if (stopRequested_ && stopRequested_())
        cancelled_ = true;
    return !cancelled_;
}

} // namespace viewer
