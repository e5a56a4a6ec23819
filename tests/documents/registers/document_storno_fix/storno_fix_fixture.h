/*
 * Opens one database for a suite, puts its settings, documents and stock back before each test,
 * and gives the tests short ways to write and read rows. A test writes a header with fej(), adds
 * lines with sor(), which also fills the header's totals, and passes the code to kornyezet() for
 * the environment an operation runs on. Comparing pillanatkep() before and after shows whether the
 * operation wrote anything. Boxes are queued in m_boxes before the call, and one left over fails
 * the test in TearDown(). The printer and the storno dialog are shared by the program, so SetUp()
 * replaces them and TearDown() must undo it.
 */
#pragma once

// A small firm on a database of its own: one warehouse with items in stock,
// a customer, saved documents written as the entry window leaves them, the
// main documents window's environment of a selected document, a recording
// print dispatcher and scripted dialogs.

#include <functional>
#include <memory>
#include <ostream>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_print.h"
#include "data/services.h"
#include "data/ini_funct_settings.h"
#include "data/windows/sztorno_dialog_form.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/rules/bizonylat_masolas.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "platform/db/mem_table.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

// The tests write documents with designated initializers naming only what
// differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace stornofix {

using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

// The storno's refusal caption, and a box expected with its exact text.
inline const QString kNemEngedelyezett = QStringLiteral("Sztornózás nem engedélyezett!");

// The text and caption are the first two parameters, while the expectation takes the caption last.
// The default answer suits a message with nothing to decide; questions pass Yes or No.
inline platform::ui::ScriptedDialogService::Expectation doboz(const QString& szoveg, const QString& cim = {},
                                                               DialogButton valasz = DialogButton::Ok)
{
    return {szoveg, valasz, Match::Exact, cim};
}

class StornoFixTest : public testsupport::FirmSuiteTest {
protected:
    static constexpr int kRaktar = 1;
    // The SQL in fej() writes 504 as a literal, so this value, the partner row of SetUpTestSuite()
    // and that statement have to change together.
    static constexpr int kPartner = 504;
    static constexpr int kKeszpenz = 1;
    // fej() tests for the literal 2 and then books the document on account 20, the one inserted
    // below; another method gets account 0.
    static constexpr int kAtutalas = 2;
    static constexpr int kAru = 100;    // 100 in stock
    static constexpr int kCsavar = 101; // 100 in stock
    static constexpr int kAnya = 102;   // 100 in stock
    // SetUp() gives it 10000 in stock, not 100 like the items above.
    static constexpr int kEloleg = 110; // an advance item

