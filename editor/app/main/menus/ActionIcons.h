// The pictures of the main window's actions: the platform's standard icons where one fits, and
// otherwise a small badge in the colour of the action's tool bar with a short mark.
#pragma once

#include <QIcon>

#include <string>

namespace tevra::app {

// The icon of an action by its name (`acZoomIn`, `mnNewScheme`...); a null icon for an action
// the table does not know.
QIcon ActionIcon(const std::string& name);

} // namespace tevra::app
