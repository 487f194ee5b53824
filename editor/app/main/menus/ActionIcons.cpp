// Action pictures: the badges and standard icons made when the program was built.
#include "editor/app/main/menus/ActionIcons.h"

#include "editor/app/main/menus/ActionBadgePixels.h"

#include <QPixmap>

namespace tevra::app {

QIcon ActionIcon(const std::string& name)
{
    QIcon icon;
    for (const ActionPicturePixels& picture : BuiltActionPictures()) {
        if (name == picture.action) {
            const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.width, picture.height,
                               QImage::Format_ARGB32_Premultiplied);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

} // namespace tevra::app
