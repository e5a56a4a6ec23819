/*
 * Registers the stock-document windows and hands the stock-movement entry window two functions,
 * one for the selling-price check and one for the hand-over paper. The same paper is also
 * registered as an operation of the document lists, so printing has two roads that end in one
 * call.
 */
#include "shell/wire_stock_docs.h"

#include <QtWidgets/QApplication>

#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/egysegar_ellenorzo_ablak_form.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/raktarmozgas_bizonylatok_form.h"
#include "documents/registers/rendszeres_szamla_form.h"
#include "documents/registers/szallitoi_szamlak_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "printing/delivery/munkalap.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
#include "shell/wire_events_contracts.h"

namespace shell {

void wireStockDocs(WindowRegistry& reg)
{
    using namespace documents::registers;
    reg.RegisterWindow(QStringLiteral("Traktarmozgas_bizonylatok_Form"), OnDataModule<Traktarmozgas_bizonylatok_Form>);
    reg.RegisterWindow(QStringLiteral("TNAV_szallitoiszamlak_Form"), OnDataModule<TNAV_szallitoiszamlak_Form>);
    reg.RegisterWindow(QStringLiteral("Trendszeres_szamlaForm"), [] {
        auto* f = new Trendszeres_szamlaForm(shell::dataModule());
        // Passes the contract window's opener on as a function, so the recurring-invoice window
        // does not depend on it directly.
        f->openContracts = openContractsOf;
        return f;
    });
    reg.RegisterWindow(QStringLiteral("TSzallitoi_szamlakForm"), OnDataModule<TSzallitoi_szamlakForm>);
    // The callback is set through a static function of the class, so it belongs to the class and
    // not to one entry window.
    TRaktarmozgasForm::egysegarEllenorzoAblak() = [](int kod) {
        Tegysegar_ellenorzo_ablakForm w(shell::dataModule(), QApplication::activeWindow());
        // The document's code must be set before exec(), which returns only when the window is
        // closed.
        w.setBizKod(kod);
        w.exec();
    };
    // The work sheet's hand-over paper: after saving a sheet of a machine
    // taken in (the entry window asks), and from the documents window.
    TRaktarmozgasForm::munkalapAtvetelNyomtatas() = [](int kod) {
        printing::AtveteliElismervenyNyomtatas(shell::dataModule(), kod);
    };
    RegisterFoBizonylatMuvelet(QStringLiteral("Atveteli_elismerveny_nyomtatas"), [](FoBizonylatKornyezet& env) {
        // Without a data module or a document there is nothing to print, and dm is dereferenced
        // below.
        if (!env.dm || env.kod == 0) return;
        platform::ui::runAction([&env] {
            // This road has to ask for itself, whereas the entry window's callback above prints
            // without a question. Any answer other than Yes leaves without printing.
            if (platform::ui::askQuestion(QStringLiteral("Átvételi elismervényt nyomtatunk?"))
                == platform::ui::DialogButton::Yes)
                printing::AtveteliElismervenyNyomtatas(*env.dm, env.kod);
        });
    });
}

} // namespace shell
