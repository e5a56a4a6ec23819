// Posting a count: the documents it makes and their lines, the surplus
// prices, and all or nothing when anything on the way fails.

#include <QtCore/QHash>

#include "support/db_params.h"

#include "count_fixture.h"
#include "data/cash_service.h"
#include "data/user_layouts.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"

namespace counttest {
namespace {

// Runs LeltarKonyveles::konyvel on counts and receipts prepared through the fixture, then reads
// back the documents, lines, counters and stock it left. The settings choose the list scope,
// movement types and consignment handling; the answered prices, the stop question and the progress
// callback are passed beside them. CountPosting covers the full count and consignment,
// InterimPosting the interim window, and PostingSessions a second connection acting in the middle
// of a posting. The callbacks run inside konyvel, which is how the tests interrupt it or interfere
// at a known point.
class CountPosting : public CountTest {
protected:
    // Both extras may be left out: without arak no price counts as answered, and without stop
    // nothing asks for an interruption. The keys of arak are item keys.
    static LeltarKonyvelesEredmeny post(const LeltarKonyvelesBeallitas& b, const QHash<int, Decimal>& arak = {},
                                        const std::function<bool()>& stop = {})
    {
        return LeltarKonyveles(dm()).konyvel(b, arak, stop);
    }
    // "kind:movement type:source>target:partner" per document, in key order.
    static QString documents()
    {
        // string_agg over no rows gives NULL; coalesce makes that an empty text, so an empty table
        // compares like any other state.
        return one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || mozgasnem_kod || ':' || forras_raktar_kod "
                                  "|| '>' || cel_raktar_kod || ':' || partner_kod, ' ' ORDER BY kod), '') FROM raktar_mozgas_fej"));
    }
    // "item:quantity" per line of the document of `kind`.
    static QString lines(int kind)
    {
        // Takes the lines of all documents of the kind, so receipts booked as preparation show up
        // under kind 1 too.
        return one(QStringLiteral("SELECT coalesce(string_agg(m.tetel_kod || ':' || m.mennyiseg::numeric(18,0), ' ' "
                                  "ORDER BY m.tetel_kod), '') FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod "
                                  "WHERE f.bizonylat_fajta = $1"),
                   {kind});
    }
    // One text for the whole counter table, so that a reading before and one after a posting show
    // whether a document number was used up.
    static QString counters()
    {
        return one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta), '') "
                                  "FROM szszb_max"));
    }
};

TEST_F(CountPosting, SurplusAndShortageBecomeAReceiptAndAnIssueAndTheStockTheCount)
{
    receipt(100, Decimal(5));
    receipt(104, Decimal(2));
    enter(100, Decimal(3)); // shortage 2
    enter(104, Decimal(6)); // surplus 4 at its last purchase price, 100 since the receipt
    // Book stock is 5 and 2 against counts of 3 and 6, so one posting has to go both ways.
    const LeltarKonyvelesEredmeny e = post(normal());
    ASSERT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Kesz)) << e.uzenet.toStdString();
    EXPECT_EQ(e.uzenet, QStringLiteral("A könyvelési folyamat rendben lezárult."));
    ASSERT_EQ(e.bizonylatok.size(), 2);
    // The first two entries are the prepared receipts; section skips them and leaves the posting's
    // own documents, the surplus receipt before the shortage issue.
    EXPECT_EQ(documents().section(u' ', 2), QStringLiteral("1:1:0>1:504 7:2:1>0:504"));
    EXPECT_EQ(lines(7), QStringLiteral("100:2"));
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1"), {e.bizonylatok[0].kod}),
              QStringLiteral("Leltári készlettöbbletet helyesbítő bevételi bizonylat"));
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1"), {e.bizonylatok[1].kod}),
              QStringLiteral("Leltári készlethiányt helyesbítő kiadási bizonylat"));
    // 4 pieces at 100.
    EXPECT_EQ(one(QStringLiteral("SELECT netto_osszeg::numeric(18,2)::text FROM raktar_mozgas WHERE fej_kod = $1"),
                  {e.bizonylatok[0].kod}),
              QStringLiteral("400.00"));
    // 5 - 2 = 3 and 2 + 4 = 6: the stock ends at the counted quantities.
    EXPECT_EQ(stock(100), Decimal(3));
    EXPECT_EQ(stock(104), Decimal(6));
    // The count rows stay; the list now shows no difference.
    EXPECT_EQ(countRows(), QStringLiteral("100:3 104:6"));
    // The same list settings as the posting used, narrowed to differences; an empty result means
    // that posting again would find nothing to correct.
    LeltarListaBeallitas l = normal().lista;
    l.sorok = LeltarSorok::HianyVagyTobblet;
    EXPECT_TRUE(LeltarLista::olvas(mainConnectionOf(dm()), l).isEmpty());
}

