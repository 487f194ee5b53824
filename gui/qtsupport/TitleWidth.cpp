// Windows as wide as their titles (see TitleWidth.h).
#include "gui/qtsupport/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace tevra::gui {

namespace {

// Beside the title: the icon and the minimise, maximise and close buttons, each about as wide as
// the bar is high, and the margins around them and the title, about three more (openbox's bar left
// a title measured with one more just a few pixels).
constexpr int kTitleBarSquares = 7;
// The bar's height above the text's.
constexpr int kTitleBarPadding = 8;

} // namespace

int TitleBarWidth(const QWidget& window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int square = metrics.height() + kTitleBarPadding;
    return metrics.horizontalAdvance(window.windowTitle()) + kTitleBarSquares * square;
}

void WidenToTitle(QWidget& window)
{
    const QSize wanted = window.sizeHint().expandedTo(window.minimumSize());
    window.resize(std::max(wanted.width(), TitleBarWidth(window)), wanted.height());
}

} // namespace tevra::gui
