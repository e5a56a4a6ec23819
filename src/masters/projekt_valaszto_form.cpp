/*
 * Offers the project list for choosing and hides the controls for writing. pickRow holds the
 * caller's partner in PartnerSzuro while the base window's pick runs, and the beforeOpen hook
 * turns that value into an SQL condition whenever the query opens.
 */
#include "masters/projekt_valaszto_form.h"

#include <QtWidgets/QFrame>

#include "masters/preset_pick.h"
#include "masters/rules/master_profiles.h"

using master::MasterProfile;

MasterProfile TProjektValasztoForm::Profile() { return masters::projektValasztoProfile(); }

master::MasterHooks TProjektValasztoForm::Hooks()
{
    // Only a picker: nothing is written.
    return readOnlyHooks();
}

TProjektValasztoForm::TProjektValasztoForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    editor().hooks().beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        if (PartnerSzuro != 0) {
            q.sql().setLine(3, QStringLiteral("    and (partner_kod = :partner_kod)"));
            q.setParam(QStringLiteral("partner_kod"), PartnerSzuro);
        } else {
            // Blanked because the SQL text outlives a pick: a condition left from an earlier
            // partner would still narrow the list.
            q.sql().setLine(3, QString());
        }
    };
    hideWriting({Nyomtatas});
    Panel_Also->hide();
}

pick::PickResult TProjektValasztoForm::pickRow(const pick::PickRequest& request)
{
    return masters::pickWithPreset(request, QStringLiteral("partner_kod"), PartnerSzuro,
                                   [this](const pick::PickRequest& r) { return masters::MasterWindow::pickRow(r); });
}
