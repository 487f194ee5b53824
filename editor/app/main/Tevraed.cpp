// The editor program: start-up steps, the main window, the message loop.
#include "editor/app/main/MainWindow.h"
#include "editor/app/main/MessageBoxServices.h"
#include "editor/app/main/Startup.h"
#include "editor/common/ProgramDir.h"

#include <QApplication>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    using namespace tevra::app;
    QApplication application(argc, argv);
    // Qt sets the process locale from the environment; numbers are always written with '.'.
    std::setlocale(LC_NUMERIC, "C");

    InitialiseEditorUnits(EditorProgramDirectory(tevra::programDirectory()));
    MessageBoxServices messages;
    tevra::installUiServices(&messages);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::unique_ptr<TfrmMain> main(CreateMainWindow(arguments));
    messages.setParent(main.get());
    main->showMaximized();
    const int status = application.exec();
    tevra::installUiServices(nullptr);
    return status;
}
