// Fixed dialogs (see FixedDialog.h).
#include "gui/qtsupport/FixedDialog.h"

#include <QDialog>
#include <QLayout>

namespace tevra::gui {

void MakeFixedDialog(QDialog& dialog)
{
    // CustomizeWindowHint: only the buttons named here, not the platform's default set.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void FixDialogSize(QDialog& dialog)
{
    if (QLayout* layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog.setFixedSize(dialog.size());
}

} // namespace tevra::gui
