// A 200-line picking list (each line's stock read at print time) and a
// 200-line goods issue valued at retail price (the retail price of each line
// looked up on the stock date) printed to PDF through their layouts, against
// the floor: the same statements sent bare over libpq and the same page
// content drawn straight onto a QPdfWriter. Both sides run turn by turn in
// one run. Prints the statements per line, the ratios, and whether the stock
// look-up of a line finds its row by index.
#include <cstdio>
#include <cstring>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <libpq-fe.h>

#include "data/dm_connection.h"
#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "invoice_fixture.h"
#include "no_boxes.h"
#include "pdf_floor.h"
#include "platform/report/painter.h"
#include "platform/ui/dialog_service.h"
#include "printing/delivery/komissio.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "saved_document.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

// Sizes both saved documents, is the row count the floor's line queries must return, and is the
// divisor for statements per line.
constexpr int kLines = 200;
constexpr int kRounds = 10;
// Collects failures from prints, floor queries and the index check, and is also handed to NoBoxes.
// A failure does not stop the run, but any value above zero makes main return 1.
int g_failed = 0;

// Runs one statement with text parameters and fetches the whole result. It succeeds only if the
// statement returned a result set with exactly expectRows rows; a negative expectRows skips the
// count. No parameter types are passed, so the statements cast them themselves, as in $1::int.
bool query(PGconn* c, const char* sql, const char* const* params, int n, int expectRows = -1)
{
    PGresult* r = PQexecParams(c, sql, n, nullptr, params, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && (expectRows < 0 || PQntuples(r) == expectRows);
    PQclear(r);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_warehouse_print");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    benchsupport::loadInvoiceFixture(dm);
    documents::entry::installDocumentBuilder(dm);
    // Two documents of the same lines: a picking list for a delivery note
    // and a goods issue under retail-price keeping with values on.
    const int komissio = benchsupport::saveFixtureDocument(4, kLines);
    // Saved with the same arguments as the picking list, so the two differ only in the kind set by
    // the UPDATE below.
    const int kiadas = benchsupport::saveFixtureDocument(4, kLines);
    // A code of 0 counts as a failed save. The bare connection is not open yet, so returning here
    // leaves nothing to close.
    if (komissio == 0 || kiadas == 0) {
        std::printf("FAILED: the documents were not saved\n");
        return 1;
    }
    // The kinds are switched directly in the saved headers, komissio filling %1 and kiadas %2. The
    // settings update has no WHERE and so reaches every row of _setup_main. ANALYZE gives the
    // planner current statistics on tetel_raktar, on which the index check further down depends.
    mainConnectionOf(dm).execScript(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 104 WHERE kod = %1;"
                                             "UPDATE raktar_mozgas_fej SET bizonylat_fajta = 7 WHERE kod = %2;"
                                             "UPDATE _setup_main SET arnyilvantartas_modja = 2, raktarbiz_ertek_a_bizonylaton = 1;"
                                             "ANALYZE tetel_raktar;")
                                  .arg(komissio)
                                  .arg(kiadas));
    QTemporaryDir dir;
    // A connection apart from the program's own: the statement count below watches only the main
    // connection's handle, so the floor's queries stay out of it.
    PGconn* bare = db.connect();

    // ---- the picking list ----
    printing::TQuickRep_komissio lista(dm);
    const QString listaFile = dir.path() + QStringLiteral("/komissio.pdf");
    // Kept outside the lambda because the floor draws this same layout. A print must therefore
    // have run before the first floor.
    platform::report::Document listaKep;
    auto listaPrint = [&] {
        lista.BizonylatKod = komissio;
        listaKep = lista.Elrendez(1);
        if (!platform::report::writePdf(listaKep, listaFile)) ++g_failed;
    };
    // Holds the text that listaParams points into, so it must live as long as the floor lambda is
    // called.
    const QByteArray komissioText = QByteArray::number(komissio);
    // The second value is the warehouse whose stock the line query looks up. The header query
    // takes only the first.
    const char* listaParams[] = {komissioText.constData(), "1"};
    const char* headerSql = "select rm.*, bsz.partner_nev as nev, bsz.szallitasmod_nev, bsz.kiallito_sorok, bsz.vevo_sorok "
                            "from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz where rm.kod = bsz.fej_kod and rm.kod = $1::int";
    // The stock comes from a subselect evaluated for each line, so the floor pays for that look-up
    // too; a line with no matching tetel_raktar row still appears, with a null keszlet.
    const char* listaLinesSql =
        "select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
        "sign(rm.netto_arbevetel) as elojel, get_egyedi_megjegyzes(rm.kod, 0)||'' as egyed_info, "
        "(SELECT keszlet FROM tetel_raktar WHERE tetel_raktar.tetel_kod = rm.tetel_kod AND tetel_raktar.raktar_kod = $2::int) "
        "as keszlet from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs where rm.kod = bsz.sor_kod "
        "and rm.afakulcs = afa_kulcs.kod and rm.fej_kod = $1::int and fobizonylaton_nem_jelenik_meg = 0 "
        "order by rm.afakulcs asc, rm.eredeti_szallito_telj_datum asc, sign(rm.netto_arbevetel) desc, rm.kod asc";
    const QString listaFloorFile = dir.path() + QStringLiteral("/komissio_floor.pdf");
    auto listaFloor = [&] {
        // If the header query fails, the line query is not sent and the turn counts as one
        // failure. A line dropped by a join or filter leaves fewer than 200 rows and fails as
        // well.
        if (!query(bare, headerSql, listaParams, 1, 1) || !query(bare, listaLinesSql, listaParams, 2, kLines)) ++g_failed;
        benchsupport::drawFloor(listaKep, listaFloorFile);
    };

    // ---- the goods issue at retail price ----
    printing::TQuickRep_raktarmozgasbizonylat bizonylat(dm);
    const QString bizonylatFile = dir.path() + QStringLiteral("/kiadas.pdf");
    platform::report::Document bizonylatKep;
    auto bizonylatPrint = [&] {
        bizonylat.BizonylatKod = kiadas;
        bizonylatKep = bizonylat.Elrendez(1);
        if (!platform::report::writePdf(bizonylatKep, bizonylatFile)) ++g_failed;
    };
    const QByteArray kiadasText = QByteArray::number(kiadas);
    const char* kiadasParams[] = {kiadasText.constData()};
    // get_kiskerar is called for each line with the date of its header, so the price look-up is in
    // the floor as well. A null csak_fobizonylat_tetel makes the condition null and drops the
    // line, which the row count would then show.
    const char* kiadasLinesSql = "select rm.*, bsz.*, get_egyedi_megjegyzes(rm.kod, 0)||'' as egyed_info, "
                                 "get_kiskerar(f.datum, rm.tetel_kod) as kiskerar "
                                 "from raktar_mozgas rm join raktar_mozgas_fej f on f.kod = rm.fej_kod, bizonylatszoveg bsz "
                                 "where rm.kod = bsz.sor_kod and rm.fej_kod = $1::int "
                                 "and (not(rm.csak_fobizonylat_tetel = 1)) order by rm.kod";
    const QString kiadasFloorFile = dir.path() + QStringLiteral("/kiadas_floor.pdf");
    auto bizonylatFloor = [&] {
        if (!query(bare, headerSql, kiadasParams, 1, 1) || !query(bare, kiadasLinesSql, kiadasParams, 1, kLines)) ++g_failed;
        benchsupport::drawFloor(bizonylatKep, kiadasFloorFile);
    };

    // Warm-up: statements prepared, look-ups read, fonts loaded.
    for (int i = 0; i < 2; ++i) {
        // Each print comes before its floor, which needs the layout the print leaves behind.
        listaPrint();
        listaFloor();
        bizonylatPrint();
        bizonylatFloor();
    }
    // The std::function objects hold copies of the lambdas, but these capture by reference, so the
    // layouts they update are still the ones the floors draw.
    for (auto [nev, work] : {std::pair<const char*, std::function<void()>>{"picking list", listaPrint},
                             std::pair<const char*, std::function<void()>>{"stock document", bizonylatPrint}}) {
        // Counted after the warm-up, so one-time statements are left out. With 200 lines, 410
        // statements would print as 2.05 per line.
        const int statements = benchsupport::countStatements({mainConnectionOf(dm).handle()}, work);
        std::printf("%s: statements of one print: %d (%s per line)\n", nev, statements,
                    benchsupport::fixed(double(statements) / kLines, 2).c_str());
    }
    // The stock look-up of a line finds its row through the key of the
    // item's warehouse row, not by reading the table.
    {
        // Plain EXPLAIN only plans the look-up and does not run it, so the item code below need
        // not exist.
        const char* explainSql = "EXPLAIN SELECT keszlet FROM tetel_raktar WHERE tetel_raktar.tetel_kod = $1::int "
                                 "AND tetel_raktar.raktar_kod = $2::int";
        const char* e[] = {"1000", "1"};
        PGresult* r = PQexecParams(bare, explainSql, 2, nullptr, e, nullptr, nullptr, 0);
        bool index = false;
        // The status is tested in the loop condition, so a failed EXPLAIN leaves index false and
        // is counted as a failure below.
        for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
            index = index || std::strstr(PQgetvalue(r, i, 0), "Index") != nullptr;
        PQclear(r);
        std::printf("stock look-up by index: %s\n", index ? "yes" : "NO");
        if (!index) ++g_failed;
    }

    benchsupport::Times listaT, listaFloorT, bizonylatT, bizonylatFloorT;
    // Each print is paired with the floor of its own document, so both sides of a ratio cover the
    // same pages.
    benchsupport::turnByTurn(kRounds, listaT, listaPrint, listaFloorT, listaFloor);
    benchsupport::turnByTurn(kRounds, bizonylatT, bizonylatPrint, bizonylatFloorT, bizonylatFloor);
    std::printf("pages: picking list %d, stock document %d\n", listaKep.pageCount(), bizonylatKep.pageCount());
    benchsupport::printRatio("picking list print", listaT, listaFloorT, 1.5);
    benchsupport::printRatio("stock document print", bizonylatT, bizonylatFloorT, 1.5);
    if (g_failed) std::printf("FAILED prints: %d\n", g_failed);
    PQfinish(bare);
    // The exit code depends on g_failed alone.
    return g_failed ? 1 : 0;
}
