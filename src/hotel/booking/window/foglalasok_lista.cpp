/*
 * Turns the bookings dataset into a printed list. foglalasokListazasa refreshes on request, stops
 * on an empty list, puts the currency first in the sort if needed, then has foglalasokRiport copy
 * the rows into a memory source and passes the report to the list-report engine. The sort is
 * shared state of Foglalasok, so it is put back once the run is over.
 */
#include "hotel/booking/window/foglalasok_lista.h"

#include <QtCore/QScopeGuard>

#include "data/ini_funct_names.h"
#include "data/message_box.h"
#include "data/windows/rules/list_report_run.h"
#include "data/windows/rules/master_editor.h"
#include "hotel/booking/foglalasok.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "printing/bizonylat_lista_riport.h"

namespace hotel {

using platform::report::BandKind;

namespace {

// Must match the prefix put before the sort column in foglalasokListazasa: the report groups by
// currency only when the sort starts with it.
const QString kDevizaElotag = QStringLiteral("deviza_nev, ");

// The printed list's columns in order.
const std::vector<printing::BizonylatListaOszlop>& oszlopok()
{
    static const std::vector<printing::BizonylatListaOszlop> v = printing::bizonylatListaOszlopok(
        {}, {{"statusz_szoveg", "Státusz", 80, false},
             {"szamlaszam", "Számlaszám", 90, false},
             {"erkezes_datum", "Érkezés dátum", 64, false}});
    return v;
}

} // namespace

FoglalasokRiport foglalasokRiport(Foglalasok& f, const QString& szuroSor)
{
    TZQuery& Lista = f.Lista;
    FoglalasokRiport out;
    if (!Lista.isActive() || Lista.isEmpty()) return out;
    QStringList mezok;
    for (const printing::BizonylatListaOszlop& o : oszlopok()) mezok << QString::fromLatin1(o.mezo);
    mezok << QStringLiteral("deviza_nev") << QStringLiteral("torolve");
    out.adat = std::make_unique<platform::report::MemoryDataSource>(mezok);
    // The copy walks the live dataset, so the row number is kept and the cursor put back
    // afterwards.
    const int vissza = Lista.recNo();
    for (Lista.first(); !Lista.eof(); Lista.next()) {
        QVariantList sor;
        for (const QString& m : mezok) {
            // This column is not read from the list: its text is worked out from statusz_kod.
            if (m == QLatin1String("statusz_szoveg"))
                sor << statuszSzoveg(int(Lista.fieldByName(QStringLiteral("statusz_kod")).asInteger()));
            else
                sor << Lista.fieldByName(m).value();
        }
        out.adat->addRow(sor);
        ++out.sorok;
    }
    if (vissza > 0) Lista.setRecNo(vissza);

    printing::BizonylatListaLeiras l;
    l.fejFajta = BandKind::PageHeader;
    l.cim = QStringLiteral("Foglalási lapok nyilvántartása");
    l.alcim = QStringLiteral("< ") + f.rendezes + QStringLiteral(" sorrend. >");
    l.szuro = szuroSor;
    l.tulajdonosSor = IniFunct::GetTulajdonosLine(f.connection());
    l.devizaCsoport = f.rendezes.startsWith(kDevizaElotag);
    l.oszlopok = oszlopok().data();
    l.oszlopDb = oszlopok().size();
    // A raw pointer: out.adat keeps the ownership and travels with the report.
    l.forras = out.adat.get();
    // A deleted booking prints struck out.
    out.report = printing::bizonylatListaRiport(l);
    return out;
}

void foglalasokListazasa(Foglalasok& f, bool frissitendo, const std::function<void()>& elotte)
{
    if (frissitendo) f.Frissites();
    if (!master::listaIndulhat(f.Lista.isActive() && !f.Lista.isEmpty())) return;
    const master::ListReportRunner& runner = master::listReportRunner();
    if (elotte) elotte();
    const QString regi = f.rendezes;
    // Runs on an exception too. A sort of bizonylatszam becomes "deviza_nev, bizonylatszam" for
    // the run, and this brings bizonylatszam back and re-reads the list.
    const auto vissza = qScopeGuard([&] {
        if (f.rendezes != regi) {
            f.rendezes = regi;
            f.Frissites();
        }
    });
    if (f.vanDeviza()) {
        f.rendezes = QStringLiteral("deviza_nev, ") + regi;
        f.Frissites();
    }
    FoglalasokRiport riport = foglalasokRiport(f, f.szuroSzoveg());
    runner(master::listReportRequest(*riport.report, QStringLiteral("QRBand_Header"), QStringLiteral("QRBand_Detail"),
                                     QStringLiteral("QRBand_Summary"), 21));
}

} // namespace hotel
