// Exceptions of event handlers, caught where the message loop takes them.
#include "editor/app/main/program/EditorApplication.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <exception>

namespace tevra::app {

bool EditorApplication::notify(QObject* receiver, QEvent* event)
{
    // Nothing may pass from here into Qt's event loop: an exception of any kind ends here, told.
    try {
        return QApplication::notify(receiver, event);
    } catch (const model::SilentAbort&) {
        return true;
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
        return true;
    } catch (...) {
        currentUiServices().showError(kApplicationTitle, kUnknownErrorText);
        return true;
    }
}

} // namespace tevra::app
