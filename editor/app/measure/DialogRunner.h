// How the measurement dialogs run modally: `exec` on the screen; tests pass a runner that fills in
// the controls and presses the buttons instead.
#pragma once

#include <QDialog>

#include <functional>

namespace tevra::app {

using ModalRunner = std::function<bool(QDialog&)>;

inline bool RunDialogModally(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tevra::app
