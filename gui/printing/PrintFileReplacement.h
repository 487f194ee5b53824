// A print into a file on disk replaces an earlier print only when it came out whole: the printer
// prints into a temporary file beside the chosen one (platform/bytes/AtomicFile.h), which is
// renamed over it once the job is checked, and removed otherwise, so that a print the disk
// refused part-way leaves the earlier file byte for byte. A print into a device goes there
// straight, as there is nothing to keep; anything else that is no regular file (a FIFO, a folder)
// is refused before it is opened. BeginPrinting and EndPrinting use these; the printer carries the
// chosen name again once a job ends.
#pragma once

#include <QString>

#include <string>

class QPrinter;

namespace tevra::gui {

// Before a job begins: when `printer` prints into a file on disk (or one still to be made), points
// it at a temporary file beside that file. False when the temporary cannot be made (a folder that
// does not exist or takes no new file) or the name is neither a regular file nor a device; the
// printer is then as it was.
bool RedirectPrintFile(QPrinter& printer);

// Whether a print may go into `file` as it is now: a device, or a name a replacement may take (a
// regular file, or a new one in a folder that takes it; platform/bytes/AtomicFile.h). A FIFO,
// whose open would wait for a reader for ever, a socket or a folder may not. Nothing opens `file`.
bool MayPrintInto(const QString& file);

// The file the user chose for the job under way on `printer`; outside a job, its own file.
QString ChosenPrintFile(const QPrinter& printer);

// The file the job under way on `printer` actually prints into: its temporary, or the chosen
// file when it is printed into straight.
QString PrintedFile(const QPrinter& printer);

// Once the painter has ended (the printer idle): with `whole`, the temporary replaces the chosen
// file; otherwise it is removed. The printer gets the chosen name back either way. False when
// the replacement failed, with the reason in `error`.
bool FinishPrintFile(QPrinter& printer, bool whole, std::string& error);

} // namespace tevra::gui
