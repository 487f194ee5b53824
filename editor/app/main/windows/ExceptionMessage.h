// The error box of an exception that ended a command. What the message loop shows
// (program/EditorApplication), and what a command shows that catches what it did not expect.
#pragma once

#include <exception>

namespace tevra::app {

// The exception's text under the program's title.
void ShowExceptionMessage(const std::exception& error);

} // namespace tevra::app
