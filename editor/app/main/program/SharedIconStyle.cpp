// The application's style with the tool bar arrows and title bar buttons made once.
#include "editor/app/main/program/SharedIconStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace tevra::app {

SharedIconStyle::SharedIconStyle(QStyle* base) : QProxyStyle(base) {}

bool SharedIconStyle::IsShared(StandardPixmap standardIcon)
{
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
    case SP_TitleBarMenuButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
    case SP_TitleBarNormalButton:
    case SP_TitleBarShadeButton:
    case SP_TitleBarUnshadeButton:
    case SP_TitleBarContextHelpButton:
        return true;
    default:
        return false;
    }
}

QIcon SharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (!IsShared(standardIcon)) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    const Qt::LayoutDirection direction = option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    const std::pair<int, int> key(static_cast<int>(standardIcon), static_cast<int>(direction));
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        found = icons_.emplace(key, QProxyStyle::standardIcon(standardIcon, option, widget)).first;
    }
    return found->second;
}

void InstallSharedIconStyle()
{
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base == nullptr) {
        return; // a style the factory does not know: the application keeps its own
    }
    QApplication::setStyle(new SharedIconStyle(base));
}

} // namespace tevra::app
