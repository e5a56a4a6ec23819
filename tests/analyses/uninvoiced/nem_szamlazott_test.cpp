// Uninvoiced delivery notes and advance invoices: the open part of each
// line, the ±0.99 limit of the document list, the filters (age, agent,
// partners, remark pattern), the units under the lines, and who may renew.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include "analyses/uninvoiced/nem_szamlazott.h"
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"
#include "data/ini_funct_settings.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;
using platform::Decimal;

// A fixed present moment for the filters, so that the ages in days do not depend on when the test
// runs. For example, 10 days before it is 2024-05-21.
const QDateTime kMost(QDate(2024, 5, 31), QTime(12, 0));

// Fixture with two warehouses, two items and two partners, one with agent 1 and one with agent 0.
// Tests add headers with fej(), hang lines on them with sor(), then run a list with a filter from
// szuro().
class UninvoicedTest : public testsupport::FirmTest {
protected:
    UninvoicedTest() : FirmTest("analyses_uninvoiced") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központi', 1, 1), (2, 'Bolt', 1, 1)");
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács')");
        exec("INSERT INTO partner (kod, nev, uzletkoto_kod) VALUES (100, 'Alfa Kft', 1), (101, 'Béta Bt', 0)");
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Csavar', 'M6', 1, 1, 1, 1), (201, 'Anya', 'M8', 1, 1, 1, 1)");
    }

    // A header of `fajta` fulfilled `napja` days before kMost.
    void fej(int kod, int partner, int napja, int fajta = 4, const QString& megj = QString())
    {
        // Issue, fulfilment and booking date all take the same day. The number is SZ plus the key,
        // so header 3 shows up as SZ3. The header's warehouse is fixed at 1, whatever warehouse
        // its lines use.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                            "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, megjegyzes, c_userid) "
                            "VALUES ($1, $2, 'SZ' || $1, $3::date, $3::date, $3::date, $4, 1, 'HUF', 1, $5, 'teszt')"),
             {kod, fajta, kMost.date().addDays(-napja), partner, megj});
    }
    // A line of `menny` pieces, `szamlazva` of them invoiced, at the net
    // unit price `netto` (gross 1.27 times).
    int sor(int fej, int tetel, const char* menny, const char* szamlazva, const char* netto, int raktar = 1)
    {
        // Amounts travel as text and are cast to numeric in the database, so a value such as
        // 0.7795 arrives exactly, without binary rounding. The returned key lets a test attach
        // units to the line.
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                                     "forras_raktar_kod, cel_raktar_kod, afakulcs, netto_egysegar_huf, brutto_egysegar_huf) "
                                     "VALUES ($1, $2, 1, $3::numeric, $4::numeric, $6, 0, 1, $5::numeric, $5::numeric * 1.27) "
                                     "RETURNING kod"),
                      {fej, tetel, QString::fromLatin1(menny), QString::fromLatin1(szamlazva), QString::fromLatin1(netto), raktar})
            .toInt();
    }

    // The widest filter: both warehouses and no other condition. In fajta, 0 asks for the document
    // list and 1 for the line list; tests narrow the copy they get.
    NemSzamlazottSzuro szuro(int fajta = 0)
    {
        NemSzamlazottSzuro sz;
        sz.raktarak = {1, 2};
        sz.raktarNevek = {QStringLiteral("Központi"), QStringLiteral("Bolt")};
        sz.most = kMost;
        sz.fajta = fajta;
        return sz;
    }
    // Leaves the query's cursor past the last row, so a test that reads fields afterwards has to
    // locate its row first.
    QStringList szamok(TZReadOnlyQuery& q, const char* mezo = "bizonylatszam")
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QLatin1String(mezo)).asString();
        return out;
    }
};