// The posting's documents carry the cash method but move no money: the
// month's cash limit with the owner's partner is not asked, however large the
// documents and whatever cash invoices the partner had this month.
TEST_F(CountPosting, ALargePostingIsNoCashTurnoverWithTheOwnersPartner)
{
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, fizetesmod_kod, kelte, datum, telj_datum, "
        "forras_raktar_kod, cel_raktar_kod, brutto_arbevetel_vegosszeg_huf) "
        "VALUES (5, 504, 1, current_date, current_date, current_date, 1, 0, 1400000)"));
    // Makes sure that the invoice inserted above really counts as this month's cash turnover;
    // otherwise the posting would meet no earlier turnover and the test would prove little.
    ASSERT_EQ(cashOf(dm()).kp_forgalom_honapban_osszesitve(504, QDate::currentDate()), Decimal(1400000));
    receipt(104, Decimal(30000));
    enter(100, Decimal(20000)); // surplus 20 000 at 80
    enter(104, Decimal(0));     // shortage 30 000
    const LeltarKonyvelesEredmeny e = post(normal());
    ASSERT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Kesz)) << e.uzenet.toStdString();
    ASSERT_EQ(e.bizonylatok.size(), 2);
    // Proves that the posting was large: the surplus alone is 20 000 × 80 = 1 600 000 net. An
    // empty or unreadable result becomes 0 and fails the comparison.
    EXPECT_GT(Decimal::parse(one(QStringLiteral("SELECT max(brutto_arbevetel_vegosszeg_huf) FROM raktar_mozgas_fej "
                                                "WHERE kod IN ($1, $2)"),
                                 {e.bizonylatok[0].kod, e.bizonylatok[1].kod}))
                  .value_or(Decimal()),
              Decimal(1500000));
    EXPECT_EQ(stock(100), Decimal(20000));
    EXPECT_EQ(stock(104), Decimal(0));
}

TEST_F(CountPosting, NothingToPostMakesNoDocument)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(5));
    const LeltarKonyvelesEredmeny e = post(normal());
    // An empty posting has a state of its own but ends with the same message as a completed one,
    // so callers can tell them apart only by the state.
    EXPECT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Ures));
    EXPECT_EQ(e.uzenet, QStringLiteral("A könyvelési folyamat rendben lezárult."));
    // The one document is the prepared receipt.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 1);
}

TEST_F(CountPosting, AScopeOfShortagesPostsNoSurplus)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3));
    enter(104, Decimal(6));
    LeltarKonyvelesBeallitas b = normal();
    // The surplus of 6 on item 104 falls outside this scope, so it must neither be posted nor make
    // a receipt.
    b.lista.sorok = LeltarSorok::CsakHiany;
    const LeltarKonyvelesEredmeny e = post(b);
    ASSERT_EQ(e.bizonylatok.size(), 1) << e.uzenet.toStdString();
    EXPECT_EQ(e.bizonylatok[0].bizonylat_fajta, 7);
    // Kind 1 still holds only the prepared receipt, with no line for 104.
    EXPECT_EQ(lines(1), QStringLiteral("100:5"));
}

