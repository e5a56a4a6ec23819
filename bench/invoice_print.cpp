// A 200-line invoice printed to PDF through the generic invoice layout (its
// queries, calculated fields and per-print steps) against the same report fed
// from rows read once over bare libpq: one statement for the header, one for
// the lines (with the same serial-number text per line the layout reads). Both sides run turn by turn in one run. Prints the statements
// the layout sends per line and the ratio.
#include <cstdio>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QApplication>
#include <libpq-fe.h>

#include "data/document_builder.h"
#include "platform/db/mem_table.h"
#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "no_boxes.h"
#include "statement_trace.h"
#include "invoice_fixture.h"
#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"
#include "platform/report/painter.h"
#include "platform/ui/dialog_service.h"
#include "printing/szamlabizonylat.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;
// Line i sells item 1000 + i, so this must stay within the 1,000 items the fixture loads.
constexpr int kLines = 200;
constexpr int kRounds = 10;
// Any count above zero turns the exit code to 1.
int g_failed = 0;

// Builds and saves the invoice through the document builder and returns its code, which main takes
// as a failure when it is 0. The partner and items come from the fixture, penzeszkoz 20 from the
// script in main, so both must have run first.
int saveInvoice()
{
    auto b = docbuild::create();
    b->openAutomatic(5);
    auto& h = b->FejMemoryTable();
    // Moves the header to edit state only when it is browsing; a header already being inserted or
    // edited keeps its state, and the values gather there until the post below.
    auto set = [&h](const char* f, const QVariant& v) {
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(f)).setValue(v);
    };
    set("mozgasnem_kod", 6);
    set("forras_raktar_kod", 1);
    set("partner_kod", 504);
    set("fizetesmod_kod", 2);
    set("penzeszkoz_kod", 20);
    h.post();
    {
        // Held only for this block: the line post handler is detached for the whole loop, and the
        // guard is gone before Rogzites saves the document.
        auto quiet = b->detachLinePostHandler();
        for (int i = 0; i < kLines; ++i) b->addLine(1000 + i, Decimal(1));
    }
    return b->Rogzites().kod;
}

