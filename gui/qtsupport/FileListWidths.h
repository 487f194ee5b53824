// The columns of Qt's file dialogs wide enough for their Russian texts. Qt sizes the size, type
// and date columns for English texts ("mp3Folder", "10/29/81 02:02PM"), so "Неизвестно" read
// "Не…но", "Дата изменения" was cut and, in a narrow dialog, the date stood behind the scroll bar.
#pragma once

class QFileDialog;

namespace tevra::gui {

// Qt's file dialogs also restore the column widths and the width of the places beside the list
// that the user's last session of any Qt program left in the user's settings (QtProject.conf);
// a type column widened there put the date past the view's edge. The fitting runs over whatever
// state Qt restored.
//
// From now on, each time `dialog` lists a folder, its name column takes its longest name (within
// the screen), its size, type and date columns take what their header and their texts need, the
// places give back what they were widened by beyond their entries as far as the list lacks room,
// and the dialog grows (within the screen) by what the columns still lack.
void FitFileListColumns(QFileDialog& dialog);

} // namespace tevra::gui