TEST_F(CountPosting, SurplusPriceFromTheLastPurchaseOrTheAnsweredOrTheProposedPrice)
{
    struct Case {
        const char* what;
        int n;      // last purchase price
        int r;      // VAT %
        // Tells whether the price in doboz includes VAT.
        bool brutto;
        QString doboz;
        QString netto, bruttoAr;
    };
    // A net price is multiplied up, 30 × 1.27 = 38.1, and a gross one divided down, 127 / 1.27 =
    // 100. In the first row the box is 0 and the price comes from the last purchase, 80 × 1.27 =
    // 101.6.
    const Case cases[] = {
        {"last purchase price", 80, 27, false, QStringLiteral("0"), QStringLiteral("80"), QStringLiteral("101.6")},
        {"net box", 0, 27, false, QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("38.1")},
        {"gross box 127 at 27 %", 0, 27, true, QStringLiteral("127"), QStringLiteral("100"), QStringLiteral("127")},
        {"gross box, half to even", 0, 5, true, QStringLiteral("0.21"), QStringLiteral("0.2"), QStringLiteral("0.21")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TobbletAr ar = tobbletAr(Decimal(c.n), Decimal(c.r), c.brutto, *Decimal::parse(c.doboz));
        EXPECT_EQ(ar.netto, *Decimal::parse(c.netto));
        EXPECT_EQ(ar.brutto, *Decimal::parse(c.bruttoAr));
    }

    enter(101, Decimal(2)); // no last purchase price: asked, proposed 0.6 × 50
    enter(104, Decimal(1)); // has one: not asked
    LeltarKonyveles k(dm());
    const LeltarKonyvelesBeallitas b = normal();
    // The questions are worked out from the rows the same settings select, before anything is
    // posted; only surplus items without a last purchase price are asked about.
    const QList<TobbletArKerdes> asked = k.arKerdesek(b, k.sorok(b));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].tetelKod, 101);
    EXPECT_EQ(asked[0].nev, QStringLiteral("Bőr"));
    EXPECT_EQ(asked[0].felajanlott, Decimal(30));
    EXPECT_FALSE(asked[0].brutto);
    // Answered 45: 2 × 45; an item asked and not answered takes the proposal.
    const LeltarKonyvelesEredmeny e = post(b, {{101, Decimal(45)}});
    ASSERT_EQ(e.bizonylatok.size(), 1) << e.uzenet.toStdString();
    // Item 101 takes the answered 45 instead of the proposed 30, giving 2 × 45 = 90. Item 104 was
    // not asked and takes its own last purchase price, 1 × 10.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(tetel_kod || ':' || netto_osszeg::numeric(18,2), ' ' ORDER BY tetel_kod) "
                                 "FROM raktar_mozgas WHERE fej_kod = $1"),
                  {e.bizonylatok[0].kod}),
              QStringLiteral("101:90.00 104:10.00"));
}

