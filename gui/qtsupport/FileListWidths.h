// The columns of Qt's file dialogs wide enough for their Russian texts. Qt sizes the size, type
// and date columns for English texts ("mp3Folder", "10/29/81 02:02PM"), so "Неизвестно" read
// "Не…но", "Дата изменения" was cut and, in a narrow dialog, the date stood behind the scroll bar.
#pragma once

class QFileDialog;

namespace tevra::gui {

// From now on, each time `dialog` lists a folder, its name column takes its longest name (within
// the screen), its size, type and date columns grow to their header and their texts, and the
// dialog grows (within the screen) by what the columns still lack.
void FitFileListColumns(QFileDialog& dialog);

} // namespace tevra::gui
