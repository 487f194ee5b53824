// The error box of an exception that ended a command. What the message loop shows
// (program/EditorApplication), and what a command shows that catches what it did not expect.
#pragma once

#include <exception>

namespace tevra::app {

// The exception's text under the program's title.
void ShowExceptionMessage(const std::exception& error);

// The text shown for an exception that carries none (not of the standard family).
inline constexpr const char* kUnknownErrorText = "Непредвиденная ошибка. Операция не выполнена.";

} // namespace tevra::app
