// The mouse cursor put on the choice made last when a pop-up menu of an editor window opens at a
// point: the menu's items measured as the menu lays them out, then the document model's cursor
// arithmetic (`PlaceCursorOnMenuItem`).
#pragma once

#include "editor/model/core/Geometry.h"
#include "editor/model/editing/MenuCursor.h"

#include <vector>

class QMenu;

namespace tevra::app {

// The items of a menu in order, hidden ones left out (they take no room): separators, checked
// items, and the height an owner-drawn item measures itself at.
std::vector<model::MenuItemMetrics> MenuItemsOf(const QMenu& menu);
// The menu's border and the heights of a plain item and of a separator as this platform lays
// the menu out.
model::MenuSystemMetrics MenuMetricsOf(const QMenu& menu);
// Pops the menu up with its corner at the desktop point and puts the mouse cursor on its checked
// item, or on its item at `index` counting only items that are not separators; the cursor stays
// when neither is there.
void PopUpMenuWithCursor(QMenu& menu, model::PixelPoint desktopPoint, int index);

} // namespace tevra::app
