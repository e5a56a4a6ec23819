/*
 * Registers the remark and partner relations windows and connects the partner window to the main
 * document register. It first walks the menu table to note which menu item stands for each action
 * the partner window offers, then sets one callback that tells if the register is on screen and
 * one that fills and opens it.
 */
#include "shell/wire_partners.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include "documents/registers/fo_bizonylatok_form.h"
#include "masters/megjegyzes_szovegreszek_form.h"
#include "partners/partner_actions.h"
#include "partners/partner_kapcsolat_form.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// The menu items that stand for the windows the partner window opens.
void partnerMenuPontok(partners::PartnerAblakok& a)
{
    // Pairs a window class from the menu table with the action name used as the key in menuPontok.
    const std::pair<const char*, const char*> byClass[] = {
        {"TSzerzodesekForm", "szerzodesek"}, {"TProjektekForm", "projektek"}, {"TFoglalasokForm", "foglalasok"},
        {"TKorlevelForm", "korlevel"},       {"TBoritekForm", "boritek"},
    };
    for (const MenuItemDef& d : MenuTable()) {
        const QString target = d.Target();
        if (target == QLatin1String("TFoBizonylatok_Form") && d.kind != 0) {
            // This one class serves several menu items that differ by kind, so the kind becomes
            // part of the key: kind 3 is stored as "foBizonylatok/3". Items of kind 0 get no key.
            const QString hook = QStringLiteral("foBizonylatok/") + QString::number(d.kind);
            // The first menu item found for a key wins and later ones do not replace it, so the
            // order of the menu table matters.
            if (!a.menuPontok.contains(hook)) a.menuPontok.insert(hook, d.Name());
            continue;
        }
        for (const auto& [cls, hook] : byClass)
            if (target == QLatin1String(cls) && !a.menuPontok.contains(QLatin1String(hook)))
                a.menuPontok.insert(QString::fromLatin1(hook), d.Name());
    }
}

} // namespace

void wirePartners(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tmegjegyzes_szovegreszekForm"), OnDataModule<Tmegjegyzes_szovegreszekForm>);
    reg.RegisterWindow(QStringLiteral("Tpartner_kapcsolatForm"), OnDataModule<partners::Tpartner_kapcsolatForm>);

    partners::PartnerAblakok& a = partners::partnerAblakok();
    partnerMenuPontok(a);
    const QString fo = QStringLiteral("TFoBizonylatok_Form");
    a.foBizonylatokNyitva = [fo] {
        // Existing() is used so that asking the question does not fetch the window through
        // Window(); one that is there but hidden counts as not open.
        QWidget* w = Windows().Existing(fo);
        return w && w->isVisible();
    };
    a.foBizonylatok = [fo](const partners::FoBizonylatNyitas& n) {
        auto* f = qobject_cast<documents::registers::TFoBizonylatok_Form*>(Windows().Window(fo));
        if (!f) return;
        // The document kind, partner, date range and year are all set before ShowModal(), so the
        // register opens with the caller's values and not those of its last use.
        f->Fajta = n.fajta;
        f->PartnerKod = n.partnerKod;
        f->DateTimePicker1->setDate(n.tol);
        f->DateTimePicker2->setDate(n.ig);
        f->SpinEdit_ev->setValue(n.ev);
        f->Edit_partner->setText(n.partnerNev);
        ShowModal(f);
    };
}

} // namespace shell