TEST_F(CountPosting, AFailureAnywhereLeavesNoDocumentNoNumberAndTheCountRows)
{
    const QDate ma = QDate::currentDate();
    // Dated five days back, so the book stock is 10 yesterday as well as before today's sale.
    receipt(100, Decimal(10), 1, ma.addDays(-5));
    // Sold since the book stock date: the shortage (10) is more than the stock.
    {
        // Saved through the document builder like a real sale, so it moves stock and counters and
        // leaves 10 - 8 = 2.
        auto s = docbuild::create();
        s->openAutomatic(7);
        auto& h = s->FejMemoryTable();
        h.edit();
        h.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(2);
        h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(1);
        h.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(0);
        h.fieldByName(QStringLiteral("partner_kod")).setValue(504);
        h.post();
        s->addLine(100, Decimal(8));
        ASSERT_NE(s->Rogzites().kod, 0) << s->refusalText().toStdString();
    }
    enter(104, Decimal(3)); // a surplus: its receipt comes first
    // Both snapshots come after the preparation, so that the receipt and the sale belong to the
    // expected state.
    const QString before = counters();
    const QString docsBefore = documents();

    struct Case {
        const char* what;
        QDate datum;
        int stopAt; // interruption asked for the k-th time (0: never)
        LeltarKonyvelesEredmeny::Allapot allapot;
    };
    // Item 100 has no count row, so its whole book stock is the shortage: 10 as of yesterday,
    // against a present stock of 2, and 2 as of today. Only yesterday's date therefore runs into
    // the stock guard; the other two cases need the interruption to fail.
    const Case cases[] = {
        {"stock guard on the second document", ma.addDays(-1), 0, LeltarKonyvelesEredmeny::Allapot::Hiba},
        {"interrupted on the second document", ma, 2, LeltarKonyvelesEredmeny::Allapot::Megszakitva},
        {"interrupted on the first line", ma, 1, LeltarKonyvelesEredmeny::Allapot::Megszakitva},
    };
    // The cases share one database without a reset. This works only because a failed posting
    // leaves everything as it was, which the checks at the end of the loop confirm for the next
    // turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeltarKonyvelesBeallitas b = normal();
        b.lista.datum = c.datum;
        int asked = 0;
        if (c.allapot == LeltarKonyvelesEredmeny::Allapot::Hiba) {
            // The log entry and the box have to be announced before the posting that causes them.
            m_boxes.expectLog(QStringLiteral("tetel_raktar_ch3"));
            // The stock guard's box comes once the posting has rolled back;
            // the posting's own message then only says nothing was booked.
            m_boxes.expect({QStringLiteral("nincs elegendő mennyiség"), platform::ui::DialogButton::Ok,
                            platform::ui::ScriptedDialogService::Match::Contains, {}});
        }
        // The count starts at 1, so a stopAt of 0 never matches. Each document has one line here:
        // the first question falls on the receipt and the second on the issue, when the receipt
        // has already been worked on.
        const LeltarKonyvelesEredmeny e = post(b, {}, [&] { return ++asked == c.stopAt; });
        EXPECT_EQ(int(e.allapot), int(c.allapot)) << e.uzenet.toStdString();
        EXPECT_TRUE(e.bizonylatok.isEmpty());
        EXPECT_FALSE(e.uzenet.isEmpty());
        if (c.allapot == LeltarKonyvelesEredmeny::Allapot::Hiba) {
            EXPECT_TRUE(e.uzenet.startsWith(QStringLiteral("A könyvelés nem történt meg"))) << e.uzenet.toStdString();
        }
        EXPECT_EQ(documents(), docsBefore);
        // Unchanged counters mean that the receipt's number was given back too, leaving no gap in
        // the numbering.
        EXPECT_EQ(counters(), before);
        EXPECT_EQ(countRows(), QStringLiteral("104:3"));
        EXPECT_EQ(stock(100), Decimal(2));
        EXPECT_EQ(stock(104), Decimal(0));
        // An open transaction would keep its locks and swallow the next case's work.
        EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
    }
}

