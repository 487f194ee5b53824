// Exceptions of event handlers, caught where the message loop takes them.
#include "editor/app/main/program/EditorApplication.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <exception>

namespace tevra::app {

bool EditorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const model::SilentAbort&) {
        return true;
    } catch (const std::exception& error) {
        currentUiServices().showError(kApplicationTitle, error.what());
        return true;
    }
}

} // namespace tevra::app
