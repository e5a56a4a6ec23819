#pragma once

// Where every subsystem's windows are wired into the shell. A window is
// created once (at start-up, or on first use) and reused for every opening;
// an item whose window or tool is not registered stays in the menu but only
// tells the user that this version does not have it yet.

#include <functional>
#include <map>
#include <memory>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/pick_contract.h"

class QAction;
class QWidget;

namespace shell {

struct MenuItemDef;

// The one notice of a function this version does not have.
QString NotAvailableNotice();
// The tip of such a menu item.
QString NotAvailableTip();

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // Puts the window into the state the item asks for, before it is shown.
    using Preparer = std::function<void(QWidget* window, const MenuItemDef& item)>;
    using Action = std::function<void(const MenuItemDef& item)>;

    WindowRegistry() = default;
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // A window class: how to make it and how an item prepares it.
    void RegisterWindow(const QString& className, Factory create, Preparer prepare = {});
    // A tool or job that is not a window of its own (the updater, ...).
    void RegisterAction(const QString& name, Action run);
    // Takes a window class or tool out again (its window is destroyed).
    void Unregister(const QString& name);

    // Whether `target` (a window class or a tool) is registered; an empty
    // target needs nothing and is always available.
    bool IsAvailable(const QString& target) const;
    bool IsWindow(const QString& target) const;
    // The single instance of the class, made on the first call; nullptr
    // when the class is not registered.
    QWidget* Window(const QString& className);
    // The instance when it has been made; nullptr otherwise.
    QWidget* Existing(const QString& className) const;
    // Makes every registered window that does not exist yet.
    void CreateAll();
    // Prepares and runs: the window's Prepare, or the action.
    void PrepareWindow(const QString& className, QWidget* window, const MenuItemDef& item) const;
    void RunAction(const QString& name, const MenuItemDef& item) const;

    QStringList WindowNames() const;
    QStringList ActionNames() const;
    // Destroys the windows made so far (they are made again on demand).
    void DestroyWindows();

private:
    struct Entry {
        Factory create;
        Preparer prepare;
        QPointer<QWidget> window;
    };
    std::map<QString, Entry> m_windows;
    std::map<QString, Action> m_actions;
};

// The program's registry.
WindowRegistry& Windows();

// Whether the item can be used in this version: its window or tool is
// registered, or it needs none.
bool ItemAvailable(const MenuItemDef& item);

// The items this version does not have yet (their window or tool is not
// registered), one Markdown list line each with the item's menu path:
// "- Fájl › Alapbeállítások". The README carries this list between the two
// marker lines below.
QStringList NotAvailableList();
QString NotAvailableListBegin();
QString NotAvailableListEnd();
// `text` with the lines between the markers replaced by the current list;
// empty when the markers are missing.
QString WithNotAvailableList(const QString& text);

// Picks a row in the registered window `className` through the pick
// contract: the window's own picker when it offers one, the master-table
// editor's pick mode otherwise. A class that is not registered gives the
// shared notice and no pick.
pick::PickResult PickFromWindow(const QString& className, const pick::PickRequest& request = {});

// Shows `window` modally and returns when it is hidden again (a dialog
// through exec()).
void ShowModal(QWidget* window);

// An action of a window, named so that tests and the window's own code
// find it, and added to the window so that its shortcut works.
QAction* NamedAction(QWidget* owner, const char* name, const QString& text);

// Asks `question` under "Folyamatban lévő tranzakció" before unsaved changes
// are dropped; true when the user lets them go. "No" is the default, so a
// hasty Enter keeps the changes.
bool ConfirmDropChanges(const QString& question);

} // namespace shell
