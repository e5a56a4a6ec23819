/*
 * Builds and runs the printed list of the register window's documents. Listazas asks
 * ListazasKeszites for a report over the window's current list, then gives it to ListaFuttatasa,
 * which checks that there are rows and passes a request to the shared list-report engine. The rows
 * are copied into a memory source that the report reads through a plain pointer, so the
 * ListazasRiport has to stay alive until the engine returns. A progress window opens just before
 * the engine starts and is hidden when Listazas is left.
 */
#include "documents/registers/fo_bizonylatok_listazas.h"

#include <QtCore/QVariantList>

#include "data/document_kinds.h"
#include "data/dm_connection.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/windows/master_editor.h"
#include "data/windows/rules/list_report_run.h"
#include "data/windows/progress_form.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "platform/report/data_source.h"
#include "printing/bizonylat_lista_riport.h"
#include "platform/report/report.h"

using platform::report::BandKind;

namespace documents::registers {

// Keeps the row source alive as long as a ListazasRiport or a copy of its `adat` exists; the
// report description gets only the bare pointer.
struct ListazasRiport::Adat {
    std::unique_ptr<platform::report::MemoryDataSource> source;
};

namespace {

// The columns of the list in print order, as the window's list shows them;
// the rows spell some of the fields their own way.
const std::vector<printing::BizonylatListaOszlop>& oszlopok()
{
    // Built once and kept for the life of the program, because ListazasKeszites passes on data()
    // and size(); a local vector would leave the description with a dangling pointer.
    static const std::vector<printing::BizonylatListaOszlop> v = printing::bizonylatListaOszlopok(
        {{"datum", "Datum"},
         {"bizonylatszam", "Bizonylatszam"},
         {"netto_arbevetel_vegosszeg_huf", "netto_arbevetel_vegosszeg_HUF"},
         {"brutto_arbevetel_vegosszeg_huf", "brutto_arbevetel_vegosszeg_HUF"},
         {"ajanlat_elfogadva", "Ajanlat_Elfogadva"}},
        {{"afa_arbevetel_vegosszeg", "Áfa", 70, true},
         {"afa_arbevetel_vegosszeg_huf", "Áfa (HUF)", 70, true},
         {"adoszam", "Adószám", 90, false}});
    return v;
}

} // namespace

// Four of the komissio kinds share 110 and the other three have a number each. 80 serves
// FelvasarlasiJegy and also any kind the switch does not name.
int ListazasReportNumber(int fajta)
{
    namespace Fajta = ::kinds::Fajta;
    switch (fajta) {
    case Fajta::BizomanybaAdas: return 24;
    case Fajta::Nyugta: return 21;
    case Fajta::Szallito: return 23;
    case Fajta::Szamla: return 22;
    case Fajta::ProformaSzamla: return 27;
    case Fajta::Arajanlat: return 28;
    case Fajta::SzallitoiRendeles: return 29;
    case Fajta::VevoiRendeles: return 30;
    case Fajta::ProjektSzallito: return 50;
    case Fajta::FelvasarlasiJegy: return 80;
    case Fajta::AjanlatKero: return 89;
    case Fajta::ElolegSzamla: return 88;
    case Fajta::AtveteliJegy: return 90;
    case Fajta::ExportSzamla: return 108;
    case Fajta::Munkalap: return 109;
    case Fajta::KomissioBevet:
    case Fajta::KomissioRaktarkozi:
    case Fajta::KomissioKiadas:
    case Fajta::KomissioExport: return 110;
    case Fajta::KomissioBizomany: return 113;
    case Fajta::KomissioSzallito: return 111;
    case Fajta::KomissioSzamla: return 112;
    default: return 80;
    }
}

ListazasRiport ListazasKeszites(FoBizonylatKornyezet& env)
{
    ListazasRiport out;
    const QList<int> kodok = env.listaKodok ? env.listaKodok() : QList<int>{};
    TDM& dm = *env.dm;
    // The rows are read once into memory: the report walks them, the
    // engine measures them, and the window's own list is left alone.
    const platform::db::Result rows = listazasSorai(dm, kodok, out.devizaCsoport);
    out.sorok = rows.rowCount();
    // `report` and `adat` stay null here. The row count of 0 that goes with them is what
    // ListaFuttatasa tests before it dereferences the report.
    if (out.sorok == 0) return out;
    QStringList mezok;
    for (int c = 0; c < rows.columnCount(); ++c) mezok << rows.columnName(c);
    out.adat = std::make_shared<ListazasRiport::Adat>();
    out.adat->source = std::make_unique<platform::report::MemoryDataSource>(mezok);
    // Values are added by position, so each row has to follow the column order in which `mezok`
    // was filled.
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList sor;
        for (int c = 0; c < rows.columnCount(); ++c) sor << rows.value(r, c);
        out.adat->source->addRow(sor);
    }

    const ListazasKiegeszites kieg = env.listazasKiegeszites ? env.listazasKiegeszites() : ListazasKiegeszites{};
    printing::BizonylatListaLeiras l;
    l.fejFajta = BandKind::Title;
    l.cim = IniFunct::GetBizonylatFajtaNev(env.Fajta);
    // A sort name such as "Kelte" prints as "< Kelte sorrend. >"; without a sort the line stays
    // empty.
    l.alcim = kieg.rendezes.isEmpty() ? QString() : QStringLiteral("< ") + kieg.rendezes + QStringLiteral(" sorrend. >");
    l.szuro = kieg.szuro;
    l.tulajdonosSor = IniFunct::GetTulajdonosLine(mainConnectionOf(dm));
    l.devizaCsoport = out.devizaCsoport;
    l.oszlopok = oszlopok().data();
    l.oszlopDb = oszlopok().size();
    l.forras = out.adat->source.get();
    // A deleted proforma prints struck out.
    out.report = printing::bizonylatListaRiport(l);
    return out;
}

void Listazas(FoBizonylatKornyezet& env)
{
    ListazasRiport riport = ListazasKeszites(env);
    // The progress window stays until the engine is done.
    struct Hide {
        // Null until the `elotte` callback has shown the window, so leaving earlier hides nothing.
        // As a destructor does the hiding, an exception from the engine also closes the window.
        TProgress_Form* p = nullptr;
        ~Hide()
        {
            if (p) p->hide();
        }
    } hide;
    ListaFuttatasa({.report = riport.report.get(),
                    .sorok = riport.sorok,
                    .fejSav = QStringLiteral("QRBand_Header"),
                    .osszegSav = QStringLiteral("QRBand_Summary"),
                    .reportNumber = ListazasReportNumber(env.Fajta),
                    .elotte = [&] {
                        TProgress_Form& p = Progress_Form();
                        p.SetHeading(QStringLiteral("Kis türelmet...\rA listázás folyamatban."));
                        p.DuckInit(riport.sorok);
                        p.show();
                        hide.p = &p;
                    }});
}

void ListaFuttatasa(const ListaFuttatas& lista)
{
    if (!master::listaIndulhat(lista.sorok != 0)) return;
    // The engine is looked up before `elotte` runs, so a failure at this point comes before any
    // progress window is shown.
    const master::ListReportRunner& runner = master::listReportRunner();
    if (lista.elotte) lista.elotte();
    runner(master::listReportRequest(*lista.report, lista.fejSav, QStringLiteral("QRBand_Detail"), lista.osszegSav,
                                     lista.reportNumber));
}

} // namespace documents::registers
