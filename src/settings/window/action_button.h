#pragma once

#include <functional>

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

class QHBoxLayout;

namespace settings::ui {

// A push button with the action's caption, named `name` + "Button", that runs
// `action` and follows its enabled state.
inline QPushButton* actionButton(QWidget* parent, QAction* action, const char* name)
{
    auto* b = new QPushButton(action->text(), parent);
    b->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
    b->setAutoDefault(false);
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    return b;
}

// The settings windows' bottom row: "Segítség" (only with a help page, at the
// left), then at the right the save action (`mentesCim`), "Visszavonás" and
// "Kilépés". Each is a window action made by `ujAkcio` (the window's maker
// of a named action) with a button of actionButton() beside it, and runs its
// slot behind the action boundary.
struct BeallitasGombok {
    QAction*& mentes;
    QAction*& visszavonas;
    QAction*& kilepes;
    QAction** segitseg = nullptr; // with `sugoOldal`
};
struct BeallitasGombSor {
    QString mentesCim;
    int sugoOldal = 0; // 0: no help button
    std::function<void()> mentes, visszavonas, kilepes;
};
QHBoxLayout* beallitasGombSor(QWidget* host, const std::function<void(QAction*&, const char*, const QString&)>& ujAkcio,
                              const BeallitasGombok& a, const BeallitasGombSor& s);

} // namespace settings::ui
