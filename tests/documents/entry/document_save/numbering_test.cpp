// The header, the numbers and the preview: which numbers each kind gets,
// per-site series, the issue date held behind the newest document, the
// server's date and time, and a preview that numbers nothing.

#include "save_fixture.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

// The tests build a document with session and addLine, save it, and compare the returned result
// with what the database holds under its key. Numbers are compared as exact text, such as the year
// followed by /0000001, so a test relies on starting with unused series. A second argument of 1
// turns save into a preview, whose rows go to the _prev_ tables and must leave counters and stock
// alone. The work sheet tests at the end use the same steps to replace an earlier document through
// ElozmenyKod.
class NumberingTest : public SaveTest {};

TEST_F(NumberingTest, EachKindGetsItsNumbers)
{
    // Expected numbers begin with this year, so the test holds in whichever year it runs.
    const int ev = auditOf(dm()).GetDate().year();
    struct Case {
        const char* what;
        int kind;
        int tetel; // negative: the line belongs to the main document only
        int cel;
        // Whether raktar_mozgas_bizonylat gets a number; without one it must read as empty.
        bool stockNumber;
        bool mainNumber;
        // Expected nav_kuldendo flag; a null in the column counts as false.
        bool nav;
    };
    // The cases run in order against one database and their counters add up. The receipt with
    // main-document lines only takes no stock number, so five saves leave the stock series at 4.
    // Invoice and receipt sale both expect main number 0000001, which holds only if they count in
    // separate series.
    const Case cases[] = {
        {"invoice", 5, Aru, 0, true, true, true},
        {"receipt sale", 3, Aru, 0, true, true, false},
        {"goods receipt with a stock line", 1, Aru, 1, true, false, false},
        {"goods receipt of main-document lines only", 1, -Aru, 1, false, false, false},
        {"picking invoice", 105, Aru, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A goods receipt has no source warehouse, so it passes 0 there and 1 as its target; the
        // other kinds do the reverse.
        auto s = session(c.kind, c.kind == 1 ? 0 : 1, c.cel);
        addLine(*s, c.tetel < 0 ? -c.tetel : c.tetel, "1");
        // The minus sign is just a marker in the table. The line is added under the positive key
        // and then flagged, so -Aru becomes an ordinary Aru line with csak_fobizonylat_tetel set
        // to 1.
        if (c.tetel < 0) {
            s->model().MemoryTable.edit();
            line(*s, "csak_fobizonylat_tetel").setValue(1);
            s->model().MemoryTable.post();
        }
        const TBizonylat b = save(*s);
        ASSERT_NE(b.kod, 0);
        EXPECT_EQ(s->UtolsoFejKod, b.kod);
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT coalesce(raktar_mozgas_bizonylat, ''), coalesce(bizonylatszam, ''), nav_kuldendo, "
                           "bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1::integer"),
            {b.kod});
        ASSERT_EQ(r.rowCount(), 1);
        const QString rmb = r.asString(0, 0);
        const QString szam = r.asString(0, 1);
        EXPECT_EQ(r.asInteger(0, 3), c.kind);
        // Only the prefix is compared, because the running part grows from case to case.
        if (c.stockNumber) EXPECT_TRUE(rmb.startsWith(QStringLiteral("%1/").arg(ev))) << rmb.toStdString();
        else EXPECT_TRUE(rmb.isEmpty()) << rmb.toStdString();
        if (c.mainNumber) {
            EXPECT_EQ(szam, QStringLiteral("%1/0000001").arg(ev));
            EXPECT_EQ(b.bizonylatszam, szam);
        } else {
            // No main number may be stored as null, as empty text or as a dash; the query has
            // already turned null into empty.
            EXPECT_TRUE(szam.isEmpty() || szam == QLatin1String("-")) << szam.toStdString();
        }
        EXPECT_EQ(!r.isNull(0, 2) && r.asInteger(0, 2) == 1, c.nav);
    }
    // Kinds 5, 3, 1 and 105 took stock numbers 1 to 4 of one series.
    EXPECT_EQ(scalar(QStringLiteral("SELECT szam FROM szszb_max WHERE bizonylat_fajta = 1")), QStringLiteral("4"));
}

