#pragma once

#include <algorithm>
#include <functional>

#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>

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

// A settings page before it goes into its scroll area: a long caption puts
// its field under it, and every drop-down list is as wide as its longest item,
// also when it is filled after the window opened.
inline void olvashatoOldal(QWidget* page)
{
    for (QFormLayout* f : page->findChildren<QFormLayout*>()) f->setRowWrapPolicy(QFormLayout::WrapLongRows);
    for (QComboBox* cb : page->findChildren<QComboBox*>()) cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Each scroll-area page of `tabs` as wide as its contents need, so that no
// field is cut at its right edge, at most the screen's free width less a
// frame; called once the pages are filled.
inline void oldalSzelesseg(QTabWidget* tabs)
{
    const QScreen* screen = tabs->screen();
    const int most = screen ? screen->availableGeometry().width() - 80 : 1280;
    for (int i = 0; i < tabs->count(); ++i) {
        auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(i));
        if (!scroll || !scroll->widget()) continue;
        QWidget* page = scroll->widget();
        if (page->layout()) page->layout()->activate();
        const int need = page->minimumSizeHint().width() + 2 * scroll->frameWidth()
                         + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        scroll->setMinimumWidth(std::min(need, most));
    }
}

} // namespace settings::ui
