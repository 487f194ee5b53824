// Numbers the editor's windows show, written without the process locale ('.' as separator).
#pragma once

#include <string>

namespace tevra::app {

// A decimal number in its shortest exact form: 12.5, -0.25, 3.
std::string DecimalText(double value);

// The mouse position in the status bar: "(x м, y м)" with x and y in metres.
std::string MousePositionText(double xMetres, double yMetres);

} // namespace tevra::app
