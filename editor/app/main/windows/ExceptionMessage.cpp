// The error box of an exception that ended a command.
#include "editor/app/main/windows/ExceptionMessage.h"

#include "editor/app/main/windows/MainWindow.h"
#include "platform/ui/UiServices.h"

namespace tevra::app {

void ShowExceptionMessage(const std::exception& error)
{
    currentUiServices().showError(kApplicationTitle, error.what());
}

} // namespace tevra::app