// Sets notes on both sides of the limit, one fully invoiced and one of the other kind. The limit
// works on the gross sum: 0.7875 net is itself below 0.99, yet its note is listed because 0.7875 *
// 1.27 = 1.000125.
TEST_F(UninvoicedTest, DocumentListKeepsOpenSumsBeyondHalfAForintAndAHalf)
{
    fej(1, 100, 3);
    sor(1, 200, "10", "3", "100");       // 7 open: 700 net, 889 gross
    fej(2, 100, 3);
    // 0.7795 * 1.27 = 0.989965, just inside the limit even before rounding.
    sor(2, 200, "1", "0", "0.7795");      // gross 0.99: left out
    fej(3, 101, 3);
    sor(3, 201, "1", "0", "0.7875");      // gross 1.00: listed
    fej(4, 101, 3);
    sor(4, 201, "5", "5", "100");         // invoiced in full
    fej(5, 101, 3, 16);                   // an advance invoice: the other list's
    sor(5, 201, "1", "0", "100");
    NemSzamlazottLista l(szallitoProfil(), &conn());
    ASSERT_TRUE(l.run(szuro(0)));
    EXPECT_EQ(szamok(l.SzallitokZReadOnlyQuery()), (QStringList{"SZ1", "SZ3"}));
    // szamok() has run the cursor to the end, so the row is looked up again before its sums are
    // read.
    ASSERT_TRUE(l.SzallitokZReadOnlyQuery().locate(QStringLiteral("bizonylatszam"), QStringLiteral("SZ1")));
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("netto_osszeg_huf")).asDecimal(), Decimal(700));
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("brutto_osszeg_huf")).asDecimal(), Decimal(889));
    // The line list still shows the small note's line.
    ASSERT_TRUE(l.run(szuro(1)));
    // The lines of SZ1, SZ2 and SZ3. The fully invoiced line of SZ4 and the advance invoice's line
    // stay out, and item 200 keeps a row for each of its two notes.
    EXPECT_EQ(l.TetelekZReadOnlyQuery().recordCount(), 3);
    NemSzamlazottLista e(elolegProfil(), &conn());
    ASSERT_TRUE(e.run(szuro(0)));
    EXPECT_EQ(szamok(e.SzallitokZReadOnlyQuery()), QStringList{"SZ5"});
    EXPECT_EQ(e.reportNumber(), 103);
}