// The rows of one result as an in-memory source (numbers as exact decimals).
void fill(platform::report::MemoryDataSource& src, PGresult* r)
{
    // Names and values are matched by position, so both loops walk the columns in the same order.
    QStringList fields;
    for (int c = 0; c < PQnfields(r); ++c) fields << QString::fromUtf8(PQfname(r, c));
    src.setFields(fields);
    src.clear();
    for (int row = 0; row < PQntuples(r); ++row) {
        QVariantList values;
        for (int c = 0; c < PQnfields(r); ++c) {
            // libpq returns an empty string for NULL, so it has to be tested apart to stay
            // different from empty text.
            if (PQgetisnull(r, row, c)) {
                values << QVariant();
                continue;
            }
            const char* v = PQgetvalue(r, row, c);
            // PostgreSQL's built-in type OIDs: 1700 is numeric, 20, 21 and 23 are the 8, 2 and 4
            // byte integers, 1082 is date. Results arrive as text, so the date branch relies on
            // the session's ISO date style; another style would give an invalid QDate.
            const Oid t = PQftype(r, c);
            if (t == 1700 || t == 20 || t == 21 || t == 23) values << QVariant::fromValue(Decimal::fromPg(v));
            else if (t == 1082) values << QDate::fromString(QString::fromLatin1(v), Qt::ISODate);
            else values << QString::fromUtf8(v);
        }
        src.addRow(values);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_invoice_print");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    benchsupport::loadInvoiceFixture(dm);
    // Row 20 is the one saveInvoice puts in the header, so it has to exist before the invoice is
    // saved.
    mainConnectionOf(dm).execScript(QStringLiteral(
        "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, bank_szamlaszam_iban, bank_swift) "
        "VALUES (20, 'Bankszámla', 2, 'HUF', 'HU42 1170 0000 2000 0000 0000 0000', 'OTPVHUHB');"
        "UPDATE _setup_main SET mnb_qrkod = 1, mnb_qrkod_x = 165, mnb_qrkod_y = 230, mnb_qrkod_width = 25, "
        "mnb_qrkod_height = 25;"));
    documents::entry::installDocumentBuilder(dm);
    const int kod = saveInvoice();
    if (kod == 0) {
        std::printf("FAILED: the invoice was not saved\n");
        return 1;
    }
    QTemporaryDir dir;
    // A connection of its own, so the floor's statements stay out of the count taken on the main
    // connection.
    PGconn* bare = db.connect();

    // The layout's way: everything the print reads, read by the print.
    printing::TQuickRep_szamlabizonylat ours(dm);
    auto oursPrint = [&] {
        ours.BizonylatKod = kod;
        ours.Export_masolat(dir.path(), QStringLiteral("ours.pdf"));
    };

    // The floor: the same report, its rows read once.
    printing::TQuickRep_szamlabizonylat floorLayout(dm);
    floorLayout.BizonylatKod = kod;
    // Runs once, outside the timed turns, and before the sources are swapped below, so nothing it
    // sets can replace them.
    floorLayout.Elokeszit();
    platform::report::Report& r = floorLayout.report();
    platform::report::MemoryDataSource header, lines, fees;
    // Gets a field but never a row, so the sub-detail bands pointed at it have nothing to print.
    fees.setFields({QStringLiteral("szoveges_sor")});
    for (platform::report::Band* b : r.bands()) {
        if (b->kind() == platform::report::BandKind::SubDetail) {
            b->source = &fees;
            b->prepare = nullptr;
        }
        // Only controls that already have a source are redirected to the header row; those without
        // one are left as they are.
        for (const auto& c : b->controls())
            if (c->source) c->source = &header;
    }
    r.dataSource = &lines;
    // Keeps the bytes params points to, so it must live as long as floorPrint is called.
    const QByteArray kodText = QByteArray::number(kod);
    const char* params[] = {kodText.constData()};
    // Columns given as '' exist under the expected names but carry no text.
    const char* headerSql =
        "select rm.*, bsz.partner_nev as nev, bsz.fizetesmod_nev as fizetesmod_szla, bsz.kiallito_sorok, bsz.vevo_sorok, "
        "'' as zaradek, '' as sztorno_megjegyzes, '' as forras_bizonylat_leiras, '' as projekt_zaradek, "
        "'' as _prev_bizonylat from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz "
        "where rm.kod = bsz.fej_kod and rm.kod = $1::int";
    // The inner joins drop a line that has no text row or no VAT row. The VAT amount is gross
    // minus net, so 12.70 and 10.00 give 2.70; Masodik_sor falls back to nev when nev_teljes is
    // null or empty.
    const char* linesSql =
        "select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
        "sign(rm.netto_arbevetel) as elojel, get_egyedi_megjegyzes(rm.kod, 0)||'' as egyed_info, "
        "coalesce(nullif(bsz.nev_teljes, ''), bsz.nev) as Masodik_sor, "
        "rm.brutto_arbevetel - rm.netto_arbevetel as AFA_arbevetel, 0 as kedvezmeny_szazalek, '' as elojel_leiras "
        "from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs where rm.kod = bsz.sor_kod "
        "and rm.afakulcs = afa_kulcs.kod and rm.fej_kod = $1::int and fobizonylaton_nem_jelenik_meg = 0 "
        "order by rm.afakulcs asc, rm.eredeti_szallito_telj_datum asc, sign(rm.netto_arbevetel) desc, rm.kod asc";
    const QString floorFile = dir.path() + QStringLiteral("/floor.pdf");
    // Both queries run again in every print, so the floor's time includes its two round trips. The
    // results are cleared only after fill has copied their values, and header is set on its row by
    // hand because the report's own data source is lines.
    auto floorPrint = [&] {
        PGresult* h = PQexecParams(bare, headerSql, 1, nullptr, params, nullptr, nullptr, 0);
        PGresult* l = PQexecParams(bare, linesSql, 1, nullptr, params, nullptr, nullptr, 0);
        if (PQresultStatus(h) != PGRES_TUPLES_OK || PQresultStatus(l) != PGRES_TUPLES_OK) ++g_failed;
        fill(header, h);
        header.first();
        fill(lines, l);
        PQclear(h);
        PQclear(l);
        r.currentCopy = 1;
        if (!platform::report::writePdf(r.layout(), floorFile)) ++g_failed;
    };

    // Warm-up: statements prepared, look-ups read, fonts loaded.
    for (int i = 0; i < 2; ++i) {
        oursPrint();
        floorPrint();
    }
    // Counted after the warm-up, so one-time look-ups stay out; 50 statements would show as 0.25
    // per line. The baseline's 2 is a literal and must follow floorPrint if its queries change.
    const int statements = benchsupport::countStatements({mainConnectionOf(dm).handle()}, oursPrint);
    std::printf("statements of one print: %d (%s per line); baseline: 2\n", statements,
                QString::number(double(statements) / kLines, 'f', 2).toStdString().c_str());

    benchsupport::Times t_ours, t_floor;
    // With 10 rounds each side goes first five times. The times are sums over all rounds, not per
    // print.
    benchsupport::turnByTurn(kRounds, t_ours, oursPrint, t_floor, floorPrint);
    // Numbers are formatted without the process locale (the users' one writes a decimal comma).
    const auto ms = [](double seconds) { return QString::number(seconds * 1e3, 'f', 1).toStdString(); };
    std::printf("invoice print (%d prints of %d lines per side): %s ms wall, %s ms client CPU; baseline %s ms wall, "
                "%s ms client CPU\n",
                kRounds, kLines, ms(t_ours.wall).c_str(), ms(t_ours.cpu).c_str(), ms(t_floor.wall).c_str(),
                ms(t_floor.cpu).c_str());
    // Both sums cover the same number of prints, so their quotient is the ratio per print: 600 ms
    // against 500 ms prints 1.20x. It is only reported and does not change the exit code.
    if (t_floor.wall > 0)
        std::printf("ratio invoice print: %sx (goal <= 1.5x)\n",
                    QString::number(t_ours.wall / t_floor.wall, 'f', 2).toStdString().c_str());
    if (g_failed) std::printf("FAILED prints: %d\n", g_failed);
    PQfinish(bare);
    return g_failed ? 1 : 0;
}
