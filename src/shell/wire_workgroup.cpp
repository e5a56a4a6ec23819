/*
 * Registers the windows for files, processes, the calendar and workstation messages, and connects
 * those that open each other. The process windows form a chain: a process picks its template from
 * the definition window, and a definition picks its blocks from the block window. The signed-in
 * user and the workstation's addresses come from the shared IniFunct::MainTable. What is read
 * inside a factory is fixed when that window is made, while what is read inside a callback is
 * current at each call.
 */
#include "shell/wire_workgroup.h"

#include "crm/calendar/window/naptar_form.h"
#include "crm/files/window/file_lista_form.h"
#include "crm/files/window/file_tar_form.h"
#include "crm/messages/window/ip_messages_client_form.h"
#include "crm/messages/window/ip_messages_form.h"
#include "crm/processes/window/folyamat_forms.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "partners/partner_actions.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void openLinkedFiles(int partnerKod, int esemenyKod, int projektKod)
{
    auto* f = qobject_cast<Tfile_listaForm*>(Windows().Window(QStringLiteral("Tfile_listaForm")));
    if (!f) return;
    // All three filters are written on each call, zeros included. If one were skipped when it is
    // 0, a window used before could still hold the partner, event or project of its last opening.
    f->PartnerKod = partnerKod;
    f->EsemenyKod = esemenyKod;
    f->ProjektKod = projektKod;
    ShowModal(f);
}

namespace {

// Shared by the definition window and the process-blocks window, so both choose blocks from the
// same list.
pick::PickResult pickBlock(const pick::PickRequest& req)
{
    return PickFromWindow(QStringLiteral("Tfolyamat_def_blokkForm"), req);
}

// Describes this machine for the message client. The result is a snapshot: a later change in
// MainTable does not reach a Kliens already handed over.
crm::Kliens ownWorkstation()
{
    crm::Kliens k;
    k.ip = IniFunct::MainTable.PublicIP;
    // The host is never left empty: a machine without a local host name goes by "default".
    k.host = IniFunct::MainTable.LocalHostName.isEmpty() ? QStringLiteral("default") : IniFunct::MainTable.LocalHostName;
    k.local_ip = IniFunct::MainTable.LocalIP;
    return k;
}

} // namespace

void wireWorkgroup(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tfile_TarForm"), OnMainConnection<Tfile_TarForm>);
    reg.RegisterWindow(QStringLiteral("Tfile_listaForm"), OnMainConnection<Tfile_listaForm>);
    // Only the partner is given; event and project are 0, so they do not narrow the list.
    partners::partnerAblakok().kapcsoltFajlok = [](int partnerKod) { openLinkedFiles(partnerKod, 0, 0); };

    // Processes.
    reg.RegisterWindow(QStringLiteral("Tfolyamat_def_blokkForm"), OnDataModule<Tfolyamat_def_blokkForm>);
    reg.RegisterWindow(QStringLiteral("Tfolyamat_defForm"), [] {
        auto* f = new Tfolyamat_defForm(shell::dataModule(), IniFunct::MainTable.UserId);
        f->setBlokkValaszto(pickBlock);
        return f;
    });
    reg.RegisterWindow(QStringLiteral("Tfolyamat_blokkokForm"), [] {
        auto* f = new Tfolyamat_blokkokForm(shell::dataModule(), mainConnectionOf(shell::dataModule()), IniFunct::MainTable.UserId);
        f->setBlokkValaszto(pickBlock);
        return f;
    });
    reg.RegisterWindow(QStringLiteral("TfolyamatForm"), [] {
        auto* f = new TfolyamatForm(shell::dataModule(), IniFunct::MainTable.UserId);
        // A template is picked in the same window in which the definitions are kept, so no
        // separate list is needed.
        f->sablonValaszto = [](const pick::PickRequest& req) { return PickFromWindow(QStringLiteral("Tfolyamat_defForm"), req); };
        f->blokkokAblak = [](int kod) {
            auto* b = qobject_cast<Tfolyamat_blokkokForm*>(Windows().Window(QStringLiteral("Tfolyamat_blokkokForm")));
            if (!b) return;
            // The process code has to be set before the modal call, which returns only after the
            // window is closed.
            b->FolyamatKod = kod;
            ShowModal(b);
        };
        return f;
    });

    // The calendar; its alarms come from the main window's heartbeat.
    // The user is the one logged in when it counts, not when the window was made
    // (at start-up, before the login, or before a login as another user).
    reg.RegisterWindow(QStringLiteral("TNaptarForm"), [] {
        // Reads the user from MainTable at each call instead of storing a name.
        return new TNaptarForm(shell::dataModule(), std::function<QString()>([] { return IniFunct::MainTable.UserId; }));
    });

    // Messages between workstations.
    reg.RegisterWindow(QStringLiteral("TIp_messagesForm"), [] {
        return new TIp_messagesForm(shell::dataModule(), mainConnectionOf(shell::dataModule()), IniFunct::MainTable.UserId);
    });
    reg.RegisterWindow(QStringLiteral("Tip_messages_clientForm"), [] {
        auto* f = new Tip_messages_clientForm(shell::dataModule(), mainConnectionOf(shell::dataModule()), IniFunct::MainTable.UserId,
                                              ownWorkstation());
        f->uzenetAblak = [] {
            // The message client opens the registered message window, and does nothing if there is
            // none.
            if (QWidget* w = Windows().Window(QStringLiteral("TIp_messagesForm"))) ShowModal(w);
        };
        return f;
    });
}

} // namespace shell
