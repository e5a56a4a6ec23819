#include "shell/wire_stock_docs.h"

#include <QtWidgets/QApplication>

#include "data/dm.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/egysegar_ellenorzo_ablak_form.h"
#include "documents/registers/raktarmozgas_bizonylatok_form.h"
#include "documents/registers/rendszeres_szamla_form.h"
#include "documents/registers/szallitoi_szamlak_form.h"
#include "shell/window_registry.h"

namespace shell {

void wireStockDocs(WindowRegistry& reg)
{
    using namespace documents::registers;
    reg.RegisterWindow(QStringLiteral("Traktarmozgas_bizonylatok_Form"),
                       [] { return new Traktarmozgas_bizonylatok_Form(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TNAV_szallitoiszamlak_Form"),
                       [] { return new TNAV_szallitoiszamlak_Form(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Trendszeres_szamlaForm"),
                       [] { return new Trendszeres_szamlaForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TSzallitoi_szamlakForm"), [] { return new TSzallitoi_szamlakForm; });
    TRaktarmozgasForm::egysegarEllenorzoAblak() = [](int kod) {
        Tegysegar_ellenorzo_ablakForm w(TDM::instance(), QApplication::activeWindow());
        w.setBizKod(kod);
        w.exec();
    };
}

} // namespace shell
