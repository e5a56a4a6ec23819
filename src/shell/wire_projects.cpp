#include "shell/wire_projects.h"

#include "data/services.h"
#include "crm/projects/window/projekt_kodtabla_form.h"
#include "crm/projects/window/projekt_osszesito_form.h"
#include "data/dm.h"
#include "data/pick_projects.h"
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
        return new TProjekt_osszesitoForm(TDM::instance(), [] {
            TProjektForgalomInfo info;
            TDM::instance().GetProjektForgalomInfo(0, QString(), info);
            return info;
        });
    });
}

} // namespace shell
