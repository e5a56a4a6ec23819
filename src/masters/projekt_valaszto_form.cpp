#include "masters/projekt_valaszto_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "masters/preset_pick.h"
#include "masters/rules/master_profiles.h"
#include "platform/db/db_error.h"

using master::MasterProfile;

MasterProfile TProjektValasztoForm::Profile() { return masters::projektValasztoProfile(); }

master::MasterHooks TProjektValasztoForm::Hooks()
{
    master::MasterHooks h;
    // Only a picker: nothing is written.
    h.silentlyProtected = [](master::MasterEditor&) { return true; };
    h.beforeWrite = [](master::MasterEditor&, platform::db::Connection&) { throw platform::db::SilentAbort(); };
    return h;
}

TProjektValasztoForm::TProjektValasztoForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    editor().hooks().beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        if (PartnerSzuro != 0) {
            q.sql().setLine(3, QStringLiteral("    and (partner_kod = :partner_kod)"));
            q.setParam(QStringLiteral("partner_kod"), PartnerSzuro);
        } else {
            q.sql().setLine(3, QString());
        }
    };
    for (QAction* a : {Ujtetel, Torles, Rogzites, Visszavonas, Export, Import, Nyomtatas}) {
        if (!a) continue;
        a->setEnabled(false);
        a->setVisible(false);
    }
    PopupMenu->removeAction(Export);
    RogzitesButton->hide();
    Panel_Also->hide();
}

pick::PickResult TProjektValasztoForm::pickRow(const pick::PickRequest& request)
{
    return masters::pickWithPreset(request, QStringLiteral("partner_kod"), PartnerSzuro,
                                   [this](const pick::PickRequest& r) { return masters::MasterWindow::pickRow(r); });
}
