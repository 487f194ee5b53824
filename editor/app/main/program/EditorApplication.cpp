// The program's emblem as every window's icon, Qt in Russian, and exceptions of event handlers,
// caught where the message loop takes them.
#include "editor/app/main/program/EditorApplication.h"

#include "editor/app/dialogs/ProgramEmblem.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/SilentAbort.h"
#include "gui/qtsupport/QtTranslations.h"

#include <QIcon>

#include <exception>

namespace tevra::app {

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setWindowIcon(QIcon(ProgramEmblem()));
    // Qt's own dialogs and buttons speak Russian, as the rest of the program.
    gui::LoadQtTranslations(*this);
}

bool EditorApplication::notify(QObject* receiver, QEvent* event)
{
    // No exception may pass from here into Qt's event loop: every one of the program's family ends
    // here, told (nothing in the program throws outside the standard family).
    try {
        return QApplication::notify(receiver, event);
    } catch (const model::SilentAbort&) {
        return true;
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
        return true;
    }
}

} // namespace tevra::app
