// Dialogs of a fixed size whose title bar offers the system menu and the close
// button only: a card, "О программе", the editor's dialogs with a dialog border.
// Minimising or maximising such a dialog means nothing (it is modal, and its
// layout is made for its one size), so the window manager is told so: no
// minimise or maximise button, no resizing in either direction.
#pragma once

class QDialog;
class QSize;

namespace tevra::gui {

// The window flags of a fixed dialog (a dialog with a title, the system menu
// and the close button, nothing else) and its size kept (KeepSizeFixed).
void MakeFixedDialog(QDialog& dialog);

// The dialog keeps the size it has when it shows, in both directions: its
// least and largest sizes become that size before its window is mapped, so a
// window manager offers no resizing or maximising (WM_NORMAL_HINTS min = max).
// For a dialog whose own window flags are set otherwise; MakeFixedDialog does
// this too.
void KeepSizeFixed(QDialog& dialog);

// Whether the dialog has a size of its own: its least and largest sizes agree.
bool HasFixedSize(const QDialog& dialog);

// A new size for a dialog whose size KeepSizeFixed keeps (a card showing
// another panel): fixed at the new size once it is fixed, a plain resize
// before it shows.
void ResizeFixedDialog(QDialog& dialog, const QSize& size);

// The dialog's size fixed at its current size; a dialog with a layout keeps the
// size its layout asks for from then on.
void FixDialogSize(QDialog& dialog);

} // namespace tevra::gui