TEST_F(CountPosting, MissingChoicesAndMissingRightStopBeforeAnything)
{
    enter(104, Decimal(3));
    struct Case {
        const char* what;
        // Spoils otherwise valid settings in one respect, so that the message can be traced to
        // that field.
        std::function<void(LeltarKonyvelesBeallitas&)> change;
        const char* text;
    };
    // The same empty hianyMozgasnem gives a different text for a consignment. The two return cases
    // each fill in the other's field, so only one choice is missing at a time.
    const Case cases[] = {
        {"shortage type", [](LeltarKonyvelesBeallitas& b) { b.hianyMozgasnem = 0; },
         "Készlethiányt helyesbítő kiadási mozgásnem mező nem maradhat üresen!"},
        {"surplus type", [](LeltarKonyvelesBeallitas& b) { b.tobbletMozgasnem = 0; },
         "Készlettöbbletet helyesbítő bevételi mozgásnem mező nem maradhat üresen!"},
        {"consignment shortage type", [](LeltarKonyvelesBeallitas& b) { b.bizomanyos = true; b.hianyMozgasnem = 0; },
         "Leltárhiány számlázása a bizományosi partnernek mozgásnem mező nem maradhat üresen!"},
        {"return type", [](LeltarKonyvelesBeallitas& b) { b.bizomanyos = true; b.visszavet = true; b.celRaktar = 1; },
         "Egyeztetett, fennmaradó készlet visszavétele mozgásnem mező nem maradhat üresen!"},
        {"return target", [](LeltarKonyvelesBeallitas& b) { b.bizomanyos = true; b.visszavet = true; b.visszavetMozgasnem = 3; },
         "Cél raktár mező nem maradhat üresen!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings per case; a change must not leak into the next one.
        LeltarKonyvelesBeallitas b = normal();
        c.change(b);
        const LeltarKonyvelesEredmeny e = post(b);
        EXPECT_EQ(e.uzenet, QString::fromUtf8(c.text));
        EXPECT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Hiba));
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                                                    "VALUES ('Cili', 'cili', 'x', 0, 1) ON CONFLICT DO NOTHING"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _setup (userid, kiskermod) SELECT 'cili', 0 WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM _setup WHERE userid = 'cili')"));
    IniFunct::MainTable.UserId = QStringLiteral("cili");
    CloseMenuQuery(dm());
    const LeltarKonyvelesEredmeny e = post(normal());
    // Set back before the checks, so that later tests run as admin whatever the outcome here.
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    CloseMenuQuery(dm());
    EXPECT_EQ(e.uzenet, nincsJogSzoveg());
    // Nothing was received in this test, so zero covers the five refused settings as well as the
    // missing right.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 0);
}

// In consignment the shortage is what the partner sold and is invoiced to partner 505. The surplus
// is corrected by an invoice with a negative quantity, and with visszavet the counted stock then
// moves from warehouse 3 to celRaktar.
TEST_F(CountPosting, ConsignmentInvoicesTheShortageCorrectsTheSurplusAndTakesTheRestBack)
{
    receipt(100, Decimal(5), 3); // counted 0: sold by the consignee
    receipt(101, Decimal(4), 3); // counted 4: stays, goes back
    enter(100, Decimal(0), 3);
    enter(101, Decimal(4), 3);
    enter(104, Decimal(3), 3); // over-invoiced earlier: book 0
    LeltarKonyvelesBeallitas b = normal(3);
    b.bizomanyos = true;
    b.hianyMozgasnem = 6;
    b.visszavet = true;
    b.visszavetMozgasnem = 3;
    b.celRaktar = 1;
    const QString docsBefore = documents();
    const LeltarKonyvelesEredmeny e = post(b);
    ASSERT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Kesz)) << e.uzenet.toStdString();
    ASSERT_EQ(e.bizonylatok.size(), 3);
    // Skips the earlier documents and the space after them. The two invoices look alike here; the
    // lines checked next tell them apart.
    EXPECT_EQ(documents().mid(docsBefore.size() + 1), QStringLiteral("5:6:3>0:505 5:6:3>0:505 6:3:3>1:505"));
    // Ordered by document first: the correction 104:-3, the invoice 100:5, then the return with
    // 101:4 and 104:3.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(m.tetel_kod || ':' || m.mennyiseg::numeric(18,0), ' ' ORDER BY m.fej_kod, m.tetel_kod) "
                                 "FROM raktar_mozgas m WHERE m.fej_kod IN ($1, $2, $3)"),
                  {e.bizonylatok[0].kod, e.bizonylatok[1].kod, e.bizonylatok[2].kod}),
              QStringLiteral("104:-3 100:5 101:4 104:3"));
    EXPECT_EQ(stock(100, 3), Decimal(0));
    EXPECT_EQ(stock(101, 3), Decimal(0));
    EXPECT_EQ(stock(101, 1), Decimal(4));
    // The correction raises warehouse 3 from 0 to 3 and the return carries those 3 over; without
    // the correction there would be no stock of 104 to return.
    EXPECT_EQ(stock(104, 1), Decimal(3));

    // With delivery notes the shortage goes on kind 4.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM leltar"));
    // With the old count rows gone, 2 in stock against 1 counted leaves a single shortage of 1.
    receipt(100, Decimal(2), 3);
    enter(100, Decimal(1), 3);
    LeltarKonyvelesBeallitas sz = normal(3);
    sz.bizomanyos = true;
    // Without invoicing the same shortage goes out as kind 4 instead of 5.
    sz.szamlazas = false;
    sz.hianyMozgasnem = 5;
    const LeltarKonyvelesEredmeny d = post(sz);
    ASSERT_EQ(d.bizonylatok.size(), 1) << d.uzenet.toStdString();
    EXPECT_EQ(d.bizonylatok[0].bizonylat_fajta, 4);
}

} // namespace
} // namespace counttest