TEST_F(NumberingTest, InvoicesOfTwoSitesNumberInTwoSeries)
{
    // Switched on before a session opens, because a document keeps the settings it was opened
    // with.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_sorszam_telephelyenkent_elkulonitve = 1"));
    const int ev = auditOf(dm()).GetDate().year();
    QStringList szamok;
    // Going back to warehouse 1 after warehouse 2 proves the series are independent: the third
    // invoice is 0000002 of site 1, where a shared series would give 0000003.
    for (int raktar : {1, 2, 1}) {
        auto s = session(5, raktar);
        addLine(*s, Aru, "1");
        szamok << save(*s).bizonylatszam;
    }
    EXPECT_EQ(szamok, (QStringList{QStringLiteral("%1/1/0000001").arg(ev), QStringLiteral("%1/2/0000001").arg(ev),
                                   QStringLiteral("%1/1/0000002").arg(ev)}));
}

TEST_F(NumberingTest, IssueDateHeldBehindTheNewestUnlessTheUserMayBackDate)
{
    const QDate ma = auditOf(dm()).GetDate();
    {
        // This invoice, issued today, is the newest document that the back-dated ones below are
        // held against.
        auto s = session(5);
        addLine(*s, Aru, "1");
        ASSERT_NE(save(*s).kod, 0);
    }
    for (int szabad : {0, 1}) {
        SCOPED_TRACE(szabad);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_visszadatumozas = $1::integer WHERE userid = 'admin'"),
                       {szabad});
        auto s = session(5);
        // The two dates lie three and five days back, so a stored value shows which field it came
        // from. Only kelte may survive the save, and only with the permission on.
        head(*s, "kelte", ma.addDays(-3));
        head(*s, "Datum", ma.addDays(-5));
        head(*s, "Ido", QTime(1, 2, 3));
        s->model().FejMemoryTable.post();
        addLine(*s, Aru, "1");
        const TBizonylat b = save(*s);
        ASSERT_NE(b.kod, 0);
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT kelte, datum, ido FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod});
        // Without the permission the issue date is moved up to today; with it, the date three days
        // back is stored as entered.
        EXPECT_EQ(r.asDate(0, 0), szabad ? ma.addDays(-3) : ma);
        // Date and time of the stock change are always the server's.
        EXPECT_EQ(r.asDate(0, 1), s->SzerverIdo.Date);
        // Compared with the time the session itself holds, since a clock read again here would
        // already have moved on.
        EXPECT_EQ(r.value(0, 2).toTime(), s->SzerverIdo.Time);
        EXPECT_EQ(s->SzerverIdo.Date, ma);
    }
}

TEST_F(NumberingTest, PreviewNumbersNothingAndALaterSaveDiscountsOnce)
{
    partnerDiscount10();
    auto s = session(5);
    addLine(*s, Aru, "2");
    // The line still shows the full price after the discount was set up, so the reduction to 90
    // has to come from the save.
    ASSERT_EQ(line(*s, "netto_egysegar").asDecimal(), D("100"));
    const QString szamlalo = counters();

    const TBizonylat elonezet = save(*s, 1);
    ASSERT_NE(elonezet.kod, 0);
    EXPECT_EQ(counters(), szamlalo);
    EXPECT_EQ(count("raktar_mozgas_fej"), 0);
    EXPECT_EQ(count("raktar_mozgas"), 0);
    EXPECT_EQ(count("bizonylatszoveg_fej"), 0);
    EXPECT_EQ(stock(Aru, 1), D("10"));
    // A dash stands where the number would be, so the preview draws nothing from the series.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bizonylatszam FROM _prev_raktar_mozgas_fej WHERE kod = $1::integer"),
                     {elonezet.kod}),
              QStringLiteral("-"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(raktar_mozgas_bizonylat, '') FROM _prev_raktar_mozgas_fej "
                                    "WHERE kod = $1::integer"),
                     {elonezet.kod}),
              QString());
    EXPECT_EQ(decimal(QStringLiteral("SELECT netto_egysegar FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer"),
                      {elonezet.kod}),
              D("90"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _prev_bizonylatszoveg WHERE sor_kod IN "
                                    "(SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer)"),
                     {elonezet.kod}),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _prev_bizonylatszoveg_fej WHERE fej_kod = $1::integer"),
                     {elonezet.kod}),
              QStringLiteral("1"));
    // The document on screen still shows the price the user saw.
    EXPECT_EQ(line(*s, "netto_egysegar").asDecimal(), D("100"));

    // The same session is saved again on purpose. Had the preview left 90 in the lines on screen,
    // a second 10 % would make it 81 here instead of 90.
    const TBizonylat mentett = save(*s);
    ASSERT_NE(mentett.kod, 0);
    const auto r = mainConnectionOf(dm()).exec(
        QStringLiteral("SELECT rm.netto_egysegar, rm.netto_arbevetel, f.netto_arbevetel_vegosszeg "
                       "FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod WHERE f.kod = $1::integer"),
        {mentett.kod});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asDecimal(0, 0), D("90"));
    // Two pieces at 90 make 180, and the header total must agree with its single line.
    EXPECT_EQ(r.asDecimal(0, 1), D("180"));
    EXPECT_EQ(r.asDecimal(0, 2), D("180"));
    EXPECT_EQ(stock(Aru, 1), D("8"));
}

