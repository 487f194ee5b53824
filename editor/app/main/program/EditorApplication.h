// The editor's application object. An exception that leaves an event handler reaches the
// message loop here: the silent abort is dropped (the operation reported its failure itself),
// any other is shown in an error box, and the program goes on.
#pragma once

#include "editor/app/main/windows/ExceptionMessage.h"

#include <QApplication>

namespace tevra::app {

class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tevra::app