// Each case changes one setting of the widest filter and compares the note numbers in order. The
// three notes are 10, 9 and 30 days old, which makes SZ3 the oldest and puts SZ1 exactly on the
// age limit.
TEST_F(UninvoicedTest, FiltersAgeAgentPartnersAndRemarkPattern)
{
    fej(1, 100, 10, 4, QStringLiteral("O'Brien rendelése"));
    sor(1, 200, "1", "0", "100");
    fej(2, 100, 9, 4, QStringLiteral("Obi"));
    sor(2, 200, "1", "0", "100");
    fej(3, 101, 30);
    // The line leaves warehouse 2 although its header says 1. The one-warehouse case expects this
    // note, so the warehouse filter must look at the lines, not at the header.
    sor(3, 200, "1", "0", "100", 2);
    NemSzamlazottLista l(szallitoProfil(), &conn());
    // The remark cases show that the text is used as a pattern: o'b% finds "O'Brien rendelése"
    // despite the lower case, while O'Brien without a percent sign finds nothing because it does
    // not cover the whole remark. A partner picked twice must not double its notes.
    struct Case {
        const char* name;
        std::function<void(NemSzamlazottSzuro&)> set;
        QStringList expected;
    } cases[] = {
        {"all, oldest first", [](NemSzamlazottSzuro&) {}, {"SZ3", "SZ1", "SZ2"}},
        {"exactly 10 days old is listed", [](NemSzamlazottSzuro& s) { s.telj = true; s.napok = 10; }, {"SZ3", "SZ1"}},
        {"agent 0 is a filter", [](NemSzamlazottSzuro& s) { s.uzletkotoKod = 0; }, {"SZ3"}},
        {"agent 1", [](NemSzamlazottSzuro& s) { s.uzletkotoKod = 1; }, {"SZ1", "SZ2"}},
        {"a partner picked twice", [](NemSzamlazottSzuro& s) { s.partnerKodok = {101, 101}; }, {"SZ3"}},
        {"two partners", [](NemSzamlazottSzuro& s) { s.partnerKodok = {100, 101}; }, {"SZ3", "SZ1", "SZ2"}},
        {"the user's pattern with a quote", [](NemSzamlazottSzuro& s) { s.megjegyzes = QStringLiteral("o'b%"); }, {"SZ1"}},
        {"the exact remark", [](NemSzamlazottSzuro& s) { s.megjegyzes = QStringLiteral("O'Brien"); }, {}},
        {"one warehouse", [](NemSzamlazottSzuro& s) { s.raktarak = {2}; }, {"SZ3"}},
    };
    for (const Case& c : cases) {
        // A fresh filter for each case, so settings do not pile up. The list object is reused, so
        // each run also has to replace the previous result.
        NemSzamlazottSzuro sz = szuro(0);
        c.set(sz);
        ASSERT_TRUE(l.run(sz));
        // Joined into one text, the comparison covers the order as well, and a failure prints both
        // lists readably.
        EXPECT_EQ(szamok(l.SzallitokZReadOnlyQuery()).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
    }
    // Without a warehouse nothing runs.
    NemSzamlazottSzuro nincs = szuro(0);
    // An empty warehouse list means refusal, not "all warehouses".
    nincs.raktarak.clear();
    EXPECT_FALSE(l.run(nincs));
}

// One line of 4 pieces with 1 invoiced carries three units. The list must show the open 3 pieces,
// and the laid-out report must print only the units that still have an open part.
TEST_F(UninvoicedTest, LinesCarryAverageOpenPricesAndTheirOpenUnits)
{
    fej(1, 100, 3);
    const int rm = sor(1, 200, "4", "1", "100");
    exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (1, 'A-1'), (2, 'A-2'), (3, 'A-3')");
    // Open parts are 2 - 1 = 1 for A-1, 1 - 1 = 0 for A-2 and 1 - 0 = 1 for A-3, so A-2 must not
    // be printed.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, mennyiseg_szamlazva) VALUES "
                        "($1, 1, 2, 1), ($1, 2, 1, 1), ($1, 3, 1, 0)"),
         {rm});
    NemSzamlazottLista l(szallitoProfil(), &conn());
    NemSzamlazottSzuro sz = szuro(1);
    sz.egyedi = true;
    ASSERT_TRUE(l.run(sz));
    TZReadOnlyQuery& t = l.TetelekZReadOnlyQuery();
    ASSERT_EQ(t.recordCount(), 1);
    // Taken from the line's own figures, 4 - 1; the units attached to it add up to 2 open pieces.
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(3));
    // The 3 open pieces are worth 300 net, and 300 / 3 gives the unit price 100 again.
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_egysegar")).asDecimal(), Decimal(100));
    EXPECT_EQ(t.fieldByName(QStringLiteral("mee")).asString().isEmpty(), false);
    // The report lays the open units under the line.
    platform::report::Report& r = l.report();
    platform::report::DatasetSource src(t);
    r.dataSource = &src;
    // Lays the pages out in memory, so the printed texts can be read from the page items by
    // control name without a printer.
    const platform::report::Document doc = r.layout();
    // src is a local declared after l and is destroyed before it, so the report must let go of the
    // pointer while src is still alive.
    r.dataSource = nullptr;
    QStringList egyedek;
    for (const auto& p : doc.pages)
        for (const auto& it : p.items)
            if (it.control == QLatin1String("QRDBText_egyedi_azonosito")) egyedek << it.text;
    EXPECT_EQ(egyedek, (QStringList{"A-1", "A-3"}));
}

