/*
 * Registers the project windows under their class names and joins them by callbacks. A callback
 * that opens another registered window looks it up by name when it runs, so the order of
 * registration does not matter to it, but both spellings of the name must agree. Control runs from
 * the project master to one project, to the summary and to the project list, and from a project on
 * to its customer list, data sheet and linked files. A target is given its project or filters
 * first and is shown modally after that.
 */
#include "shell/wire_projects.h"

#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/services.h"
#include "crm/projects/window/projekt_form.h"
#include "crm/projects/window/projekt_idorend_form.h"
#include "crm/projects/window/projekt_kodtabla_form.h"
#include "crm/projects/window/projekt_osszesito_form.h"
#include "crm/projects/window/projekt_vevo_lista_form.h"
#include "crm/projects/window/projektek_form.h"
#include "crm/projects/window/projektek_lista_form.h"
#include "partners/partner_actions.h"
#include "data/project_lookups.h"
#include "data/message_box.h"
#include "data/pick_projects.h"
#include "data/pick_reference.h"
#include "data/project_turnover.h"
#include "printing/print_settings.h"
#include "printing/window/preview_form.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
#include "shell/wire_workgroup.h"

namespace shell {

namespace {

// Fills the service slot of type Slot with a picker that holds a way to find the window, not the
// window itself. The name is captured by value because the lambda outlives this call. The cast
// gives null when no window has that name or when it is not a MasterForm.
template <typename Slot>
void wireCodeTablePicker(const QString& className)
{
    app::services().picker<Slot>() = std::make_shared<master::FormPicker>(
        [className] { return qobject_cast<master::MasterForm*>(Windows().Window(className)); });
}

// Opens a registered project window on a project: the windows take their
// project through their "ProjektKod" property.
void openOnProject(const QString& className, int projekt)
{
    QWidget* w = Windows().Window(className);
    if (!w) return;
    // Must come before ShowModal, so that the window has its project when it appears. Qt raises no
    // error for an undeclared property name, it just adds a dynamic property, so a class opened
    // this way has to declare "ProjektKod" itself.
    w->setProperty("ProjektKod", projekt);
    ShowModal(w);
}

} // namespace

void wireProjects(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TProjekt_utemezesForm"), OnDataModule<TProjekt_utemezesForm>);
    reg.RegisterWindow(QStringLiteral("TProjekt_statuszForm"), OnDataModule<TProjekt_statuszForm>);
    reg.RegisterWindow(QStringLiteral("TProjekt_besorolasForm"), OnDataModule<TProjekt_besorolasForm>);
    // The strings here must equal the names registered just above, since the picker finds its
    // window by them.
    wireCodeTablePicker<pick::ProjektUtemezesPicker>(QStringLiteral("TProjekt_utemezesForm"));
    wireCodeTablePicker<pick::ProjektStatuszPicker>(QStringLiteral("TProjekt_statuszForm"));
    wireCodeTablePicker<pick::ProjektBesorolasPicker>(QStringLiteral("TProjekt_besorolasForm"));
    reg.RegisterWindow(QStringLiteral("TProjekt_osszesitoForm"), [] {
        // The summary gets a function instead of ready figures: each call runs the turnover query
        // again on the main connection and returns a fresh copy.
        auto* f = new TProjekt_osszesitoForm(shell::dataModule(), [] {
            TProjektForgalomInfo info;
            dmprojects::GetProjektForgalomInfo(mainConnectionOf(shell::dataModule()), 0, QString(), info);
            return info;
        });
        f->openDataSheet = [](int projekt) { openOnProject(QStringLiteral("TProjekt_idorendForm"), projekt); };
        return f;
    });
    // The project window, its customer documents' list and its data sheet,
    // each opened on a project (see openOnProject).
    reg.RegisterWindow(QStringLiteral("TprojektForm"), [] {
        auto* f = new TprojektForm(shell::dataModule());
        // The middle 0 is the event: the files are listed for the partner and project without one.
        f->openLinkedFiles = [](int partner, int projekt) { openLinkedFiles(partner, 0, projekt); };
        f->openDataSheet = [](int projekt) { openOnProject(QStringLiteral("TProjekt_idorendForm"), projekt); };
        f->openCustomerList = [](int projekt) { openOnProject(QStringLiteral("Tprojekt_vevo_listaForm"), projekt); };
        return f;
    });
    reg.RegisterWindow(QStringLiteral("Tprojekt_vevo_listaForm"), OnMainConnection<Tprojekt_vevo_listaForm>);
    reg.RegisterWindow(QStringLiteral("TProjekt_idorendForm"), [] {
        auto* f = new TProjekt_idorendForm(shell::dataModule());
        f->previewDocument = [](const platform::report::Document& doc) {
            // The preview window keeps a reference to the settings.
            static printing::PrintSettings settings;
            // Read again for each preview. The object is static because show() returns at once,
            // while the window goes on using the settings after this lambda has ended.
            settings = printing::machinePrintSettings();
            // The parent is the modal window now in front, if there is one. Qt blocks input to
            // windows outside a modal window's own children, so a preview without this parent
            // could not be used until that window closed.
            auto* preview = new printing::TPreviewForm(doc, settings, QApplication::activeModalWidget());
            preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
            preview->show();
        };
        return f;
    });

    // The project master, also the program's project picker and the
    // partner window's list of one partner's projects.
    reg.RegisterWindow(QStringLiteral("TProjektekForm"), [] {
        auto* f = new TProjektekForm(shell::dataModule());
        f->openLinkedFiles = [](int partner, int projekt) { openLinkedFiles(partner, 0, projekt); };
        f->openProject = [](int kod) { openOnProject(QStringLiteral("TprojektForm"), kod); };
        f->openSummary = [] {
            if (QWidget* w = Windows().Window(QStringLiteral("TProjekt_osszesitoForm"))) ShowModal(w);
        };
        f->openList = [](const crm::ProjectListOptions& o) {
            auto* l = qobject_cast<Tprojektek_listaForm*>(Windows().Window(QStringLiteral("Tprojektek_listaForm")));
            if (!l) return;
            // The filters go in before the modal call, which does not return until the list is
            // closed.
            l->setFilters(o);
            ShowModal(l);
        };
        return f;
    });
    reg.RegisterWindow(QStringLiteral("Tprojektek_listaForm"), OnMainConnection<Tprojektek_listaForm>);
    app::services().picker<pick::ProjektPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TProjektekForm"))); });
    partners::partnerAblakok().projektek = [](int partnerKod) {
        auto* f = qobject_cast<TProjektekForm*>(Windows().Window(QStringLiteral("TProjektekForm")));
        if (!f) return;
        pick::PickRequest req;
        // Presets the partner's code for the pick. The result of pickRow is dropped, because the
        // partner window only wants the projects shown.
        req.presets.insert(QStringLiteral("partner_kod"), partnerKod);
        f->pickRow(req);
    };
}

} // namespace shell