namespace counttest {
namespace {

class InterimPosting : public CountTest {
protected:
    // Only the window differs from the normal settings; it makes the posting work from the interim
    // rows.
    static LeltarKonyvelesBeallitas interim()
    {
        LeltarKonyvelesBeallitas b = normal();
        b.ablak = LeltarAblak::Idokozi;
        return b;
    }
};

TEST_F(InterimPosting, OnlyCountedItemsAndAShortageAboveTheFreeStockStops)
{
    receipt(100, Decimal(3));
    receipt(104, Decimal(2)); // not counted in the interim count: untouched
    enter(104, Decimal(9));   // the full count does not count here
    // A negative count makes the shortage larger than the stock: 3 - (-2) = 5.
    enter(100, Decimal(-2), 1, {}, Decimal(), LeltarFajta::Idokozi);
    // Counted -2 against 3: a shortage of 5 with 3 free.
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(interim(), {});
    // This refusal reports Megszakitva, although no stop function was passed.
    EXPECT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Megszakitva));
    EXPECT_EQ(e.uzenet, QStringLiteral("A Áru termék készlethiányát (5) a szabadkészlet (3) miatt nem lehet rendezni!"));
    EXPECT_EQ(e.cim, QStringLiteral("Készlet nem áll rendelkezésre"));
    // Only the two prepared receipts.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 2);

    // Adds to the existing interim row, -2 + 3 = 1, so the shortage falls to 2 and fits into the 3
    // free pieces.
    enter(100, Decimal(3), 1, {}, Decimal(), LeltarFajta::Idokozi); // now 1 against 3
    const LeltarKonyvelesEredmeny ok = LeltarKonyveles(dm()).konyvel(interim(), {});
    ASSERT_EQ(ok.bizonylatok.size(), 1) << ok.uzenet.toStdString();
    EXPECT_EQ(stock(100), Decimal(1));
    // In a full count the missing row would make these 2 pieces a shortage; the interim posting
    // leaves them alone.
    EXPECT_EQ(stock(104), Decimal(2));
}

TEST_F(InterimPosting, RowsTypedDuringThePostingSurviveItsDeletion)
{
    receipt(100, Decimal(3));
    enter(100, Decimal(2), 1, {}, Decimal(), LeltarFajta::Idokozi);
    // Another workstation counts on while the posting runs.
    platform::db::Connection other(QStringLiteral("peer"), testsupport::connectionParams(s_db->database().name()));
    other.connect();
    bool typed = false;
    // The progress callback is the hook into the running posting. It can be called repeatedly, and
    // the flag limits the entry to the first call.
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(interim(), {}, {}, [&](const QString&, int, int) {
        if (typed) return;
        typed = true;
        LeltarService::rogzit(other, {1, 104, Decimal(7), Decimal(), QStringLiteral("közben"), LeltarFajta::Idokozi});
    });
    ASSERT_EQ(e.bizonylatok.size(), 1) << e.uzenet.toStdString();
    // Without the entry the checks below would pass without having tested anything.
    ASSERT_TRUE(typed);
    // The posting returns the last count key it took into account. Deleting only up to that key
    // removes the posted row of item 100 and spares the one typed meanwhile, which no document
    // covers yet.
    EXPECT_EQ(LeltarService(dm()).torles(1, LeltarFajta::Idokozi, QStringLiteral("Idkzileltrkezels1"), e.utolsoLeltarKod), 1);
    EXPECT_EQ(countRows(), QStringLiteral("104:7"));
}

} // namespace
} // namespace counttest

