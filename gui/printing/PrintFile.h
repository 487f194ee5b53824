// A print into a file: the file a printer prints into, and the question asked before a print
// straight to the current printer replaces an earlier print. Where no printer is installed every
// print goes into one PDF file, so a print that is not preceded by the print dialog (which asks
// itself) would otherwise replace the last one without a word.
#pragma once

#include <QString>

#include <string>

class QPrinter;

namespace tevra::gui {

// The question before an existing file is replaced; the file's name follows the first part.
inline constexpr const char* kReplacePrintFileQuestionStart = "Файл ";
inline constexpr const char* kReplacePrintFileQuestionEnd = " уже существует. Заменить его?";

// The file `printer` prints into; empty when it prints on paper.
QString PrintFileOf(const QPrinter& printer);

// The question for `file`.
std::string ReplacePrintFileQuestion(const QString& file);

// When `printer` prints into a file that exists, asks (a Yes/No question titled `caption`)
// whether to replace it. True when printing may go on: no such file, or the user said Yes.
bool MayReplacePrintFile(const QPrinter& printer, const std::string& caption);

} // namespace tevra::gui
