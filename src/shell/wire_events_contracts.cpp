/*
 * Registers the event and contract windows, supplies the pickers for event kinds and log entries,
 * and gives the partner window its ways into the log and the contracts. The log and contract
 * windows hold the partner they show in PartnerKod, which is set before they open. The log is
 * reached in two ways: modally for one partner, or in pick mode through EventLogPicker.
 */
#include "shell/wire_events_contracts.h"

#include <memory>

#include "crm/contracts/window/szerzodesek_form.h"
#include "crm/contracts/window/szerzodesek_listazasa_form.h"
#include "crm/events/window/esemeny_lista_form.h"
#include "crm/events/window/esemenyek_form.h"
#include "data/message_box.h"
#include "data/pick_events.h"
#include "data/services.h"
#include "partners/partner_actions.h"
#include "printing/forms/window/rich_preview_form.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
#include "shell/wire_workgroup.h"

namespace shell {

namespace {

// PartnerKod must be set before ShowModal, so that the log opens on this partner and not on one
// left from an earlier opening.
void openEventLog(int partnerKod)
{
    auto* f = qobject_cast<TEsemenyNaploForm*>(Windows().Window(QStringLiteral("TEsemenyNaploForm")));
    if (!f) return;
    f->PartnerKod = partnerKod;
    ShowModal(f);
}

// The event log in pick mode for the stored files' dialog: the partner
// comes as the preset "PartnerKod".
class EventLogPicker : public pick::Picker {
public:
    // Turns the "PartnerKod" preset into the log's own field and passes the rest on. With presets
    // PartnerKod = 42 and one other, the log gets partner 42 and pickRow sees only the other.
    pick::PickResult pick(const pick::PickRequest& request) override
    {
        auto* f = qobject_cast<TEsemenyNaploForm*>(Windows().Window(QStringLiteral("TEsemenyNaploForm")));
        if (!f) return {};
        // Reached from a file the open log itself listed ("Kapcsolt fájlok",
        // "Tulajdonságok"): the pick gets a log window of its own.
        std::unique_ptr<TEsemenyNaploForm> own;
        // The visible log is the parent of the second one, while own holds it. Declared outside
        // this block, own keeps the window alive until pickRow has returned, then deletes it
        // before the parent could.
        if (f->isVisible()) {
            own = std::make_unique<TEsemenyNaploForm>(shell::dataModule(), f);
            f = own.get();
        }
        // A request without this preset gives 0.
        f->PartnerKod = request.presets.value(QStringLiteral("PartnerKod")).toInt();
        // The request is const, so the preset is removed from a copy.
        pick::PickRequest r = request;
        r.presets.remove(QStringLiteral("PartnerKod"));
        return f->pickRow(r);
    }
};

} // namespace

// Uses the same registered window as the menu, so the partner set here may still be there when a
// menu item opens it.
void openContractsOf(int partnerKod)
{
    auto* f = qobject_cast<TSzerzodesekForm*>(Windows().Window(QStringLiteral("TSzerzodesekForm")));
    if (!f) return;
    f->PartnerKod = partnerKod;
    ShowModal(f);
}

void wireEventsContracts(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEsemenyekForm"), OnDataModule<TEsemenyekForm>);
    // The lambda runs at the pick, so the window is looked up only then.
    app::services().picker<pick::EsemenyPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TEsemenyekForm"))); });
    reg.RegisterWindow(QStringLiteral("TEsemenyNaploForm"), [] {
        auto* f = new TEsemenyNaploForm(shell::dataModule());
        // "Kapcsolt dokumentum": the entry's pages in the print window, held
        // in memory; what comes back is written over what was shown.
        f->linkedPagesWindow = [f](const QList<QByteArray>& pages, const QString& doccode, int) {
            // The print window is made for this one call and filled before exec(). A doccode that
            // isn't a number becomes 0. The pages are returned however the window was closed,
            // since the result of exec() isn't looked at.
            printing::forms::TRichPreviewForm w(shell::dataModule(), f);
            w.adatok().DocFejKod = doccode.toInt();
            w.adatok().EsemenyRogzites = false;
            w.LoadPages(pages);
            w.exec();
            return w.Pages();
        };
        f->linkedFilesWindow = [](int partnerKod, int kod) { openLinkedFiles(partnerKod, kod, 0); };
        return f;
    });
    app::services().picker<pick::EsemenyNaploPicker>() = std::make_shared<EventLogPicker>();
    reg.RegisterWindow(QStringLiteral("Tesemeny_listaForm"), OnDataModule<Tesemeny_listaForm>);
    reg.RegisterWindow(
        QStringLiteral("TSzerzodesekForm"),
        [] {
            auto* f = new TSzerzodesekForm(shell::dataModule());
            // The contract list is looked up on demand, so it may be registered after this window.
            f->openList = [] {
                if (QWidget* w = Windows().Window(QStringLiteral("Tszerzodesek_listazasaForm"))) ShowModal(w);
            };
            return f;
        },
        [](QWidget* w, const MenuItemDef& item) {
            // Only menu items with the preset "NoPartner" clear the partner; for others PartnerKod
            // stays as it was.
            if (auto* f = qobject_cast<TSzerzodesekForm*>(w); f && QLatin1String(item.preset) == QLatin1String("NoPartner"))
                f->PartnerKod = 0;
        });
    reg.RegisterWindow(QStringLiteral("Tszerzodesek_listazasaForm"), OnDataModule<Tszerzodesek_listazasaForm>);
    partners::PartnerAblakok& a = partners::partnerAblakok();
    a.esemenyNaplo = openEventLog;
    a.szerzodesek = openContractsOf;
}

} // namespace shell
