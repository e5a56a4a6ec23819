/*
 * Makes window actions together with the controls that trigger them. feladasToolBar only describes
 * three rows; actionToolBar turns each row into an action through windowAction, puts it on the bar
 * and connects its work. The new actions are written into the caller's own pointers, which are
 * taken by reference.
 */
#include "data/windows/action_bar.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include "platform/ui/action_boundary.h"

namespace dmwindows {

QAction* windowAction(QWidget* owner, QAction*& action, const char* name, const QString& caption)
{
    action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    owner->addAction(action);
    return action;
}

QToolBar* actionToolBar(QWidget* owner, std::initializer_list<BarAction> actions, const char* barName)
{
    auto* bar = new QToolBar(owner);
    if (barName) bar->setObjectName(QString::fromLatin1(barName));
    for (const BarAction& a : actions) {
        bar->addAction(windowAction(owner, a.action, a.name, a.caption));
        // A row without run stays unconnected, as "Segitseg" of feladasToolBar does, so its window
        // has to connect it.
        if (a.run) QObject::connect(a.action, &QAction::triggered, owner, platform::ui::guarded(a.run));
    }
    return bar;
}

QPushButton* actionPushButton(QAction* action, QWidget* parent)
{
    auto* b = new QPushButton(action->text(), parent);
    // The name is read here once, so the action must be named before its button is made.
    b->setObjectName(QStringLiteral("Button_") + action->objectName());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

QToolBar* feladasToolBar(QWidget* owner, QAction*& create, QAction*& kilepes, QAction*& segitseg,
                         std::function<void()> letrehozas)
{
    return actionToolBar(owner,
                         {{create, "Create", QStringLiteral("Feladás fájlok létrehozása"), std::move(letrehozas)},
                          {kilepes, "Kilepes", QStringLiteral("Kilépés"), [owner] { owner->close(); }},
                          {segitseg, "Segitseg", QStringLiteral("Segítség")}},
                         nullptr);
}

} // namespace dmwindows
