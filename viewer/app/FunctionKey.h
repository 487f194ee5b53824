// The key F<n> of a menu item given by its number (1 for F1).
#pragma once

#include <Qt>

namespace viewer {

inline Qt::Key FunctionKey(int number)
{
    return static_cast<Qt::Key>(Qt::Key_F1 + (number - 1));
}

} // namespace viewer
