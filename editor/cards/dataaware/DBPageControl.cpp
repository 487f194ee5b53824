// The page control with a refusable page change. The tab bar hands every change the user asks
// for to the control before it happens.
#include "editor/cards/dataaware/DBPageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace tevra::cards {

namespace {

// Routes every page change the user starts through DBPageControl::requestPage, so the OnChanging
// handler can refuse it. AskingTabBar replaces the control's tab bar and takes over left clicks on
// another tab and the Left/Right arrow keys, while the control itself handles Ctrl+Tab and
// Ctrl+Shift+Tab. All of these end in requestPage, which checks the index, asks OnChanging and
// only then calls setCurrentIndex. The tab bar drops wheel events instead of switching tabs.
class AskingTabBar : public QTabBar {
public:
    explicit AskingTabBar(DBPageControl& owner) : owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        int index = tabAt(event->position().toPoint());
        // A click on the current tab, on empty space or with another button keeps the default
        // handling.
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex()) {
            owner_.requestPage(index);
            event->accept();
            return;
        }
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0) {
            int index = currentIndex() + step;
            // At the first or last tab the arrow is still accepted, so the base bar does not move
            // on its own.
            if (index >= 0 && index < count())
                owner_.requestPage(index);
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    DBPageControl& owner_;
};

} // namespace

DBPageControl::DBPageControl(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new AskingTabBar(*this));
}

bool DBPageControl::requestPage(int index)
{
    if (index == currentIndex())
        return true;
    if (index < 0 || index >= count())
        return false;
    if (OnChanging && !OnChanging())
        return false;
    setCurrentIndex(index);
    return true;
}

void DBPageControl::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Backtab or Shift steps back, wrapping around: with 3 pages, on page 0, (0 - 1 + 3) % 3 =
        // 2.
        int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        requestPage((currentIndex() + step + count()) % count());
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

} // namespace tevra::cards
