/*
 * Builds the button row in a fixed order for each button: the caller's maker fills the action
 * pointer, actionButton() then reads the caption and state from that action, and the guarded slot
 * is connected last.
 */
#include "settings/window/action_button.h"

#include <QtWidgets/QHBoxLayout>

#include "data/ini_funct_env.h"
#include "platform/ui/action_boundary.h"

namespace settings::ui {

QHBoxLayout* beallitasGombSor(QWidget* host, const std::function<void(QAction*&, const char*, const QString&)>& ujAkcio,
                              const BeallitasGombok& a, const BeallitasGombSor& s)
{
    auto* buttons = new QHBoxLayout;
    auto button = [&](QAction*& action, const char* name, const QString& caption, const std::function<void()>& slot) {
        ujAkcio(action, name, caption);
        buttons->addWidget(actionButton(host, action, name));
        QObject::connect(action, &QAction::triggered, host, platform::ui::guarded(slot));
    };
    if (a.segitseg) {
        // Copied into a local because the slot runs long after this call, when the reference `s`
        // may no longer be valid.
        const int oldal = s.sugoOldal;
        button(*a.segitseg, "Segitseg", QStringLiteral("Segítség"), [oldal] { IniFunct::ShowHelpPage(oldal); });
    }
    buttons->addStretch();
    button(a.mentes, "Mentes", s.mentesCim, s.mentes);
    button(a.visszavonas, "Visszavonas", QStringLiteral("Visszavonás"), s.visszavonas);
    button(a.kilepes, "Kilepes", QStringLiteral("Kilépés"), s.kilepes);
    return buttons;
}

} // namespace settings::ui
