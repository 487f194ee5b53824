// Ending a print job and checking that it came out, shared by the editor and the viewer. Qt's
// PDF printer reports every job as ended even when its file took nothing (a full disk, a
// device that refuses bytes): a print into a file is therefore judged by the file it left.
#pragma once

#include <string>

class QPainter;
class QPrinter;

namespace tevra::gui {

// Opens every report of a print that did not come out; the reason follows.
inline constexpr const char* kPrintNotDoneMessage = "Печать не выполнена: ";

// Ends the job begun on `painter` by BeginPrinting. Returns an empty text when the print came
// out: the painter ended, the printer reports neither an error nor an abort, and a print into a
// file left a whole PDF document in a file on disk. Otherwise kPrintNotDoneMessage and the
// reason, to show the user; the printer is then left ready for the next job, which prints
// whole into a file that takes it.
std::string EndPrinting(QPainter& painter, QPrinter& printer);

} // namespace tevra::gui
