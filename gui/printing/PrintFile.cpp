// A print into a file (see PrintFile.h).
#include "PrintFile.h"

#include "platform/ui/UiServices.h"

#include <QFileInfo>
#include <QPrinter>

namespace tevra::gui {

QString PrintFileOf(const QPrinter& printer)
{
    return printer.outputFileName();
}

std::string ReplacePrintFileQuestion(const QString& file)
{
    return kReplacePrintFileQuestionStart + file.toStdString() + kReplacePrintFileQuestionEnd;
}

bool MayReplacePrintFile(const QPrinter& printer, const std::string& caption)
{
    const QString file = PrintFileOf(printer);
    // A device or a pipe holds no earlier print: only a file on disk is replaced.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return true;
    return currentUiServices().showMessage(MessageKind::Question, caption, ReplacePrintFileQuestion(file),
                                           MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace tevra::gui