    // Runs once for the suite and writes the rows SetUp() does not delete: partner, warehouses,
    // items, prices, serial units and the account. A test that changes one of them changes it for
    // those after it. The gross prices are 1.27 times the net ones, 127 for 100, the same rate
    // sor() uses for its lines. The price insert overwrites on conflict, so it gives the same
    // prices whether or not the rows are there already.
    static void SetUpTestSuite()
    {
        openDatabase("storno_fix", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 2, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1),
  (2, 'Bizományos raktár', 3, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0), (101, 'Csavar', 1, 1, 1, 1, 2, 0), (102, 'Anya', 1, 1, 1, 1, 2, 0),
         (110, 'Előleg', 10, 1, 1, 1, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 10, 12.7, 1), (102, 1, 20, 25.4, 1), (110, 1, 1000, 1270, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (901, 'SN-1'), (902, 'SN-2'), (903, 'SN-3');
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (20, 'Bankszámla', 2, 'HUF');
)SQL"));
    }
    // Every value a test may have changed is written again, since the database outlives the test.
    // In the script below, the replica role keeps ordinary triggers and foreign key checks from
    // firing, so deleting lines does not move the stock and the order of the deletes is free. SET
    // LOCAL holds until the COMMIT, which is why the script opens its own transaction: the
    // triggers are back for the test itself.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 0;
        IniFunct::MainTable.LastSign = QDateTime();
        // Pins the settings of "admin", the default login. The movement types agree with the
        // documents the tests write: 6 is the default of Fej, and 5 is used for kind 4.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, "
                                                        "nyugta_mozgasnem = 4, kizarolagos_raktar = 0, szamla_mozgasnemmezo_modosithato = 1, "
                                                        "nyugta_partnermezo_modosithato = 1, szamla_szallitobol_armodositas = 0 "
                                                        "WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, kezbesitesi_rendszer = 1"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504"));
        // Every test starts from the same stock: the documents go without
        // their stock triggers.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas_polc; DELETE FROM raktar_mozgas;
DELETE FROM bizonylatszoveg; DELETE FROM bizonylatszoveg_fej; DELETE FROM raktar_mozgas_fej;
DELETE FROM penzeszkoz_iktato; DELETE FROM tetel_raktar_egyedi; DELETE FROM tetel_raktar;
DELETE FROM szszb; DELETE FROM szszb_max;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (100, 1, 100, 0, 100), (101, 1, 100, 0, 100), (102, 1, 100, 0, 100), (110, 1, 10000, 0, 10000),
         (100, 2, 100, 0, 100);
COMMIT;
)SQL"));
        // By default the dialog is accepted at once. A test that needs a cancel, or a change made
        // in the middle of the storno, puts its own function here.
        dm().RunSztornoDialog = [](TSztorno_dialogForm&) { return true; };
        // The old printer is kept before it is replaced, for TearDown() to put back.
        m_elozoNyomtato = app::services().printer;
        app::services().printer = std::make_shared<Nyomtato>(m_nyomtatasok);
        documents::entry::installDocumentBuilder(dm());
    }

    void TearDown() override
    {
        // An EXPECT, not an ASSERT, so the clean-up below runs even when a box is left over.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
        // The recording printer refers to m_nyomtatasok, which goes away with this fixture; left
        // in place, a later print would write into a dead vector.
        app::services().printer = m_elozoNyomtato;
        // Tests set functions here that refer to their own local variables, so none may remain
        // after the test.
        app::services().finishCopy = {};
        docbuild::setFactory({});
        dm().RunSztornoDialog = {};
        IniFunct::MainTable.UserSuperuser = 0;
        IniFunct::MainTable.LastSign = QDateTime();
    }

    QString one(const QString& sql, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
    }
    // Zero is ambiguous here: a stored 0, a null, a missing row and text that is no number all
    // give 0. Check a code with ASSERT_GT before using it.
    int num(const QString& sql, const QVariantList& params = {}) { return one(sql, params).toInt(); }

    // A saved header as the entry window leaves it: kind, movement type,
    // warehouses, numbers, the days from today of its date (issue and
    // fulfilment on that day, deadline `hatarido` days later), payment method.
    struct Fej {
        int fajta = 5;
        int mozgasnem = 6;
        int forras = kRaktar;
        // 0 stands for no warehouse, here and in `forras`: a movement into the warehouse has
        // `forras` 0 and `cel` kRaktar.
        int cel = 0;
        QString szam;
        QString rmb;
        int napja = 0; // days from the server's today
        int fizmod = kAtutalas;
        int hatarido = 8;
        QString cUserid = QStringLiteral("admin");
        // The kind and code of the document this one was made from, 0 for none. An invoice whose
        // source is another invoice is what the tests use as a credit invoice.
        int forrasFajta = 0;
        int forrasKod = 0;
        QDate datum; // a fixed date instead of `napja`
    };
    // Writes one header and returns its code. The date comes from the server's calendar: with
    // `napja` -1 and `hatarido` 8 the document is dated yesterday and due seven days from today. A
    // valid `datum` wins over `napja`; an invalid one is passed as null, so COALESCE falls through
    // to the counted day. The totals are not written here but by sor().
    int fej(const Fej& f)
    {
        return num(QStringLiteral(
                       "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, "
                       "bizonylatszam, raktar_mozgas_bizonylat, datum, ido, kelte, telj_datum, fiz_hatarido, partner_kod, "
                       "fizetesmod_kod, penzeszkoz_kod, deviza_nev, deviza_arfolyam, megjegyzes, c_userid, forras_bizonylat, "
                       "forras_bizonylat_fajta, forras_bizonylat_kod) "
                       "SELECT $1::integer, $2::integer, $3::integer, $4::integer, $5, $6, d, '10:00:00', d, d, "
                       "d + $8::integer, 504, $9::integer, CASE WHEN $9::integer = 2 THEN 20 ELSE 0 END, 'HUF', 1, "
                       "'eredeti', $10, '', $11::integer, $12::integer "
                       "FROM (SELECT COALESCE($13::date, current_date + $7::integer) AS d) x RETURNING kod"),
                   {f.fajta, f.mozgasnem, f.forras, f.cel, f.szam, f.rmb, f.napja, f.hatarido, f.fizmod, f.cUserid,
                    f.forrasFajta, f.forrasKod, f.datum.isValid() ? QVariant(f.datum) : QVariant()});
    }
    // A line at unit price `netto` (gross 1.27 times), its amounts and text,
    // and the header's totals.
    struct Sor {
        int tetel = kAru;
        // Amounts are text and are cast to numeric in the database, so decimals do not pass
        // through a floating-point value. A negative quantity, as in a credit invoice, is allowed.
        QString mennyiseg = QStringLiteral("1");
        QString szamlazva = QStringLiteral("0");
        QString netto = QStringLiteral("100");
        // Any code other than 0 also writes the delivery note number 'SZL-1' on the line.
        int szallitosTetel = 0;
        int csakFo = 0;
    };
    // Inserts by selecting from the header, so the header must exist; the line takes its
    // warehouses and movement number. Amounts are rounded to two decimals: 2 pieces at 100 give
    // net 200 and gross 254, and 3 at 9.99 give 29.97 and 38.06. Returns the line's code.
    int sor(int fejKod, const Sor& s)
    {
        const int kod = num(
            QStringLiteral(
                "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, netto_egysegar, "
                "brutto_egysegar, netto_egysegar_huf, brutto_egysegar_huf, netto_osszeg, brutto_osszeg, netto_arbevetel, "
                "brutto_arbevetel, "
                "netto_arbevetel_huf, brutto_arbevetel_huf, netto_osszeg_huf, forras_raktar_kod, cel_raktar_kod, afakulcs, "
                "szallitos_tetel_kod, szallito_szama, csak_fobizonylat_tetel, raktar_mozgas_bizonylat) "
                "SELECT $1::integer, $2::integer, $3::numeric, $4::numeric, $5::numeric, $5::numeric * 1.27, $5::numeric, "
                "$5::numeric * 1.27, round($3::numeric * $5::numeric, 2), round($3::numeric * $5::numeric * 1.27, 2), "
                "round($3::numeric * $5::numeric, 2), round($3::numeric * $5::numeric * 1.27, 2), "
                "round($3::numeric * $5::numeric, 2), round($3::numeric * $5::numeric * 1.27, 2), "
                "round($3::numeric * $5::numeric, 2), f.forras_raktar_kod, f.cel_raktar_kod, 1, $6::integer, "
                "CASE WHEN $6::integer <> 0 THEN 'SZL-1' ELSE '' END, $7::smallint, f.raktar_mozgas_bizonylat "
                "FROM raktar_mozgas_fej f WHERE f.kod = $1::integer RETURNING kod"),
            {fejKod, s.tetel, s.mennyiseg, s.szamlazva, s.netto, s.szallitosTetel, s.csakFo});
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev) VALUES ($1::integer, $2)"),
                              {kod, QStringLiteral("sor ") + QString::number(kod)});
        // Sums all lines of the document again after each one, so lines of net 100 and 300 leave
        // 400 net and 508 gross in the header, in whatever order they were added.
        mainConnectionOf(dm()).exec(
            QStringLiteral("UPDATE raktar_mozgas_fej f SET netto_arbevetel_vegosszeg = s.n, brutto_arbevetel_vegosszeg = s.b, "
                           "netto_arbevetel_vegosszeg_huf = s.n, brutto_arbevetel_vegosszeg_huf = s.b, kerekites = 0, "
                           "kerekites_huf = 0 FROM (SELECT sum(netto_arbevetel) n, sum(brutto_arbevetel) b FROM raktar_mozgas "
                           "WHERE fej_kod = $1::integer) s WHERE f.kod = $1::integer"),
            {fejKod});
        // The conflict clause lets a second line of the same document pass without a second header
        // text.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, mozgasnem_nev) "
                                             "VALUES ($1::integer, 'Vevő Bt', 'eredeti') ON CONFLICT DO NOTHING"),
                              {fejKod});
        return kod;
    }
    // A serial unit row and a shelf row of a line, without the stock
    // triggers (the fixture's stock is set by the test).
    void egyed(int sorKod, int egyedKod, const char* mennyiseg, const char* szamlazva = "0")
    {
        // The role setting and the insert must share one transaction, hence a script. The values
        // are put into its text, so the quantities must be plain numeric literals.
        mainConnectionOf(dm()).execScript(
            QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica; "
                           "INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, mennyiseg_szamlazva) "
                           "VALUES (%1, %2, %3, %4); COMMIT;")
                .arg(sorKod)
                .arg(egyedKod)
                .arg(QString::fromLatin1(mennyiseg), QString::fromLatin1(szamlazva)));
    }
    // The expiry is cast to a timestamp by the database, so it needs a form PostgreSQL reads, such
    // as 2024-12-31.
    void polc(int sorKod, const char* cim, const char* mennyiseg, const char* lejarat)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) "
                                             "VALUES ($1::integer, $2, $3::numeric, $4::timestamp)"),
                              {sorKod, QString::fromLatin1(cim), QString::fromLatin1(mennyiseg), QString::fromLatin1(lejarat)});
    }
    // Sets an item's stock in the warehouse; a null text removes its row.
    void keszlet(int tetel, const char* mennyiseg)
    {
        // Both statements select by item alone: for item 100 the rows of warehouses 1 and 2 change
        // together.
        if (!mennyiseg) {
            mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM tetel_raktar WHERE tetel_kod = $1::integer"), {tetel});
            return;
        }
        // The free quantity is set equal to the stock, which fits the reserved 0 that SetUp()
        // writes. An update creates no row, so it has no effect on an item whose rows were removed
        // before.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET keszlet = $2::numeric, szabad = $2::numeric "
                                             "WHERE tetel_kod = $1::integer"),
                              {tetel, QString::fromLatin1(mennyiseg)});
    }

    // The main documents window of kind `fajta` with document `kod` selected:
    // the row read as the list shows it, refreshes counted.
    documents::registers::FoBizonylatKornyezet kornyezet(int fajta, int kod)
    {
        // The parent window, the line reader and the line's code are left unset; a test that needs
        // them fills them in.
        documents::registers::FoBizonylatKornyezet env;
        env.dm = &dm();
        env.Fajta = fajta;
        env.kod = kod;
        // Queries the database at every call, so an environment made before an operation sees the
        // row as it is afterwards. A missing document gives an invalid QVariant. Tests that need
        // an outdated row replace this reader.
        env.fej = [kod](const QString& mezo) {
            const auto r = mainConnectionOf(dm()).exec(QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});
            return r.rowCount() > 0 ? r.value(0, mezo) : QVariant();
        };
        env.frissit = [this] { ++m_frissitesek; };
        return env;
    }

    // What the operations may change: documents, lines, their rows, cash,
    // counters and stock.
    QString pillanatkep()
    {
        return one(QStringLiteral(
            "SELECT (SELECT count(*) FROM raktar_mozgas_fej) || '/' || (SELECT count(*) FROM raktar_mozgas) || '/' || "
            "(SELECT count(*) FROM raktar_mozgas_egyedi) || '/' || (SELECT count(*) FROM raktar_mozgas_polc) || '/' || "
            "(SELECT count(*) FROM penzeszkoz_iktato) || '/' || "
            "(SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta, ev), '') FROM szszb_max) "
            "|| '/' || (SELECT string_agg(kod || ':' || sztornozo_bizonylat_kod || ':' || sztornozott_bizonylat_kod, ',' "
            "ORDER BY kod) FROM raktar_mozgas_fej) || '/' || "
            "(SELECT string_agg(tetel_kod || ':' || keszlet, ',' ORDER BY tetel_kod) FROM tetel_raktar)"));
    }

    // The code of the document that cancels `kod`, or 0 while it is not cancelled.
    int sztornozo(int kod)
    {
        return num(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});
    }

    // Runs `act` once the entry window is up as the modal window and its
    // preparation is over; `poll` lives as long as the modal run.
    static void whenShownModal(QTimer& poll, std::function<void(TRaktarmozgasForm&)> act)
    {
        // Looks every 50 ms, and must be started before the modal call blocks. Once the window is
        // up it waits for Timer5 to stop, but goes on regardless at the hundredth look, after
        // about five seconds. While the window does not appear, it keeps looking without a limit.
        // The poll is stopped before `act`, because an `act` that opens a dialog runs the event
        // loop and would be called again from it.
        QObject::connect(&poll, &QTimer::timeout, [&poll, act = std::move(act), waited = 0]() mutable {
            auto* f = qobject_cast<TRaktarmozgasForm*>(QApplication::activeModalWidget());
            if (!f || (f->Timer5->isActive() && ++waited < 100)) return;
            poll.stop();
            act(*f);
        });
        poll.start(50);
    }

    // No box while a writer's transaction is open.
    testsupport::TransactionWatch m_watch{mainConnectionOf(s_db->dm())};
    // The print requests, oldest first, instead of prints.
    struct Nyomtato : IniFunct::DocumentPrinter {
        explicit Nyomtato(std::vector<IniFunct::PrintRequest>& out) : out(out) {}
        void print(const IniFunct::PrintRequest& r) override { out.push_back(r); }
        std::vector<IniFunct::PrintRequest>& out;
    };
    // Collects over the whole test and not per operation, so sizes and indexes count from the
    // test's first print unless the test clears it.
    std::vector<IniFunct::PrintRequest> m_nyomtatasok;
    std::shared_ptr<IniFunct::DocumentPrinter> m_elozoNyomtato;
    // Shared by all environments of a test: each `frissit` adds to the same count.
    int m_frissitesek = 0;
};

} // namespace stornofix