TEST_F(NumberingTest, ResultDescribesTheSavedDocument)
{
    auto s = session(5);
    addLine(*s, Aru, "3");
    QList<bool> kurzor;
    // Connected only after the line is entered, so the list holds just the signals of the save.
    QObject::connect(s.get(), &DocumentSession::busy, [&](bool on) { kurzor << on; });
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    // The waiting cursor comes back after a successful save too.
    ASSERT_FALSE(kurzor.isEmpty());
    // Only the first and last signals are judged: busy on at the start, off at the end.
    EXPECT_TRUE(kurzor.first());
    EXPECT_FALSE(kurzor.last());
    EXPECT_EQ(b.bizonylat_fajta, 5);
    EXPECT_EQ(b.fizetesmod, QStringLiteral("Készpénz"));
    // Three pieces at 100 net are 300, and 27 % tax adds 81.
    EXPECT_EQ(b.vegosszeg, QStringLiteral("381 HUF"));
    EXPECT_EQ(s->ElozmenyKod, 0);
    EXPECT_TRUE(s->writer().MentesiLepes.isEmpty());
    // Header and line texts are frozen with the document.
    EXPECT_EQ(scalar(QStringLiteral("SELECT partner_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer"), {b.kod}),
              QStringLiteral("Vevő Bt"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT b.nev || '|' || b.afa_leiras FROM bizonylatszoveg b JOIN raktar_mozgas rm "
                                    "ON rm.kod = b.sor_kod WHERE rm.fej_kod = $1::integer"),
                     {b.kod}),
              QStringLiteral("Áru|27%"));
    EXPECT_EQ(stock(Aru, 1), D("7"));
}

} // namespace
} // namespace savetest

namespace savetest {
namespace {

// Covers kind 25: where its reference number hivszam comes from, and how a corrected sheet takes
// over the number of the one it replaces.
class WorkSheetTest : public SaveTest {};

TEST_F(WorkSheetTest, ReferenceNumberFromItsSeriesAndAReplacementKeepsTheNumber)
{
    const int ev = auditOf(dm()).GetDate().year();
    auto elso = session(25);
    addLine(*elso, Aru, "1");
    const TBizonylat a = save(*elso);
    ASSERT_NE(a.kod, 0);
    EXPECT_EQ(a.bizonylatszam, QStringLiteral("%1/0000001").arg(ev));
    // No hivszam was entered, so the save fills it in, here with the same text as the main number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT hivszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {a.kod}),
              QStringLiteral("%1/0000001").arg(ev));

    // The corrected work sheet replaces it: cancelled without dialog or print,
    // and the new one carries the old number on.
    m_prints.clear();
    auto masodik = session(25);
    // Both the old number and ElozmenyKod are set before the save: the first is carried on, the
    // second names the document to cancel. The reference number entered by hand must also survive.
    head(*masodik, "Bizonylatszam", a.bizonylatszam);
    head(*masodik, "hivszam", QStringLiteral("MUNKA-7"));
    masodik->model().FejMemoryTable.post();
    addLine(*masodik, Aru, "2");
    masodik->ElozmenyKod = a.kod;
    const TBizonylat b = save(*masodik);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(b.bizonylatszam, a.bizonylatszam);
    EXPECT_EQ(scalar(QStringLiteral("SELECT hivszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
              QStringLiteral("MUNKA-7"));
    // The column holds the key of the cancelling document, and 0 means not cancelled.
    EXPECT_NE(scalar(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                     {a.kod}),
              QStringLiteral("0"));
    EXPECT_TRUE(m_prints.requests().isEmpty());
    // Cleared by the successful save, so a further save from this window names no predecessor.
    EXPECT_EQ(masodik->ElozmenyKod, 0);
    // 10 - 1 + 1 (storno) - 2
    EXPECT_EQ(stock(Aru, 1), D("8"));
}

} // namespace
} // namespace savetest