// Runs the line list in three orders. Order 0 is named after the item name; order n from 1 up
// takes the nth of the names given to setNevsorok(), so 1 gives Szín and 3 gives Anyag.
TEST_F(UninvoicedTest, TheLinesReportNamesItsOrderTheNameLinesAndShowsUnitsOnlyWhenAsked)
{
    fej(1, 100, 3);
    sor(1, 200, "4", "1", "100");
    NemSzamlazottLista l(szallitoProfil(), &conn());
    l.setNevsorok({QStringLiteral("Szín"), QStringLiteral("Méret"), QStringLiteral("Anyag")});
    struct Case {
        int sorrend;
        bool egyedi;
        const char* rend;
    } cases[] = {{0, false, "Megnevezés"}, {1, true, "Szín"}, {3, false, "Anyag"}};
    for (const Case& c : cases) {
        NemSzamlazottSzuro sz = szuro(1);
        sz.sorrend = c.sorrend;
        sz.egyedi = c.egyedi;
        ASSERT_TRUE(l.run(sz));
        // Fetched after the run, because the subtitle and the units band depend on the filter that
        // was just used.
        platform::report::Report& r = l.report(1);
        EXPECT_EQ(r.control(QStringLiteral("QRLabel_Alcim"))->caption,
                  QStringLiteral("/ Tételenként összesített lista, a lista ") + QString::fromUtf8(c.rend)
                      + QStringLiteral(" sorrendben készült /"))
            << c.sorrend;
        // The flag goes false, true, false over the cases, so a band left switched on by the
        // second case would fail the third.
        EXPECT_EQ(r.band(QStringLiteral("QRSubDetail_egyedi"))->enabled, c.egyedi) << c.sorrend;
        EXPECT_EQ(r.control(QStringLiteral("QRLabel2"))->caption, QStringLiteral("Szín"));
        EXPECT_EQ(r.control(QStringLiteral("QRLabel4"))->caption, QStringLiteral("Anyag"));
    }
}

// Renewal needs three things together: the delivery-note window, a superuser and the document
// list. The first case has them all, and each other case takes one away.
TEST_F(UninvoicedTest, RenewalOnlyForSuperusersOnTheDeliveryNoteDocumentList)
{
    struct Case {
        bool eloleg;
        int superuser;
        int fajta;
        bool enabled;
    } cases[] = {{false, 1, 0, true}, {false, 0, 0, false}, {false, 1, 1, false}, {true, 1, 0, false}};
    for (const Case& c : cases) {
        // Set before the window is built, so the window sees the right user from its constructor
        // on.
        IniFunct::MainTable.UserSuperuser = c.superuser;
        std::unique_ptr<TNemszlaszall_listaForm> f;
        // The advance invoice window derives from the delivery-note window, so both kinds run
        // through the same pointer and the same checks.
        if (c.eloleg) f = std::make_unique<Tnemszlaeloleg_listaForm>(dm(), nullptr, &conn());
        else f = std::make_unique<TNemszlaszall_listaForm>(dm(), nullptr, &conn());
        // Called directly, so the window is prepared without being put on screen.
        f->FormShow();
        // A real click on the kind's button, so the window's own handling decides the state of the
        // renewal control.
        f->RadioGroup_fajta->button(c.fajta)->click();
        EXPECT_TRUE(f->SzallitoMegujito->isVisible() || !f->isVisible());
        EXPECT_EQ(f->SzallitoMegujito->isEnabled(), c.enabled) << c.eloleg << c.superuser << c.fajta;
    }
}

// No warehouse is ticked after FormShow(), so the preview must stop at the message.
TEST_F(UninvoicedTest, PreviewWithoutWarehouseIsRefused)
{
    TNemszlaszall_listaForm f(dm(), nullptr, &conn());
    f.FormShow();
    // Queued before the trigger, because the box opens and is answered inside that call.
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.Nyomtatas->trigger();
}

} // namespace
