/*
 * Holds one entry per window class with its factory, its preparer and the single window made from
 * it, and beside these the tools that are plain functions. Windows are made lazily by Window(),
 * handed to PrepareWindow before showing, and kept for the next opening. Lookups of an
 * unregistered name give nullptr or do nothing, so registration has to come first. The menu
 * functions compare the menu table with the registry to tell which items work, while
 * PickFromWindow and ShowModal run the windows themselves.
 */
#include "shell/window_registry.h"

#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include "data/windows/master_form.h"
#include "platform/ui/dialog_service.h"
#include "shell/menu_table.h"

namespace shell {

QString NotAvailableNotice()
{
    return QStringLiteral("Ez a funkció ebben a változatban még nem érhető el.");
}

QString NotAvailableTip()
{
    return QStringLiteral("Még nem érhető el");
}

WindowRegistry::~WindowRegistry()
{
    DestroyWindows();
}

void WindowRegistry::RegisterWindow(const QString& className, Factory create, Preparer prepare)
{
    // Registering a name again swaps the factory and preparer but keeps a window already made; the
    // new factory is used only once that window is gone.
    Entry& e = m_windows[className];
    e.create = std::move(create);
    e.prepare = std::move(prepare);
}

void WindowRegistry::RegisterAction(const QString& name, Action run)
{
    m_actions[name] = std::move(run);
}

void WindowRegistry::Unregister(const QString& name)
{
    const auto it = m_windows.find(name);
    if (it != m_windows.end()) {
        // The QPointer does not own the window, so erasing the entry alone would leave the window
        // alive.
        delete it->second.window.data();
        m_windows.erase(it);
    }
    m_actions.erase(name);
}

bool WindowRegistry::IsAvailable(const QString& target) const
{
    return target.isEmpty() || m_windows.count(target) > 0 || m_actions.count(target) > 0;
}

bool WindowRegistry::IsWindow(const QString& target) const
{
    return m_windows.count(target) > 0;
}

QWidget* WindowRegistry::Window(const QString& className)
{
    const auto it = m_windows.find(className);
    if (it == m_windows.end()) return nullptr;
    Entry& e = it->second;
    // The pointer turns null by itself when the window is destroyed elsewhere, so the next call
    // makes a fresh one. It is set only after the factory returns: a factory must not ask for its
    // own class, or it would start itself again without end.
    if (!e.window && e.create) {
        e.window = e.create();
        if (e.window) e.window->setObjectName(e.window->objectName().isEmpty() ? className : e.window->objectName());
    }
    return e.window;
}

QWidget* WindowRegistry::Existing(const QString& className) const
{
    const auto it = m_windows.find(className);
    return it == m_windows.end() ? nullptr : it->second.window.data();
}

void WindowRegistry::CreateAll()
{
    for (auto& [name, e] : m_windows) Window(name);
}

void WindowRegistry::PrepareWindow(const QString& className, QWidget* window, const MenuItemDef& item) const
{
    const auto it = m_windows.find(className);
    // The preparer is optional, and calling an empty std::function would throw, hence the second
    // test.
    if (it != m_windows.end() && it->second.prepare) it->second.prepare(window, item);
}

void WindowRegistry::RunAction(const QString& name, const MenuItemDef& item) const
{
    const auto it = m_actions.find(name);
    if (it != m_actions.end() && it->second) it->second(item);
}

QStringList WindowRegistry::WindowNames() const
{
    QStringList out;
    for (const auto& [name, e] : m_windows) out << name;
    return out;
}

QStringList WindowRegistry::ActionNames() const
{
    QStringList out;
    for (const auto& [name, a] : m_actions) out << name;
    return out;
}

void WindowRegistry::DestroyWindows()
{
    for (auto& [name, e] : m_windows) {
        // The entry itself stays, so Window() can make the window again from the same factory.
        delete e.window.data();
        e.window = nullptr;
    }
}

WindowRegistry& Windows()
{
    // Built on the first call and destroyed at program exit, after main has returned. Widgets need
    // a living QApplication, so DestroyWindows has to run before that.
    static WindowRegistry registry;
    return registry;
}

bool ItemAvailable(const MenuItemDef& item)
{
    // These kinds open no registered window or tool, so they work whatever has been wired; the
    // others depend on their target.
    switch (item.open) {
    case MenuOpen::Submenu:
    case MenuOpen::Separator:
    case MenuOpen::Exit:
    case MenuOpen::Relogin:
    case MenuOpen::HelpPage: return true;
    default: return Windows().IsAvailable(item.Target());
    }
}

QStringList NotAvailableList()
{
    QStringList out;
    for (const MenuItemDef& d : MenuTable()) {
        if (d.isSubmenu() || d.isSeparator() || ItemAvailable(d)) continue;
        QStringList path{d.Caption().trimmed()};
        // Climbs from the item to the top of the menu, putting each parent's caption in front, and
        // ends when no parent is found: "Alapbeállítások" becomes "Fájl", "Alapbeállítások".
        for (const MenuItemDef* p = FindMenuItem(d.Parent()); p; p = FindMenuItem(p->Parent()))
            path.prepend(p->Caption().trimmed());
        out << QStringLiteral("- ") + path.join(QStringLiteral(" › "));
    }
    return out;
}

QString NotAvailableListBegin()
{
    return QStringLiteral("<!-- not-available items: begin (build/src/tools/lumaro-menu-items --update README.md) -->");
}

QString NotAvailableListEnd()
{
    return QStringLiteral("<!-- not-available items: end -->");
}

QString WithNotAvailableList(const QString& text)
{
    const qsizetype begin = text.indexOf(NotAvailableListBegin());
    const qsizetype end = text.indexOf(NotAvailableListEnd());
    // A missing end marker gives -1, which is below any begin that was found, so the second test
    // covers it as well as markers in the wrong order.
    if (begin < 0 || end < begin) return {};
    const qsizetype from = begin + NotAvailableListBegin().size();
    // Both markers are kept, so a later run replaces the list instead of adding a second one.
    return text.left(from) + u'\n' + NotAvailableList().join(u'\n') + u'\n' + text.mid(end);
}

pick::PickResult PickFromWindow(const QString& className, const pick::PickRequest& request)
{
    QWidget* w = Windows().IsWindow(className) ? Windows().Window(className) : nullptr;
    if (auto* picker = dynamic_cast<pick::Picker*>(w)) return picker->pick(request);
    if (auto* master = qobject_cast<master::MasterForm*>(w)) return master->pickRow(request);
    // Also reached by a registered window that is neither a Picker nor a MasterForm, or whose
    // factory gave nullptr.
    pick::showPickerMissing();
    return {};
}

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop& loop)
        : m_loop(loop)
    {
        w->installEventFilter(this);
        // Covers a window deleted while the loop runs; without it the loop could wait for a window
        // that no longer exists.
        connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) m_loop.quit();
        // The base class returns false, so the watched window still gets its events.
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void ShowModal(QWidget* window)
{
    if (!window) return;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    if (!window->isWindow()) window->setWindowFlag(Qt::Window, true);
    const bool wasVisible = window->isVisible();
    // Qt applies a changed modality only when the window is shown anew, so a visible one is hidden
    // first.
    if (wasVisible) window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    // Declared after the loop so that it is destroyed before the loop it refers to.
    HideWatcher watcher(window, loop);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    // The window may have been deleted during the loop; the guard is null then and the dead
    // pointer is not touched.
    if (guard) guard->removeEventFilter(&watcher);
}

QAction* NamedAction(QWidget* owner, const char* name, const QString& text)
{
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    owner->addAction(a);
    return a;
}

bool ConfirmDropChanges(const QString& question)
{
    using platform::ui::DialogButton;
    // Anything other than Yes counts as keeping the changes.
    return platform::ui::askQuestion(question, QStringLiteral("Folyamatban lévő tranzakció"),
                                     platform::ui::DialogButtons(DialogButton::Yes) | DialogButton::No,
                                     DialogButton::No)
           == DialogButton::Yes;
}

} // namespace shell
