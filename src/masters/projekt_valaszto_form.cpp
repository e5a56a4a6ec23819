#include "masters/projekt_valaszto_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/db/db_error.h"

using master::MasterProfile;

MasterProfile TProjektValasztoForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("ProjektValasztoForm");
    p.caption = QStringLiteral("Projektek");
    p.queryName = QStringLiteral("ProjektekZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from projektek"), QStringLiteral("  where (kod <> 0)"),
             QString(), QStringLiteral("  order by helyszin")};
    p.orderLine = 4;
    p.table = QStringLiteral("projektek");
    p.laterForm = true;
    p.columns = master::gridColumns({{QStringLiteral("helyszin"), QStringLiteral("Helyszín")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

master::MasterHooks TProjektValasztoForm::Hooks()
{
    master::MasterHooks h;
    // Only a picker: nothing is written.
    h.silentlyProtected = [](master::MasterEditor&) { return true; };
    h.beforeWrite = [](master::MasterEditor&, platform::db::Connection&) { throw platform::db::SilentAbort(); };
    return h;
}

TProjektValasztoForm::TProjektValasztoForm(QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(Profile(), Hooks(), parent, conn)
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
    pick::PickRequest rest = request;
    PartnerSzuro = rest.presets.take(QStringLiteral("partner_kod")).toInt();
    const pick::PickResult r = masters::MasterWindow::pickRow(rest);
    PartnerSzuro = 0;
    return r;
}
