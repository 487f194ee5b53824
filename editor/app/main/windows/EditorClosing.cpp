// Closing an editor window: the save question and what a refused or failed save leaves.
#include "editor/app/main/windows/EditorWindow.h"

#include "editor/app/main/windows/CloseLock.h"
#include "editor/app/main/windows/MainWindow.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QCloseEvent>

namespace tevra::app {

bool TfrmEdMain::FormClose()
{
    if (!IsModified())
        return true;
    const bool programClosing = main_.Closing();
    const std::string question = "Сохранить изменения в схеме " + toUtf8(CodePage::Ansi1251, Caption()) + "?";
    const MessageAnswer answer = currentUiServices().showMessage(
        MessageKind::Warning, programClosing ? "Завершение приложения" : "Закрытие схемы", question,
        programClosing ? MessageButtons::YesNo : MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    // A save that fails has told the user so; the window stays open and marked changed, so the
    // drawing is not thrown away with the rollback of its unsaved changes.
    if (answer == MessageAnswer::Yes && !SaveScheme(SchemeFilePath()))
        return false;
    return true;
}

void TfrmEdMain::closeEvent(QCloseEvent* event)
{
    // A window whose close box the controller took away closes only with the program.
    if (IsCloseBoxLocked(this) && !main_.Closing()) {
        event->ignore();
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tevra::app
