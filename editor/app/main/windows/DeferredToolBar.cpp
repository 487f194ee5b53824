// A tool bar whose buttons are made when it is first shown.
#include "editor/app/main/windows/DeferredToolBar.h"

#include <utility>

namespace tevra::app {

DeferredToolBar::DeferredToolBar(const QString& title, QWidget* parent, std::function<void(QToolBar&)> fill)
    : QToolBar(title, parent), fill_(std::move(fill))
{}

void DeferredToolBar::EnsureFilled()
{
    if (fill_) {
        // Taken out first: the buttons are made once, however the filling ends.
        const std::function<void(QToolBar&)> fill = std::exchange(fill_, nullptr);
        fill(*this);
    }
}

void DeferredToolBar::setVisible(bool visible)
{
    if (visible) {
        EnsureFilled();
    }
    QToolBar::setVisible(visible);
}

} // namespace tevra::app
