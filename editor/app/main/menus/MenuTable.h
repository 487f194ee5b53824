// A window's menus written as a table of commands: each row is a menu, an item, a separator or a
// sub-menu with its caption, shortcut, hint, states and handler, and one builder reads the table
// and makes the menus' QActions in the rows' order.
#pragma once

#include <QKeySequence>

#include <functional>
#include <map>
#include <span>
#include <string>

class QAction;
class QMenu;
class QObject;

namespace tevra::app {

enum class MenuRowKind {
    Menu,       // a menu of its own (on the menu bar or a button's drop-down): the rows up to the next Menu
    Item,       // a command
    Separator,  // a separator line
    SubMenu,    // a sub-menu: the rows up to its EndSubMenu
    EndSubMenu, // closes the innermost sub-menu
};

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    // The object name, and the name the window finds the item (or the menu) by; a separator that
    // nobody looks for has none.
    const char* name = "";
    const char* caption = "";
    // The hint in the status bar; none when null.
    const char* hint = nullptr;
    // An item that stands for this action shows its hint (in place of `hint`).
    const QAction* hintOf = nullptr;
    QKeySequence shortcut = {};
    bool checkable = false;
    bool disabled = false;
    bool hidden = false;
    // The item's data (the import kind, say); none when 0.
    int data = 0;
    // An item bound to this action: it takes the action's caption, hint and states, shows the
    // action's key (which stays the action's own), follows them and runs the action when chosen,
    // but can be hidden on its own.
    QAction* action = nullptr;
    // An item's command when it is chosen; a menu's or sub-menu's rule when it opens.
    std::function<void()> run = {};
};

// Where the builder puts what it made, by name.
struct MenuRegistry {
    // Items, named separators and the actions of sub-menus.
    std::map<std::string, QAction*>& items;
    // Sub-menus.
    std::map<std::string, QMenu*>& menus;
    // A bound item -> its action; null when the table binds none.
    std::map<QAction*, QAction*>* links = nullptr;
};

// Makes the menu of a Menu row (with the window as its parent and named as the window names its
// menus) and registers it.
using MakeMenu = std::function<QMenu*(const MenuRow&)>;

// Builds the table's menus in order. Handlers run with `context` as the receiver, so they end
// with it. Each item, separator and sub-menu takes all its properties before it joins its menu:
// a property changed on an item in a menu is an event the menu handles, one per property.
void BuildMenus(std::span<const MenuRow> rows, QObject& context, const MakeMenu& makeMenu, MenuRegistry registry);

} // namespace tevra::app
