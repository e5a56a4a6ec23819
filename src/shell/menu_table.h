#pragma once

// The main menu as one table: every item of the main window's menu in menu
// order, with what choosing it does. The names are stored per user in
// _menus and _buttons, so they never change; separators have fixed names
// (N<number>) for the same reason.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace shell {

// What an item does when chosen.
enum class MenuOpen {
    Submenu,       // holds other items
    Separator,     // a line
    Window,        // shows `target` modally (or without waiting when modeless)
    DocumentEntry, // the document-entry window with the kind's type button pressed
    Documents,     // the documents window listing `kind`
    CashMovement,  // the cash-movement window from `forras` to `cel`
    Exit,          // closes the main window
    Relogin,       // the login window for another user
    ArchiveBackup, // a compressed backup into the temporary folder
    ProgramUpdate, // the checked updater
    RemoteSupport, // the remote-support tool
    PgAdmin,       // pgAdmin of the local server
    HelpPage,      // help page `kind` in the browser
};

// Which name the opened window carries as its hint (ties it to an item).
enum class HintRule {
    Item,       // the item's own name
    None,       // none
    OtherItem,  // `hintItem`
    WindowName, // the window class's name
};

struct MenuItemDef {
    const char* name = "";
    const char* caption = "";
    const char* parent = ""; // "" for a top-level menu
    MenuOpen open = MenuOpen::Window;
    const char* target = ""; // window class or tool the item needs; "" needs none
    int kind = 0;            // document kind, or the help page
    int forras = -1;         // cash movement: 0 outside party, 1 cash desk, 2 bank account
    int cel = -1;
    bool penztarBizonylat = false; // cash movement with a cash voucher
    bool bizomanyos = false;       // document entry in consignment mode
    const char* preset = "";       // the state the window is put in first
    HintRule hint = HintRule::Item;
    const char* hintItem = "";
    const char* shortcut = ""; // "Ctrl+S"
    bool superuserOnly = false;
    bool modeless = false;

    QString Name() const { return QString::fromLatin1(name); }
    QString Caption() const { return QString::fromUtf8(caption); }
    QString Parent() const { return QString::fromLatin1(parent); }
    QString Target() const { return QString::fromLatin1(target); }
    bool isSubmenu() const { return open == MenuOpen::Submenu; }
    bool isSeparator() const { return open == MenuOpen::Separator; }
    // The name the opened window's hint gets ("" for none).
    QString HintName() const;
};

// Every item, in menu order (a parent before its children).
const std::vector<MenuItemDef>& MenuTable();
// The item of that name; nullptr when none.
const MenuItemDef* FindMenuItem(QStringView name);
// The names of the items directly under `parent` ("" for the top level).
std::vector<const MenuItemDef*> MenuChildren(QStringView parent);

} // namespace shell
