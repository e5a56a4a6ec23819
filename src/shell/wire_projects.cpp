#include "shell/wire_projects.h"

#include "data/services.h"
#include "crm/projects/window/projekt_kodtabla_form.h"
#include "crm/projects/window/projekt_osszesito_form.h"
#include "crm/projects/window/projektek_form.h"
#include "crm/projects/window/projektek_lista_form.h"
#include "partners/partner_actions.h"
#include "data/dm.h"
#include "data/message_box.h"
#include "data/pick_projects.h"
#include "data/pick_reference.h"
#include "data/project_turnover.h"
#include "shell/menu_form.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

template <typename Slot>
void wireCodeTablePicker(const QString& className)
{
    app::services().picker<Slot>() = std::make_shared<master::FormPicker>(
        [className] { return qobject_cast<master::MasterForm*>(Windows().Window(className)); });
}

} // namespace

void wireProjects(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TProjekt_utemezesForm"), [] { return new TProjekt_utemezesForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TProjekt_statuszForm"), [] { return new TProjekt_statuszForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TProjekt_besorolasForm"), [] { return new TProjekt_besorolasForm(TDM::instance()); });
    wireCodeTablePicker<pick::ProjektUtemezesPicker>(QStringLiteral("TProjekt_utemezesForm"));
    wireCodeTablePicker<pick::ProjektStatuszPicker>(QStringLiteral("TProjekt_statuszForm"));
    wireCodeTablePicker<pick::ProjektBesorolasPicker>(QStringLiteral("TProjekt_besorolasForm"));
    reg.RegisterWindow(QStringLiteral("TProjekt_osszesitoForm"), [] {
        return new TProjekt_osszesitoForm([] {
            TProjektForgalomInfo info;
            TDM::instance().GetProjektForgalomInfo(0, QString(), info);
            return info;
        });
    });

    // The project master, also the program's project picker and the
    // partner window's list of one partner's projects.
    reg.RegisterWindow(QStringLiteral("TProjektekForm"), [] {
        auto* f = new TProjektekForm(TDM::instance());
        // The project window is opened by its registered name, with the
        // project code set as its "ProjektKod" before it is shown.
        f->openProject = [](int kod) {
            QWidget* w = Windows().Window(QStringLiteral("TprojektForm"));
            if (!w) {
                master::showNotYetAvailable();
                return;
            }
            w->setProperty("ProjektKod", kod);
            ShowModal(w);
        };
        f->openSummary = [] {
            if (QWidget* w = Windows().Window(QStringLiteral("TProjekt_osszesitoForm"))) ShowModal(w);
        };
        f->openList = [](const crm::ProjectListOptions& o) {
            auto* l = qobject_cast<Tprojektek_listaForm*>(Windows().Window(QStringLiteral("Tprojektek_listaForm")));
            if (!l) return;
            l->setFilters(o);
            ShowModal(l);
        };
        return f;
    });
    reg.RegisterWindow(QStringLiteral("Tprojektek_listaForm"), [] { return new Tprojektek_listaForm(TDM::instance()); });
    app::services().picker<pick::ProjektPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TProjektekForm"))); });
    partners::partnerAblakok().projektek = [](int partnerKod) {
        auto* f = qobject_cast<TProjektekForm*>(Windows().Window(QStringLiteral("TProjektekForm")));
        if (!f) return;
        pick::PickRequest req;
        req.presets.insert(QStringLiteral("partner_kod"), partnerKod);
        f->pickRow(req);
    };
}

} // namespace shell
