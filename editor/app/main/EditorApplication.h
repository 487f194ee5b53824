// The editor's application object. An exception that leaves an event handler reaches the
// message loop here: the silent abort is dropped (the operation reported its failure itself),
// any other is shown in an error box, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>

namespace tevra::app {

// The error box of an exception that ended a command: its text under the program's title. What
// the message loop shows, and what a command shows that catches what it did not expect itself.
void ShowExceptionMessage(const std::exception& error);

// The text shown for an exception that carries none (not of the standard family).
inline constexpr const char* kUnknownErrorText = "Непредвиденная ошибка. Операция не выполнена.";

class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tevra::app
