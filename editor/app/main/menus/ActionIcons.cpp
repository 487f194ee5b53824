// Action pictures: the style's standard icons, and the badges drawn when the program was built.
#include "editor/app/main/menus/ActionIcons.h"

#include "editor/app/main/menus/ActionBadgePixels.h"
#include "editor/app/main/menus/ActionBadges.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <map>
#include <string_view>

namespace tevra::app {

namespace {

// The badge's built pixels as an icon; the pixels are copied once into the icon's pixmap.
QIcon builtBadge(const ActionBadgePixels& badge)
{
    const QImage image(reinterpret_cast<const uchar*>(badge.argb), kActionBadgeSize, kActionBadgeSize,
                       QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QIcon ActionIcon(const std::string& name)
{
    static const std::map<std::string, QStyle::StandardPixmap> standard = {
        {"mnNewScheme", QStyle::SP_FileIcon},       {"mnOpenScheme", QStyle::SP_DialogOpenButton},
        {"acStdSave", QStyle::SP_DialogSaveButton}, {"acTevraOpen", QStyle::SP_FileDialogContentsView},
        {"acUndo", QStyle::SP_ArrowBack},           {"acRedo", QStyle::SP_ArrowForward},
        {"acRefresh", QStyle::SP_BrowserReload},    {"acDelete", QStyle::SP_TrashIcon},
    };
    if (const auto found = standard.find(name); found != standard.end()) {
        return QApplication::style()->standardIcon(found->second);
    }
    for (const ActionBadgePixels& badge : BuiltActionBadges()) {
        if (name == badge.action) {
            return builtBadge(badge);
        }
    }
    return {};
}

} // namespace tevra::app
