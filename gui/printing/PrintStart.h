// Starting a print job, shared by the editor and the viewer. A job that cannot start says why,
// and leaves the printer as it was: without a printer installed Qt prints to PDF, and a PDF
// printer begun with no file chosen stays "active" for good, refusing every later change (a
// file name chosen in the print dialog included), so it is never begun that way.
#pragma once

#include <string>

class QPainter;
class QPrinter;

namespace tevra::gui {

// No printer installed and no file chosen to print into.
inline constexpr const char* kNoPrinterMessage =
    "Печать невозможна: принтер недоступен. Выберите принтер или «Печать в файл (PDF)» в параметрах принтера.";
// The printer refused the job; for a PDF file, the file name follows.
inline constexpr const char* kPrinterUnavailableMessage = "Печать невозможна: принтер недоступен";
inline constexpr const char* kFileNotWritableMessage = "Печать невозможна: не удается записать файл ";
// The printer or its paper was changed in the print dialog after the pages were laid out.
inline constexpr const char* kPrinterChangedMessage =
    "Вы не можете изменять параметры принтера и бумаги в диалоге печати";

// Begins `painter` on `printer`. Returns an empty text when printing has started; otherwise the
// reason to show the user, with the painter inactive and the printer ready for the next job.
std::string BeginPrinting(QPainter& painter, QPrinter& printer);

// Whether `printer` is a PDF printer with no file to print into.
bool LacksPrintTarget(const QPrinter& printer);

// A printer left active by a job that never started is made idle again; its settings stay.
void ReleaseStalledPrinter(QPrinter& printer);

} // namespace tevra::gui
