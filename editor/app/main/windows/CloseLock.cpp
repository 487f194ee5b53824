// The locked close box: a mark on the MDI child, a style that draws its close buttons greyed,
// and the system menu's close item disabled. The editor window refuses the close itself.
#include "editor/app/main/windows/CloseLock.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace tevra::app {

namespace {

constexpr const char* kCloseLockedProperty = "tevraCloseLocked";

// The MDI child whose buttons a drawing is for: the title bar is drawn for the child itself, the
// buttons at the menu bar's end for the area's current (maximised) child.
const QWidget* windowOfButtons(QStyle::ComplexControl control, const QWidget* widget)
{
    if (control == QStyle::CC_TitleBar)
        return widget;
    if (const auto* area = qobject_cast<const QMdiArea*>(widget))
        return area->currentSubWindow();
    return nullptr;
}

// The name of the style the application's style stands on: its own, or its base's when the
// application's style is a proxy (the program shares the standard icons through one).
QString applicationBaseStyleName()
{
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) {
        style = proxy->baseStyle();
    }
    return style->name();
}

// The application's own style with the close button of a locked window drawn disabled.
class CloseLockStyle : public QProxyStyle {
public:
    explicit CloseLockStyle(QObject* owner) : QProxyStyle(QStyleFactory::create(applicationBaseStyleName()))
    {
        setParent(owner);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const SubControl close = control == CC_TitleBar      ? SC_TitleBarCloseButton
                                 : control == CC_MdiControls ? SC_MdiCloseButton
                                                             : SC_None;
        if (close == SC_None || !(option->subControls & close) || !IsCloseBoxLocked(windowOfButtons(control, widget))) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect button = subControlRect(control, option, close, widget);
        if (const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
            // The title bar lays its buttons out by the window's flags: it is drawn without its
            // close button, whose place shows the disabled one.
            QStyleOptionTitleBar withoutClose(*titleBar);
            withoutClose.subControls &= ~close;
            withoutClose.activeSubControls &= ~close;
            QProxyStyle::drawComplexControl(control, &withoutClose, painter, widget);
        } else {
            // The buttons at the menu bar's end share their width by their number: they are drawn
            // as they are and the close button is drawn over, disabled.
            QStyleOptionComplex still(*option);
            still.activeSubControls &= ~close;
            QProxyStyle::drawComplexControl(control, &still, painter, widget);
            QStyleOptionButton panel;
            panel.QStyleOption::operator=(*option);
            panel.state = (option->state & ~(State_Enabled | State_Sunken | State_MouseOver)) | State_Raised;
            panel.rect = button;
            painter->fillRect(button, option->palette.window());
            drawPrimitive(PE_PanelButtonCommand, &panel, painter, widget);
        }
        standardIcon(SP_TitleBarCloseButton, option, widget)
            .paint(painter, button, Qt::AlignCenter, QIcon::Disabled, QIcon::Off);
    }
};

// The buttons shown at the menu bar's end while a child is maximised are a widget Qt puts there;
// it is given the style that greys the locked child's close button.
void styleMenuBarButtons(QMdiSubWindow& window, QStyle* style)
{
    QWidget* top = window.window();
    if (top == nullptr)
        return;
    for (QWidget* child : top->findChildren<QWidget*>()) {
        if (QByteArray(child->metaObject()->className()) == "QMdi::ControllerWidget" && child->style() != style) {
            child->setStyle(style);
            child->update();
        }
    }
}

void disableSystemMenuClose(QMdiSubWindow& window)
{
    if (QMenu* menu = window.systemMenu()) {
        for (QAction* item : menu->actions()) {
            if (item->shortcut() == QKeySequence(QKeySequence::Close))
                item->setEnabled(false);
        }
    }
}

} // namespace

void LockCloseBox(QMdiSubWindow& window, QWidget& owner)
{
    auto* style = owner.findChild<CloseLockStyle*>();
    if (style == nullptr)
        style = new CloseLockStyle(&owner);
    window.setProperty(kCloseLockedProperty, true);
    if (QWidget* inside = window.widget())
        inside->setProperty(kCloseLockedProperty, true);
    window.setStyle(style);
    disableSystemMenuClose(window);
    styleMenuBarButtons(window, style);
    // Qt makes the menu bar's buttons when the child is maximised and enables the system menu's
    // items again when its state changes.
    QPointer<QMdiSubWindow> guarded(&window);
    QObject::connect(&window, &QMdiSubWindow::windowStateChanged, style, [guarded, style] {
        if (guarded == nullptr)
            return;
        disableSystemMenuClose(*guarded);
        styleMenuBarButtons(*guarded, style);
    });
    window.update();
}

bool IsCloseBoxLocked(const QWidget* window)
{
    return window != nullptr && window->property(kCloseLockedProperty).toBool();
}

} // namespace tevra::app
