#include "ProgramEmblem.h"

#include <QApplication>
#include <QStyle>

namespace viewer {

QPixmap ProgramEmblem()
{
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64);
}

} // namespace viewer
