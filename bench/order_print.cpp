// A 200-line quote of five item types printed as the A4 quote's one job with
// every option ticked: the cover, the text pages and the itemised quote laid
// out by their layouts (queries, calculated fields, per-print steps) and
// written as one PDF, against the floor: the same statements sent bare over
// libpq and the same page content drawn straight onto a QPdfWriter. Both
// sides run turn by turn in one run. Prints the statements the layouts send
// per line and the ratio.
#include <cstdio>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <libpq-fe.h>

#include "support/test_dm.h"
#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "invoice_fixture.h"
#include "no_boxes.h"
#include "pdf_floor.h"
#include "saved_document.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "platform/report/painter.h"
#include "platform/ui/dialog_service.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/delivery/arajanlat.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

constexpr int kLines = 200;
constexpr int kRounds = 10;
int g_failed = 0;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_order_print");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    benchsupport::loadInvoiceFixture(dm);
    // Half of the items at the reduced rate: two VAT groups.
    mainConnectionOf(dm).execScript(QStringLiteral(
        "UPDATE tetel SET afa_kulcs = 3 WHERE kod >= 1100;"
        "UPDATE tetel_egysegar SET afa_kulcs = 3, egysegar_brutto = egysegar * 1.05 WHERE tetel_kod >= 1100;"
        "UPDATE _setup_main SET arajanlat_bizonylat_formatum = 3, kedvezmeny_reszletezes_a_fobizonylaton = 1;"
        "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (1, 'Pénztár', 1, 'HUF') "
        "ON CONFLICT DO NOTHING;"));
    documents::entry::installDocumentBuilder(dm);
    const int kod = benchsupport::saveFixtureDocument(10, kLines, {{"penzeszkoz_kod", 1}});
    if (kod == 0) {
        std::printf("FAILED: the quote was not saved\n");
        return 1;
    }
    // Five item types, in turn.
    mainConnectionOf(dm).execScript(QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = kod % 5 WHERE fej_kod = %1;").arg(kod));
    printing::ArajanlatOpciokBeallitasa({});
    QTemporaryDir dir;
    PGconn* bare = db.connect();

    // The layouts' way: everything the print reads, read by the print.
    printing::TQuickRep_arajanlat_fedel fedel(dm);
    printing::TQuickRep_arajanlat_megjegyzes megjegyzes(dm);
    printing::TQuickRep_arajanlat tetelek(dm);
    const QString oursFile = dir.path() + QStringLiteral("/ours.pdf");
    platform::report::Document reference;
    auto oursPrint = [&] {
        for (printing::BizonylatLayout* l : {static_cast<printing::BizonylatLayout*>(&fedel),
                                             static_cast<printing::BizonylatLayout*>(&megjegyzes),
                                             static_cast<printing::BizonylatLayout*>(&tetelek)})
            l->BizonylatKod = kod;
        reference = printing::ArajanlatOsszefuzes({&fedel, &megjegyzes, &tetelek});
        if (!platform::report::writePdf(reference, oursFile)) ++g_failed;
    };
    oursPrint();

    // The floor: the header and the lines read bare, the same page content drawn.
    const QByteArray kodText = QByteArray::number(kod);
    const char* params[] = {kodText.constData()};
    const char* headerSql = "select rm.*, bsz.partner_nev as nev, bsz.kiallito_sorok, bsz.vevo_sorok "
                            "from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz where rm.kod = bsz.fej_kod and rm.kod = $1::int";
    const char* linesSql = "select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                           "get_egyedi_megjegyzes(rm.kod, 0)||'' as egyed_info "
                           "from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs where rm.kod = bsz.sor_kod "
                           "and rm.afakulcs = afa_kulcs.kod and rm.fej_kod = $1::int and fobizonylaton_nem_jelenik_meg = 0 "
                           "order by rm.tetel_tipus, rm.kod";
    const QString floorFile = dir.path() + QStringLiteral("/floor.pdf");
    auto floorPrint = [&] {
        // Each of the three reports reads the header; the itemised quote the lines.
        for (int r = 0; r < 3; ++r) {
            PGresult* h = PQexecParams(bare, headerSql, 1, nullptr, params, nullptr, nullptr, 0);
            if (PQresultStatus(h) != PGRES_TUPLES_OK) ++g_failed;
            PQclear(h);
        }
        PGresult* l = PQexecParams(bare, linesSql, 1, nullptr, params, nullptr, nullptr, 0);
        if (PQresultStatus(l) != PGRES_TUPLES_OK || PQntuples(l) != kLines) ++g_failed;
        PQclear(l);
        benchsupport::drawFloor(reference, floorFile);
    };

    // Warm-up: statements prepared, look-ups read, fonts loaded.
    for (int i = 0; i < 2; ++i) {
        oursPrint();
        floorPrint();
    }
    std::printf("pages of one print: %d\n", reference.pageCount());
    const int statements = benchsupport::countStatements({mainConnectionOf(dm).handle()}, oursPrint);
    std::printf("statements of one print: %d (%s per line); baseline: 4\n", statements,
                QString::number(double(statements) / kLines, 'f', 2).toStdString().c_str());

    benchsupport::Times t_ours, t_floor;
    benchsupport::turnByTurn(kRounds, t_ours, oursPrint, t_floor, floorPrint);
    // Numbers are formatted without the process locale.
    const auto ms = [](double seconds) { return QString::number(seconds * 1e3, 'f', 1).toStdString(); };
    std::printf("quote print (%d prints of %d lines per side): %s ms wall, %s ms client CPU; baseline %s ms wall, "
                "%s ms client CPU\n",
                kRounds, kLines, ms(t_ours.wall).c_str(), ms(t_ours.cpu).c_str(), ms(t_floor.wall).c_str(),
                ms(t_floor.cpu).c_str());
    if (t_floor.wall > 0)
        std::printf("ratio quote print: %sx (goal <= 1.5x)\n",
                    QString::number(t_ours.wall / t_floor.wall, 'f', 2).toStdString().c_str());
    if (g_failed) std::printf("FAILED prints: %d\n", g_failed);
    PQfinish(bare);
    return g_failed ? 1 : 0;
}