#include <atomic>
#include <chrono>
#include <thread>

namespace counttest {
namespace {

class PostingSessions : public CountTest {
protected:
    // The caller owns the connection. It is a database session of its own, with its own
    // transaction and locks, which is what lets it wait for the posting or end it.
    static std::unique_ptr<platform::db::Connection> peer()
    {
        auto c = std::make_unique<platform::db::Connection>(QStringLiteral("peer"),
                                                            testsupport::connectionParams(s_db->database().name()));
        c->connect();
        return c;
    }
};

TEST_F(PostingSessions, ABookingOnAnotherSessionWaitsForThePostingThenTheStockIsTheCountLessIt)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3));
    auto other = peer();
    // The sale thread sets booked while this thread reads it, hence atomic; waited is touched by
    // this thread alone.
    std::atomic<bool> started{false}, booked{false};
    bool waited = false;
    // Declared outside the callback, so that the thread can go on after the callback returns and
    // be joined once the posting is over.
    std::thread sale;
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(normal(), {}, {}, [&](const QString&, int, int) {
        // A second start would assign over a running std::thread, which terminates the program.
        if (started) return;
        started = true;
        // A booking takes the stock lock first, as every document save does.
        sale = std::thread([&] {
            other->exec(QStringLiteral("BEGIN"));
            // Blocks here for as long as the posting's transaction holds the stock lock.
            other->exec(QStringLiteral("SELECT keszlet_zarolas()"));
            other->exec(QStringLiteral("UPDATE tetel_raktar SET keszlet = keszlet - 1, szabad = szabad - 1 "
                                       "WHERE tetel_kod = 100 AND raktar_kod = 1"));
            other->exec(QStringLiteral("COMMIT"));
            booked = true;
        });
        // Holds the posting open long enough for the booking to finish if nothing stopped it; if
        // booked is still false afterwards, the lock did its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        waited = !booked;
    });
    // The stock may be read only after the booking has committed.
    sale.join();
    ASSERT_EQ(e.bizonylatok.size(), 1) << e.uzenet.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(booked);
    // 5 - 2 from the posting gives the counted 3, and the sale that waited takes 1 more.
    EXPECT_EQ(stock(100), Decimal(2));
}

TEST_F(PostingSessions, ASessionKilledInTheMiddleLeavesNothing)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3));
    enter(104, Decimal(2));
    auto other = peer();
    // Read before the posting starts, because the peer needs the process id of the session that
    // will be running it.
    const QString pid = one(QStringLiteral("SELECT pg_backend_pid()"));
    const QString counters = one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ','), '') FROM szszb_max"));
    // Counts only the calls about the shortage document, so the session is ended once, at the
    // first of them.
    int calls = 0;
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(normal(), {}, {}, [&](const QString& fejlec, int, int) {
        // Once the receipt is saved and the issue under way.
        if (fejlec.contains(QStringLiteral("hiány")) && ++calls == 1)
            other->exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {pid});
    });
    // A lost connection comes back as an ordinary failed result, not as an exception to the
    // caller.
    EXPECT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Hiba));
    EXPECT_TRUE(e.bizonylatok.isEmpty());
    EXPECT_TRUE(e.uzenet.contains(QStringLiteral("egyetlen bizonylat sem készült"))) << e.uzenet.toStdString();
    // The server has ended this session, so a new one is needed before the database can be read
    // again.
    mainConnectionOf(dm()).disconnect();
    mainConnectionOf(dm()).connect();
    // Only the prepared receipt is left. The surplus receipt, already saved when the session
    // ended, went with the rest of the uncommitted transaction.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ','), '') FROM szszb_max")), counters);
    EXPECT_EQ(countRows(), QStringLiteral("100:3 104:2"));
    EXPECT_EQ(stock(100), Decimal(5));
}

} // namespace
} // namespace counttest
