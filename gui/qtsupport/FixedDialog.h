// Dialogs of a fixed size whose title bar offers the system menu and the close
// button only: a card, "О программе". Minimising or maximising such a dialog
// means nothing (it is modal, and its layout is made for its one size), so the
// window manager is told so: no minimise or maximise button, no resizing.
#pragma once

class QDialog;

namespace tevra::gui {

// The window flags of a fixed dialog: a dialog with a title, the system menu
// and the close button, nothing else.
void MakeFixedDialog(QDialog& dialog);

// The dialog's size fixed at its current size; a dialog with a layout keeps the
// size its layout asks for from then on.
void FixDialogSize(QDialog& dialog);

} // namespace tevra::gui
